#pragma once

#include "editor/equalizer/NSpectralAnalyzerToolbar.h"
#include "equalizer/NEnvelopeModel.h"
#include "foundation/containers/NStringList.h"
#include "gui/controls/NControl.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "presets/NPresetManagerT.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class NKnob;
class NButton;
class NCheckBox;
class NGraphEditor;
class NSpectralAnalyzerView;
class NValueToColorEditor;
struct NOnClickParams;
struct NOnNotifyParams;

/// "Analyzer settings": every setting of the analyser, applied at once (there is no Cancel).
///
/// At the top the switches "Enable" (full form only), "Freeze" and "Normalize", then the display values
/// (opacity, and in the full form averaging and smoothness) in the editor's control kind, and the view
/// type. Two tabs: "Settings" with the basic settings (super-resolution, analytical smoothing, enable when
/// hidden, slope, deharmonize, decay, gain, resolution, time resolution, peak detection and threshold,
/// channel mode, overlap, FFT size, window type), the appearance of each of the four processors' graphs
/// and of the comparison (each with its options panel; copy and paste of a spectrum) and the sonogram's
/// colours and opacity; "Prefiltering" with the depth and the weighting curve, drawn over 20 Hz ... 20 kHz
/// and −90 ... +20 dB. Presets of all settings ("NSpectralAnalyzer") sit in the caption, presets of the
/// weighting curve ("NSpectralAnalyzerPrefilter") in the curve's; both ask for a name when one is added and
/// are listed by name. The curve's and the sonogram colours' "Presets" buttons show the quick preset menu,
/// which leads on to the preset window.
///
/// Every control edits its setting under the plug-in lock, which is held for that one write: value
/// controls through locked values, switches and check boxes by toggling the flag itself, colours by
/// writing the one colour. Then the change is applied: the graphs' appearance, a configuration with or
/// without new chains, the smoothing kernel. An options panel whose processor is off is drawn inactive,
/// at the style's disabled opacity, and stays editable, so that a graph can be prepared before it is
/// switched on. Resetting a value control restores the setting's initial value.
///
/// The window is modal over the editor and ends with OK or its close box; closing undoes nothing. While
/// it is shown it follows the live settings (a preset, a state load from the host) on a 250 ms timer, and
/// its state file keeps its placement and selected tab only, never a value.
///
/// GUI thread only. The analyser's view owns the window and runs its loop
/// (`NSpectralAnalyzerView::ShowSettings`).
class NSpectralAnalyzerSettingsWindow : public NWindow, public NPresetDisplay {
public:
    static constexpr int32_t kRefreshMs = 250;
    /// Names the window's placement file.
    static constexpr const char* kWindowId = "AnalyzerSettings";
    static constexpr const char* kPresetLibrary = "NSpectralAnalyzer";
    static constexpr const char* kPrefilterPresetLibrary = "NSpectralAnalyzerPrefilter";

    /// How tightly the window is laid out. `Regular`: the switches in a row of their own; one labelled
    /// value a row at the top (in the full form with knobs or value buttons, all of them in one row, the
    /// view type below); two labelled values or two knobs a row in the basic settings. `Dense`, for a
    /// screen too low for that (a 1024 x 768 one at size 1): the switches at the right of the tabs; two
    /// labelled values a row at the top, knobs and buttons in one row with the view type; three labelled
    /// values a row in the basic settings, or four knobs a row with the switchers two a row below them;
    /// the sonogram's opacity beside its colours rather than above them.
    enum class Density { Regular, Dense };

    /// Presets of the weighting curve: named when added, listed by name.
    using PrefilterPresetManager =
        NPresetManagerT<NEnvelopeModel, NNamedEnvelopePresetContent<NEnvelopeModel>>;

    /// Builds the full form or, without `full`, the compact one (no "Enable", averaging or smoothness).
    NSpectralAnalyzerSettingsWindow(NSpectralAnalyzerView& view, bool full,
                                    Density density = Density::Regular);
    ~NSpectralAnalyzerSettingsWindow() override;

    bool IsFull() const noexcept { return full_; }
    Density GetDensity() const noexcept { return density_; }
    /// Takes `owner` (and its style), then whether the window at its minimal size is no higher than the
    /// work area of the screen `owner` is on.
    bool FitsWorkAreaOf(NControl* owner);
    /// Every control takes the value it stands for, quietly; the options panels follow their switches.
    void Refresh();
    /// The control with `id` anywhere in the window (the first one found, depth first); null when none.
    NControl* FindControl(const NString& id) const;
    /// The options panel of processor `kind` (0 … 3), or with 4 of the comparison.
    NControl& GetOptionsPanel(int32_t index) const { return *optionsPanels_.at(static_cast<size_t>(index)); }
    NPresetManagerT<NSpectralAnalyzerSettingsWindow>& GetPresetManager() noexcept { return presets_; }
    PrefilterPresetManager& GetPrefilterPresetManager() noexcept { return prefilterPresets_; }
    NEnvelopeModel& GetPrefilterModel() noexcept { return prefilterModel_; }

