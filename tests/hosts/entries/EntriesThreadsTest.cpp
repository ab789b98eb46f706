#include "EntriesTestSupport.h"

#include "hosts/entries/NPluginEntries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace entriestest;
using nt::vst2::EffectOpcode;

TEST(EntriesThreads, AudioRunsWhileAnotherThreadSetsParametersAndSavesAndLoadsState) {
    nt::vst2::Effect* effect = VSTPluginMain(&MinimalHost::Callback);
    ASSERT_NE(effect, nullptr);
    Dispatch(effect, EffectOpcode::SetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(effect, EffectOpcode::MainsChanged, 0, 1);
    std::atomic<bool> stop{false};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        // A block, then a pause, as a host's audio callback runs (a block of 512 lasts 10.7 ms at 48 kHz).
        while (!stop.load()) {
            if (!(ProcessSine(effect, 512, 1) < 1e6))
                finite.store(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const int32_t parameters = effect->parameterCount;
    for (int round = 0; round < 20; ++round) {
        for (int32_t i = 0; i < parameters; i += 7)
            effect->setParameter(effect, i, static_cast<float>((round * 13 + i) % 100) / 100.0f);
        void* data = nullptr;
        const intptr_t size = Dispatch(effect, EffectOpcode::GetChunk, 0, 0, &data);
        ASSERT_GT(size, 0);
        const std::vector<uint8_t> state(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        EXPECT_EQ(Dispatch(effect, EffectOpcode::SetChunk, 0, size, const_cast<uint8_t*>(state.data())), 1);
    }
    stop.store(true);
    audio.join();
    EXPECT_TRUE(finite.load());
    Dispatch(effect, EffectOpcode::Close);
}

TEST(EntriesThreads, AudioThreadsThatEndLeaveTheInstanceWhole) {
    // Hosts end their audio threads and start new ones (a device change, a pause): each thread's end must
    // leave nothing behind that the next thread or the instance trips over.
    nt::vst2::Effect* effect = VSTPluginMain(&MinimalHost::Callback);
    ASSERT_NE(effect, nullptr);
    for (int round = 0; round < 20; ++round) {
        // New values for the thread to take over: the curve glides, and the filter is rebuilt on it.
        for (int32_t i = 0; i < effect->parameterCount; i += 3)
            effect->setParameter(effect, i, static_cast<float>((round * 7 + i) % 10) / 10.0f);
        double peak = 0.0;
        std::thread audio([&] { peak = ProcessSine(effect, 512, 4); });
        audio.join();
        ASSERT_LT(peak, 1e6) << round;
    }
    Dispatch(effect, EffectOpcode::Close);
}

} // namespace
