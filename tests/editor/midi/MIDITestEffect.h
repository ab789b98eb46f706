#pragma once

#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/audio/NAudioPluginAdapter.h"
#include "plugin/effect/NAudioEffectPlugin.h"
#include "plugin/effect/NParameterDeclaration.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

/// A small effect for the MIDI settings: "Gain" (-24 ... 24 dB, shown in dB), "Filter - Cutoff"
/// (20 ... 20000) and "Filter - Resonance" (0 ... 1); it multiplies its input by the gain.
class MIDITestEffect : public NAudioEffectPlugin {
public:
    MIDITestEffect() {
        NDeclareNumberParameter(declarations_[0], "Gain", "Gain", NString(), -24.0, 24.0, 0.0,
                                NString("{0.1} dB"), nullptr);
        NDeclareNumberParameter(declarations_[1], "Filter - Cutoff", "Cutoff", NString(), 20.0, 20000.0,
                                1000.0, NString(), nullptr);
        NDeclareNumberParameter(declarations_[2], "Filter - Resonance", "Resonance", NString(), 0.0, 1.0, 0.5,
                                NString(), nullptr);
        GetInfo().declarations = declarations_.data();
        GetInfo().declarationCount = static_cast<int32_t>(declarations_.size());
    }

    int32_t InitProcessing(int32_t, double) override { return 0; }
    void UpdateFromParameters() override {}
    void InitProcessingGUI() override {}
    void Process(const NEffectTransport*, const float* const* inputs, float* const* outputs,
                 int32_t frames) override {
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i)
                outputs[c][i] = inputs[c][i];
    }
    void ProcessUpdate() override {}
    int32_t GetEffectStatus() override { return 0; }
    int32_t GetLatency() override { return 0; }
    int32_t GetTailSize() override { return 0; }
    void ProcessSilence(int32_t) override {}
    void StoreCustomState(NStoreContext&) override {}

private:
    std::array<NParameterDeclaration, 3> declarations_;
};

inline intptr_t MIDITestEffectFunction(intptr_t handle, intptr_t command, NPluginCallArgs* args) {
    NPlugin* plugin = handle != 0 ? reinterpret_cast<NPlugin*>(handle) : new MIDITestEffect;
    if (command == static_cast<intptr_t>(NPluginCommand::GetEffectObject))
        return reinterpret_cast<intptr_t>(
            static_cast<NAudioEffectPlugin*>(static_cast<MIDITestEffect*>(plugin)));
    return plugin->Dispatch(command, args);
}

/// What the host hears; any thread.
class MIDITestHost : public NAudioPluginAdapter {
public:
    struct Change {
        int32_t index;
        double value;
    };
    void SendAutomation(int32_t index, double value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        automation.push_back({index, value});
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

private:
    std::mutex mutex_;
};
