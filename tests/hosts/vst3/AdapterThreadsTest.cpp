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

/// A handler that goes when the last reference to it goes, as a host's does; a reference taken after that
/// is counted.
class OwnedHandler final : public vst3::IComponentHandler {
public:
    vst3::tresult NT_VST3_CALL queryInterface(const vst3::TUID, void** object) override {
        *object = nullptr;
        return vst3::kNoInterface;
    }
    uint32_t NT_VST3_CALL addRef() override {
        if (references_ == 0)
            lateReferences.fetch_add(1);
        return ++references_;
    }
    uint32_t NT_VST3_CALL release() override {
        const uint32_t count = --references_;
        if (count == 0)
            released.store(true);
        return count;
    }
    vst3::tresult NT_VST3_CALL beginEdit(vst3::ParamID) override { return vst3::kResultOk; }
    vst3::tresult NT_VST3_CALL performEdit(vst3::ParamID, vst3::ParamValue) override {
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL endEdit(vst3::ParamID) override { return vst3::kResultOk; }
    vst3::tresult NT_VST3_CALL restartComponent(int32_t) override { return vst3::kResultOk; }

    std::atomic<bool> released{false};
    std::atomic<int> lateReferences{0};

private:
    std::atomic<uint32_t> references_{1};
};

/// A plug-in with a thread of its own that reports its latency to the host adapter it found when it was
/// started, the moment the host's handler has been let go (or when it is stopped, without reporting).
class ReportingPlugin final : public TestPlugin {
public:
    explicit ReportingPlugin(OwnedHandler& handler) : handler_(handler) {}
    ~ReportingPlugin() override { StopBackgroundWork(); }

    void Start() {
        reporter_ = std::thread([this, adapter = GetHostAdapter()] {
            while (!stop_.load() && !handler_.released.load())
                std::this_thread::yield();
            if (handler_.released.load() && adapter != nullptr)
                adapter->ReportLatency();
        });
    }
    void StopBackgroundWork() noexcept override {
        stop_.store(true);
        if (reporter_.joinable())
            reporter_.join();
    }

private:
    OwnedHandler& handler_;
    std::atomic<bool> stop_{false};
    std::thread reporter_;
};

// A host may release the object without terminating it first. The plug-in's threads must have ended before
// the adapter lets go of what they reach through it, the host's handler above all.
TEST(VST3Threads, ThePluginsThreadsEndBeforeTheAdapterLetsGoOfTheHandler) {
    OwnedHandler handler;
    auto owned = std::make_unique<ReportingPlugin>(handler);
    ReportingPlugin& plugin = *owned;
    auto* adapter = new NAudioPluginVST3Adapter(std::move(owned));
    ASSERT_EQ(adapter->initialize(nullptr), vst3::kResultOk);
    ASSERT_EQ(adapter->setComponentHandler(&handler), vst3::kResultOk);
    handler.release();
    plugin.Start();
    adapter->release();
    EXPECT_TRUE(handler.released.load());
    EXPECT_EQ(handler.lateReferences.load(), 0) << "the handler was used after the adapter let it go";
}

} // namespace
