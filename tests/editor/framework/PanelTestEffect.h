#pragma once

#include "graphics/NBitmap.h"
#include "plugin/effect/NAudioEffectPlugin.h"
#include "support/NTestEffect.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

namespace paneltest {

/// The library of the "Filter" group's presets.
inline constexpr const char* kFilterPresetLibrary = "PanelTestFilter";

/// An effect that declares every kind the parameter panels show: numbers (linear, squared, with a text
/// function), an integer as a number and as a switcher, lists as a switcher and as a selector, switches as
/// a check box, as a button and in a group's caption, two groups (one bordered with an enable switch, the
/// other with an icon), a button, a text, a hidden number, presets of the first group, and numbers for the
/// advanced panel only and for both panels. It processes a gain from "Drive" so that a test can run it while
/// the panels edit it.
class PanelTestEffect : public NAudioEffectPlugin {
public:
    enum Index : int32_t {
        kFilterGroup,
        kFilterOn,
        kCutoff,
        kResonance,
        kDrive,
        kSlope,
        kMode,
        kShape,
        kLink,
        kCaptionSwitch,
        kOutputGroup,
        kVoices,
        kStereo,
        kResetButton,
        kNote,
        kHidden,
        kAdvancedOnly,
        kBothPanels,
        kCount
    };

    PanelTestEffect();

    int32_t InitProcessing(int32_t, double) override {
        ++initCount;
        return 0;
    }
    void InitProcessingGUI() override { ++guiInitCount; }
    void Process(const NEffectTransport*, const float* const* inputs, float* const* outputs,
                 int32_t frames) override;
    void ProcessUpdate() override {}
    int32_t GetEffectStatus() override { return 0; }
    int32_t GetLatency() override { return 0; }
    int32_t GetTailSize() override { return 0; }
    void ProcessSilence(int32_t) override {}
    void OnParameterChanged(int32_t index) override {
        lastChanged.store(index);
        ++changes;
    }
    bool CreateEditor(NPluginEditorParents* parents) override;
    void DestroyEditor(NPluginEditorParents* parents) override;

    std::array<NParameterDeclaration, kCount> declarations;
    bool filterOn = true;
    std::atomic<int32_t> lastChanged{-1};
    std::atomic<int32_t> changes{0};
    /// Set-ups of processing so far.
    std::atomic<int32_t> initCount{0};
    /// Runs of the GUI part of the set-up.
    std::atomic<int32_t> guiInitCount{0};
    int32_t buttonClicks = 0;
    /// The "Output" group's icon, 12 x 12.
    NBitmap outputIcon;
    /// Makes the effect's own editor throw, as a failing build would.
    static inline bool failEditor = false;
    /// Runs while the effect's own editor closes, as an effect that repaints its window then would.
    static inline std::function<void()> onDestroyEditor;
    static inline PanelTestEffect* latest = nullptr;
};

/// The plug-in interface function of the effect.
inline constexpr NPluginInterfaceFunction PanelTestEffectFunction = &NTestEffectFunction<PanelTestEffect>;

} // namespace paneltest
