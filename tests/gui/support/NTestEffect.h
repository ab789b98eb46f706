#pragma once

// An effect and a host for the tests of windows over an effect adapter: the effect does nothing, the host
// records the automation it hears.

#include "plugin/audio/NAudioPluginAdapter.h"
#include "plugin/effect/NAudioEffectPlugin.h"
#include "plugin/effect/NPlugin.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

/// An effect without parameters, state or output: the adapter's own parameters (the MIDI controllers) are
/// all it has. A test derives from it to declare parameters or to process.
class NTestEffect : public NAudioEffectPlugin {
public:
    int32_t InitProcessing(int32_t, double) override { return 0; }
    void UpdateFromParameters() override {}
    void InitProcessingGUI() override {}
    void Process(const NEffectTransport*, const float* const*, float* const*, int32_t) override {}
    void ProcessUpdate() override {}
    int32_t GetEffectStatus() override { return 0; }
    int32_t GetLatency() override { return 0; }
    int32_t GetTailSize() override { return 0; }
    void ProcessSilence(int32_t) override {}
    void StoreCustomState(NStoreContext&) override {}
};

/// The plug-in function of `Effect`, as `NAudioEffectPluginToAudioPluginAdapter::Initialize` takes it: the
/// first call makes the effect, which every later call is handed.
template <class Effect>
intptr_t NTestEffectFunction(intptr_t handle, intptr_t command, NPluginCallArgs* args) {
    NPlugin* plugin = handle != 0 ? reinterpret_cast<NPlugin*>(handle) : new Effect;
    if (command == static_cast<intptr_t>(NPluginCommand::GetEffectObject))
        return reinterpret_cast<intptr_t>(static_cast<NAudioEffectPlugin*>(static_cast<Effect*>(plugin)));
    return plugin->Dispatch(command, args);
}

/// What the host hears of automation, in order; `SendAutomation` may come from any thread, the rest from
/// the test's.
class NTestAutomationHost : public NAudioPluginAdapter {
public:
    struct Change {
        int32_t index;
        double value;
        bool operator==(const Change&) const = default;
    };
    void SendAutomation(int32_t index, double value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        automation.push_back({index, value});
        if (std::this_thread::get_id() != guiThread_)
            ++sendsOffTheGUIThread;
    }
    void GenerateMIDIEvent(int32_t, const uint8_t[4]) override {}
    /// The last value sent for `index`; -1 when none was.
    double LastSent(int32_t index) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto change = automation.rbegin(); change != automation.rend(); ++change)
            if (change->index == index)
                return change->value;
        return -1.0;
    }

    std::vector<Change> automation;
    /// Sends made on another thread than the one that made this host, its GUI thread.
    std::atomic<int> sendsOffTheGUIThread{0};

private:
    std::mutex mutex_;
    std::thread::id guiThread_ = std::this_thread::get_id();
};
