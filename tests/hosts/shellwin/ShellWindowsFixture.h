#pragma once

// The shell over a two-parameter test effect, with a host that records automation and an editor window on
// the windowless desktop: the fixture of the shell windows' tests.

#include "foundation/events/NEventProcessor.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "hosts/shell/NShellSettingsWindow.h"
#include "plugin/audio/NAudioPluginAdapter.h"
#include "plugin/effect/NAudioEffectPlugin.h"
#include "support/NGuiFixture.h"
#include "support/NTestEffect.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace shellwin {

/// Counts every `UpdateFromParameters` of the test effects (the filter rebuild of a real effect).
inline std::atomic<int32_t> gEffectUpdates{0};
/// Counts the test effects made.
inline std::atomic<int32_t> gEffectsMade{0};

/// Two parameters: "Gain" (-24 ... 24 dB, the gain correction's target), which scales the signal, and
/// "Tone" (0 ... 1), which does nothing.
class TwoParameterEffect : public NAudioEffectPlugin {
public:
    TwoParameterEffect() {
        gEffectsMade.fetch_add(1);
        NDeclareNumberParameter(declarations_[0], "Gain", "gain", "", -24.0, 24.0, 0.0, "{+0.2} dB", nullptr);
        declarations_[0].flags |= NParameterFlag::kGain;
        NDeclareNumberParameter(declarations_[1], "Tone", "tone", "", 0.0, 1.0, 0.5, "{0.2}", nullptr);
        declarations_[1].flags |= NParameterFlag::kNeedsUpdate;
        GetInfo().declarations = declarations_;
        GetInfo().declarationCount = 2;
    }
    int32_t InitProcessing(int32_t, double) override { return 0; }
    void InitProcessingGUI() override {}
    void UpdateFromParameters() override { gEffectUpdates.fetch_add(1); }
    void Process(const NEffectTransport*, const float* const* inputs, float* const* outputs,
                 int32_t frames) override {
        const float gain = static_cast<float>(std::pow(10.0, declarations_[0].number.value / 20.0));
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i)
                outputs[c][i] = gain * inputs[c][i];
    }
    void ProcessUpdate() override {}
    int32_t GetEffectStatus() override { return 1; }
    int32_t GetLatency() override { return 0; }
    int32_t GetTailSize() override { return 0; }
    void ProcessSilence(int32_t) override {}

private:
    NParameterDeclaration declarations_[2];
};

/// Counts the loads of `ExtraParameterEffect` states into instances that only read settings, and into others.
inline std::atomic<int32_t> gSettingsOnlyLoads{0};
inline std::atomic<int32_t> gLiveLoads{0};

/// The two parameters and a supplementary one, "Extra" (0 ... 1), which hosts do not see; kept in the
/// effect's own state, so that presets differ in it.
class ExtraParameterEffect : public TwoParameterEffect {
public:
    ExtraParameterEffect() {
        NDeclareNumberParameter(extra_, "Extra", "extra", "", 0.0, 1.0, 0.5, "{0.2}", nullptr);
        GetInfo().extraDeclarations.push_back(&extra_);
        GetInfo().flags |= NPluginInfo::kDynamicParameters;
    }
    void StoreCustomState(NStoreContext& context) override {
        if (context.IsStoring())
            NStoreParameter(context.GetItem(), extra_, false);
        else {
            NLoadParameter(context.GetItem(), extra_, false);
            (GetInfo().context->settingsOnly ? gSettingsOnlyLoads : gLiveLoads).fetch_add(1);
        }
    }

private:
    NParameterDeclaration extra_;
};

/// The plug-in interface function of a test effect.
template <class Effect> intptr_t EffectInterface(intptr_t plugin, intptr_t command, NPluginCallArgs* args) {
    if (plugin == 0)
        plugin = reinterpret_cast<intptr_t>(static_cast<NPlugin*>(new Effect));
    if (command == 7)
        return plugin;
    return reinterpret_cast<NPlugin*>(plugin)->Dispatch(command, args);
}

inline intptr_t TwoParameterInterface(intptr_t plugin, intptr_t command, NPluginCallArgs* args) {
    return EffectInterface<TwoParameterEffect>(plugin, command, args);
}

using Shell = NNimbrelAudioEffectPlugin;

/// Processes `blocks` stereo blocks of 512 frames of a 1 kHz sine (at 48 kHz) at -12 dBFS, continuing at
/// sample `phase`, which it advances.
inline void ProcessSine(NAudioPlugin& plugin, int32_t blocks, int64_t& phase) {
    std::vector<float> in(512), outL(512), outR(512);
    for (int32_t b = 0; b < blocks; ++b) {
        for (int32_t i = 0; i < 512; ++i)
            in[static_cast<size_t>(i)] = 0.25F * static_cast<float>(std::sin(0.1309 * (phase + i)));
        phase += 512;
        const float* inputs[NAudioPlugin::kChannelSlots] = {in.data(), in.data()};
        float* outputs[NAudioPlugin::kChannelSlots] = {outL.data(), outR.data()};
        plugin.ProcessAudio(inputs, outputs, 512, true);
    }
}

class ShellWindows : public NGuiFixture {
protected:
    ShellWindows() {
        shell.Initialize("Shell Windows", "Maker", &TwoParameterInterface, {550, 400});
        shell.SetHostAdapter(&host);
        shell.SetSampleRate(48000.0);
        shell.SetMaxBlockSize(512);
        shell.InitProcessing();
        editor = &MakeWindow({600, 400}, {100, 100}, "editor");
        Show(*editor);
    }
    ~ShellWindows() override { shell.SetHostAdapter(nullptr); }

    /// Processes `blocks` blocks of 512 frames of a 1 kHz sine at -12 dBFS.
    void Process(int32_t blocks) { ProcessSine(shell, blocks, phase_); }
    double Gain() { return shell.GetParameter(0); }

    NTestAutomationHost host;
    Shell shell;
    NWindow* editor = nullptr;

private:
    int64_t phase_ = 0;
};

inline bool Ticked(const NCheckBox& box) {
    return box.GetCheck() != NCheckBoxState::Off;
}

} // namespace shellwin
