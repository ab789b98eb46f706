#include "EntriesTestSupport.h"

#include "../vst3/VST3TestHost.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/vst3/NAudioPluginVST3Factory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string_view>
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

/// A handler that only counts, from any thread.
class CountingHandler final : public vst3test::HostObject<vst3::IComponentHandler> {
public:
    vst3::tresult NT_VST3_CALL beginEdit(vst3::ParamID) override { return vst3::kResultOk; }
    vst3::tresult NT_VST3_CALL performEdit(vst3::ParamID, vst3::ParamValue) override {
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL endEdit(vst3::ParamID) override { return vst3::kResultOk; }
    vst3::tresult NT_VST3_CALL restartComponent(int32_t) override {
        restarts.fetch_add(1);
        return vst3::kResultOk;
    }
    std::atomic<int> restarts{0};
};

// The order in which hosts drive an instance: made, initialised, given a handler and a stored state, set up
// and activated; then blocks on the audio thread, which also deactivates and activates the instance again
// after a latency change, while the quality (and with it the latency) changes; and the instance goes while
// its own threads may still be reporting.
TEST(EntriesThreads, AVST3InstanceComesAndGoesAsHostsDriveIt) {
    vst3::IPluginFactory* factory = GetPluginFactory();
    ASSERT_NE(factory, nullptr);
    vst3test::MemoryStream stored;
    for (int round = 0; round < 8; ++round) {
        void* object = nullptr;
        ASSERT_EQ(
            factory->createInstance(kNTessellaVST3ClassId.Data(), vst3::IComponent::iid.Data(), &object),
            vst3::kResultOk);
        auto* component = static_cast<vst3::IComponent*>(object);
        void* found = nullptr;
        ASSERT_EQ(component->queryInterface(vst3::IAudioProcessor::iid.Data(), &found), vst3::kResultOk);
        auto* processor = static_cast<vst3::IAudioProcessor*>(found);
        ASSERT_EQ(component->queryInterface(vst3::IEditController::iid.Data(), &found), vst3::kResultOk);
        auto* controller = static_cast<vst3::IEditController*>(found);
        ASSERT_EQ(component->initialize(nullptr), vst3::kResultOk);
        CountingHandler handler;
        controller->setComponentHandler(&handler);
        vst3::ParamID quality = 0;
        for (int32_t i = 0; i < controller->getParameterCount(); ++i) {
            vst3::ParameterInfo info{};
            controller->getParameterInfo(i, info);
            if (std::u16string_view(reinterpret_cast<const char16_t*>(info.title)) == u"Quality")
                quality = info.id;
        }
        if (round > 0) {
            stored.position = 0;
            EXPECT_EQ(component->setState(&stored), vst3::kResultTrue);
        }
        vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000.0};
        processor->setupProcessing(setup);
        component->setActive(true);
        std::atomic<bool> stop{false};
        std::thread audio([&] {
            for (int block = 0; !stop.load() && block < 400; ++block) {
                vst3test::ParameterChanges changes;
                if (block % 40 == 0)
                    changes.Add(quality, {(block / 40) % 2 == 0 ? 0.0 : 0.5});
                vst3test::StereoBlock data(512);
                data.data.inputParameterChanges = &changes;
                processor->process(data.data);
                if (block % 40 == 20) {
                    component->setActive(false);
                    component->setActive(true);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 7 % 60));
        stored.bytes.clear();
        component->getState(&stored);
        stop.store(true);
        audio.join();
        component->setActive(false);
        if (round % 2 == 0)
            component->terminate();
        controller->release();
        processor->release();
        component->release();
        EXPECT_EQ(handler.references.load(), 1u) << round;
    }
    factory->release();
}

} // namespace
