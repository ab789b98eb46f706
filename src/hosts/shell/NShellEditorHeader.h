#pragma once

#include "foundation/events/NEventParams.h"
#include "foundation/events/NEventTarget.h"
#include "gui/controls/NControl.h"

#include <cstdint>

class NButton;
class NCaptionButton;
class NLayout;
class NChannelModeCaptionButton;
class NNimbrelAudioEffectPlugin;
class NSelector;

/// The shell's own part of its editor, built into the editor root after the effect adapter's frame (which
/// gives the caption its preset buttons, "Bypass" and "!", and the body its parameter panel).
///
/// The caption: the product's name with its version in the normal text style ("NTessella (7.10)", one
/// line), then the caption buttons "ChannelMode" (the channel mode's short name, also after a state load
/// or a preset switch, from the next tick; a click opens the channel-mode menu) and "settings" ("Settings",
/// with a drop-down mark: a click opens the main menu). The editor's help text is the product's
/// documentation.
///
/// The bar along the bottom ("container"), left to right:
/// - "AGC": switched while the automatic gain compensation is on; a click switches it (through the
///   shell, which sets processing up again), and a change that a state load or the measurement makes
///   shows at the next tick. Its text has `kAGCPadding` style units of room on either side.
/// - "SetAGC" ("Set"), only when the effect has an output gain: the gain measurement.
/// - "presets": the selector of the slots "A" ... "H", showing the current slot. Picking one switches to
///   it; a switch that fails shows the slot that stayed. A switch made elsewhere (program change, state
///   load, morphing) shows at the selection event or the next tick.
/// - "AH" ("A/B"): back to the slot that was current before (B before the first switch).
/// - "Morph" (icon "arrow"): the A/B/C/D morphing window.
/// - "copy" and "paste" (icons "clipboardcopy" and "clipboardpaste"): the settings through the clipboard.
///
/// The controls belong to the editor; the header refers to them through watches, and to the channel-mode
/// button (a caption button record of the editor) only until `Release`, which the shell runs before the
/// editor's contents go. Its handlers run on the GUI thread with the shell as the plug-in; those that run a
/// modal loop (channel-mode menu, measurement, morphing) touch nothing of the header after it, since the
/// host may close or rebuild the editor meanwhile.
class NShellEditorHeader final : public NEventTarget {
public:
    /// The AGC switch's room beside its text, style units.
    static constexpr int32_t kAGCPadding = 6;
    /// The bar's margin on every side, the room between its groups of buttons (gain, slots, clipboard) and
    /// the least width of its buttons' content; style units.
    static constexpr int32_t kBarMargin = 3;
    static constexpr int32_t kBarGroupGap = 12;
    static constexpr int32_t kBarButtonMinimalWidth = 24;

    NShellEditorHeader(NNimbrelAudioEffectPlugin& shell, NControl& editor);
    ~NShellEditorHeader() override;
    NShellEditorHeader(const NShellEditorHeader&) = delete;
    NShellEditorHeader& operator=(const NShellEditorHeader&) = delete;

    /// Builds the caption's text, its two buttons and the bar, each a piece of its own: a piece that
    /// throws is left out (an `NException` quietly, anything else reported), what it made until then
    /// stays in the editor and is known to the header, and the pieces after it are built all the same.
    void Build();
    /// The tick: the AGC switch, the selector and the channel-mode caption follow the shell.
    void Update();
    /// Forgets every control; the header does nothing afterwards. The shell's channel-mode button is its
    /// own to clear.
    void Release() noexcept;

    /// Puts `slot` (0 ... 7) on the selector; with `notify` a change is posted, which switches to it. False
    /// without a selector or for a slot outside 0 ... 7.
    bool SelectPreset(int32_t slot, bool notify);

    /// Null once released (or before they were made).
    NSelector* GetPresetSelector() const noexcept;
    NControl* GetBar() const noexcept { return bar_.Get(); }
    NButton* GetAGCSwitch() const noexcept;
    NChannelModeCaptionButton* GetChannelModeButton() const noexcept { return channelMode_; }
    NCaptionButton* GetSettingsButton() const noexcept { return settings_; }

private:
    void BuildCaption(NControl& editor);
    void BuildChannelModeButton(NControl& editor);
    void BuildSettingsButton(NControl& editor);
    void BuildBar(NControl& editor);
    /// A button of the bar, added to its row.
    NButton& AddBarButton(NLayout& row, const char* id, NContentRef content, const NString& help);
    /// Adds a control of the bar to its row at the width of its content.
    static void PlaceInBar(NLayout& row, NControl& control);
    /// The selector shows `slot` without posting a change.
    void ShowPreset(int32_t slot);

    void OnChannelModeClicked(NOnItemParams<NCaptionButton*>& params);
    /// Opens the main menu.
    void OnSettingsClicked(NOnItemParams<NCaptionButton*>& params);
    void OnAGCClicked(NOnClickParams& params);
    void OnSetClicked(NOnClickParams& params);
    void OnPresetPicked(NOnNotifyParams& params);
    void OnABClicked(NOnClickParams& params);
    void OnMorphClicked(NOnClickParams& params);
    void OnCopyClicked(NOnClickParams& params);
    void OnPasteClicked(NOnClickParams& params);
    void OnPresetSelected(NOnItemParams<int32_t>& params);

    NNimbrelAudioEffectPlugin& shell_;
    NControlWatch editor_;
    NControlWatch bar_;
    NControlWatch agc_;
    NControlWatch presets_;
    /// Caption button records of the editor, which owns them: valid while `editor_` is.
    NChannelModeCaptionButton* channelMode_ = nullptr;
    NCaptionButton* settings_ = nullptr;
    /// The current slot the selector was last set to, so that a pick waiting for its handler is not
    /// undone by the tick.
    int32_t shownPreset_ = -1;
};
