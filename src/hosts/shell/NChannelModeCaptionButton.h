#pragma once

#include "gui/controls/NCaptionButton.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"

/// The editor caption's channel-mode button ("ChannelMode"): shows the short name of the channel mode
/// ("L+R", "L", "M+S", "L+R-", "7.1" ...); a click opens the channel-mode menu (the header connects its
/// click event to `NNimbrelAudioEffectPlugin::ShowChannelModeMenu`). It is at least `kMinimalWidth` style
/// units wide, so that the caption's other buttons do not move when the mode's name gets shorter or
/// longer. Not switchable.
///
/// Ownership: the header hands it to the editor control (`NControl::AddCaptionButton`), which deletes it
/// with itself; the shell refers to it through `SetChannelModeButton` and must be told (null) before the
/// editor's contents go. GUI thread only.
class NChannelModeCaptionButton : public NCaptionButton, public NChannelModeButton {
public:
    /// The button's minimal width in style units: room for the widest short name, "L+R-".
    static constexpr int32_t kMinimalWidth = 36;
    static constexpr const char* kId = "ChannelMode";

    /// A button of the caption of `editor` (which will own it) showing "AAA" until the shell's
    /// `UpdateChannelModeButton` puts the current mode's short name in place.
    explicit NChannelModeCaptionButton(NControl& editor);

    // NChannelModeButton.
    NString GetCaption() const override;
    /// Replaces the content by a text content holding `caption`, on the record and on the button the
    /// caption panel shows, and has the editor's caption laid out again.
    void SetCaption(const NString& caption) override;

private:
    NControl& editor_;
};
