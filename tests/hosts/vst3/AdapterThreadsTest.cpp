#include "VST3TestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace vst3test;

// The host's audio thread processes while its GUI thread replaces the handler, reports automation, stores
// and loads the state, and the plug-in sends notes from a third thread.
TEST(VST3Threads, ProcessingRunsBesideTheControllerAndThePluginsCallbacks) {
    AdapterHolder adapter;
    ASSERT_EQ(adapter.Component().initialize(nullptr), vst3::kResultOk);
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 64, 48000.0};
    ASSERT_EQ(adapter.Processor().setupProcessing(setup), vst3::kResultOk);
    ASSERT_EQ(adapter.Component().setActive(true), vst3::kResultOk);
    ComponentHandler first;
    ComponentHandler second;
    MemoryStream stored;
    ASSERT_EQ(adapter.Component().getState(&stored), vst3::kResultOk);

    std::atomic<bool> stop{false};
    std::thread audio([&] {
        for (int block = 0; block < 300; ++block) {
            ParameterChanges changes;
            changes.Add(static_cast<vst3::ParamID>(block % TestParameters::kCount), {block / 300.0});
            changes.Add(NAudioPluginVST3Adapter::kFirstControllerId + 7, {0.5});
            EventList out;
            StereoBlock data(64);
            data.data.inputParameterChanges = &changes;
            data.data.outputEvents = &out;
            adapter.Processor().process(data.data);
        }
        stop = true;
    });
    std::thread notes([&] {
        const uint8_t on[4] = {0x90, 64, 90, 0};
        for (int i = 0; i < 5000 && !stop; ++i)
            adapter->GenerateMIDIEvent(3, on);
    });
    int rounds = 0;
    while (!stop) {
        adapter.Controller().setComponentHandler(rounds % 2 == 0 ? &first : &second);
        adapter->SendAutomation(rounds % TestParameters::kCount, 0.5);
        MemoryStream state;
        adapter.Component().getState(&state);
        stored.position = 0;
        adapter.Component().setState(&stored);
        adapter.Controller().setParamNormalized(1, 0.25);
        ++rounds;
    }
    audio.join();
    notes.join();
    adapter.Controller().setComponentHandler(nullptr);
    EXPECT_EQ(first.references.load(), 1u);
    EXPECT_EQ(second.references.load(), 1u);
}

} // namespace
