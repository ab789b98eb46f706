/*
 * Drives one adapter from four threads at once: audio blocks, parameter calls, state round trips
 * and outgoing MIDI. The audio thread runs until `stop` is set, which happens after the other
 * three have ended, so their work can overlap with blocks throughout. Once the threads are joined,
 * a last block flushes waiting events and the host's record is counted.
 */
#include "VSTTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace vst2test;
using nt::vst2::EffectOpcode;

TEST(VSTAdapterThreads, AudioBesideParametersStateAndMidiFromOtherThreads) {
    AdapterFixture f;
    f.host.giveTime = false;
    std::atomic<bool> stop{false};
    std::atomic<int64_t> blocks{0};
    std::thread audio([&] {
        std::vector<float> in(256, 0.25f), left(256), right(256);
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {left.data(), right.data()};
        while (!stop.load()) {
            f.effect->processReplacing(f.effect, inputs, outputs, 256);
            blocks.fetch_add(1);
        }
    });
    std::thread parameters([&] {
        for (int i = 0; i < 2000; ++i) {
            f.effect->setParameter(f.effect, i % TestPlugin::kParameters,
                                   static_cast<float>(i % 100) / 100.0f);
            (void)f.effect->getParameter(f.effect, i % TestPlugin::kParameters);
        }
    });
    std::thread state([&] {
        for (int i = 0; i < 200; ++i) {
            void* data = nullptr;
            const intptr_t size = f.Dispatch(EffectOpcode::GetChunk, 0, 0, &data);
            ASSERT_GT(size, 0);
            // Copied first, so that SetChunk is not handed the very memory GetChunk answered with.
            const std::vector<uint8_t> copy(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
            EXPECT_EQ(f.Dispatch(EffectOpcode::SetChunk, 0, size, const_cast<uint8_t*>(copy.data())), 1);
        }
    });
    std::thread midi([&] {
        const uint8_t message[4] = {0xB0, 7, 100, 0};
        for (int i = 0; i < 5000; ++i)
            f.plugin->GenerateMIDIEvent(0, message);
    });
    parameters.join();
    state.join();
    midi.join();
    // Set only after the three joins: stopping earlier would leave the workers with no audio
    // beside them.
    stop.store(true);
    audio.join();
    // What the last block did not take goes with the next one.
    std::vector<float> buffer(16);
    float* channels[2] = {buffer.data(), buffer.data()};
    // Called from the test's own thread, so the audio thread must have been joined before.
    f.effect->processReplacing(f.effect, channels, channels, 16);
    EXPECT_EQ(f.host.midiOut.size(), 5000u) << "no outgoing event lost or doubled";
    EXPECT_GT(blocks.load(), 0);
}

} // namespace