    // Presets of all settings.

    /// Loads the analyser's settings from the preset, configures it with new chains and refreshes.
    bool LoadPreset(NXMLItem& item, NObject* parent);
    /// Asks for a name, then stores the analyser's settings.
    bool StoreNewPreset(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName);
    NObject* GetPresetParent() noexcept override { return this; }
    void RepaintAfterPreset() override;

    // NControl.

    /// Starts the refresh timer, then runs the loop.
    int32_t ShowModal(NWindowOwner owner) override;
    void OnTimer() override;
    /// Stops the refresh timer when the window hides.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;

private:
    /// What a change applies, as bits.
    enum Action : uint32_t {
        kAppearance = 1,
        kRebuild = 2,
        kConfigure = 4,
        kPanels = 8,
        kSmoothness = 16,
        kToolbar = 32,
    };
    struct FlagControl {
        NControl* control = nullptr;
        NSpectralAnalyzerToolbar::Flag flag;
        uint32_t actions = 0;
    };
    struct ColorControl {
        NControl* control = nullptr;
        int32_t index = 0;
        uint32_t actions = 0;
        /// The setting as the window last wrote or read it: a setting that differs was changed elsewhere.
        NColor known;
    };
    struct ValueControl {
        NControl* control = nullptr;
        uint32_t actions = 0;
    };
    class PrefilterDisplay;

    void BuildSwitches();
    void BuildDisplayValues();
    void BuildTabs();
    void BuildBasic(NControl& page);
    void BuildAppearance(NControl& page);
    void BuildAppearanceRow(NControl& panel, NLayout& buttons, NLayout& options, int32_t index);
    void BuildSonogram(NControl& page);
    void BuildPrefilter(NControl& page);

    /// A switch button, added to `layout` unless that is null.
    NButton& AddSwitch(NControl& parent, NLayout* layout, const char* id, NContentRef content,
                       NSpectralAnalyzerToolbar::Flag flag, uint32_t actions, const NString& help);
    NCheckBox& AddCheckBox(NControl& parent, NLayout& layout, const char* id, const char* caption,
                           NSpectralAnalyzerToolbar::Flag flag, uint32_t actions, const char* help);
    /// A value control of the editor's kind over a value bound to a setting, through the plug-in lock.
    /// A knob of `parent`'s last grid (a new two-column grid without one) in the next two columns of its
    /// row, or of the next row when fewer are left.
    NKnob& AddKnobBeside(NControl& parent, const NString& label, NString id, NOwnedPointer<NValue> value);
    void AddValue(NControl& parent, std::unique_ptr<NValue> value, const char* id, const char* label,
                  uint32_t actions, const char* help);

    void OnFlagClick(NOnClickParams& params);
    void OnFlagChange(NOnNotifyParams& params);
    void OnValueChange(NOnNotifyParams& params);
    void OnColorChange(NOnNotifyParams& params);
    void OnSonogramColorsChange(NOnNotifyParams& params);
    void OnPrefilterChange(NOnNotifyParams& params);
    void OnCompareCopy(NOnClickParams& params);
    void OnComparePaste(NOnClickParams& params);
    void Apply(uint32_t actions);
    void UpdateOptionPanels();
    /// Repaints the prefilter editor when the weighting curve differs from the one it last showed.
    void RefreshPrefilter();
    /// Writes a flag control's state: toggles the flag and shows the new state.
    void ToggleFlag(const FlagControl& entry);
    /// `ToggleFlag` of the flag control that sent a click or a change.
    void ToggleFlagOf(const NObject* sender);

    NSpectralAnalyzerView& view_;
    const bool full_;
    const Density density_;
    const NValueControlKind kind_;
    NEnvelopeModel prefilterModel_;
    NEnvelopeGraph prefilterGraph_;
    /// The weighting curve as the prefilter editor last showed it, and the copy a refresh compares with
    /// it: the editor repaints only when the curve changed.
    NEnvelope shownPrefilter_;
    NEnvelope takenPrefilter_;
    NAxisRendererVolumedBValues prefilterAxis_;
    NPresetManagerT<NSpectralAnalyzerSettingsWindow> presets_;
    PrefilterPresetManager prefilterPresets_;
    std::unique_ptr<PrefilterDisplay> prefilterDisplay_;
    /// The window's copy of the sonogram's colours, which its editor edits; written to the settings under
    /// the lock after each change.
    NValueToColor<5> sonogramColors_;
    /// The sonogram's colours in the settings as the window last wrote or read them.
    NValueToColor<5> knownSonogramColors_;
    NValueToColorEditor* colorsEditor_ = nullptr;
    NGraphEditor* prefilterEditor_ = nullptr;
    NControl* tabs_ = nullptr;
    std::vector<FlagControl> flags_;
    std::vector<ColorControl> colors_;
    std::vector<ValueControl> values_;
    std::array<NControl*, 5> optionsPanels_{};
    /// The view types as shown; the selector's items.
    NStringList viewTypes_;
};
