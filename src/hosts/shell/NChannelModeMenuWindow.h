#pragma once

#include "gui/widgets/NMenu.h"
#include "hosts/shell/NChannelModeMenu.h"

/// The pop-up window of the channel-mode menu ("ChannelModeMenu") over its model: one row for each item
/// of the model, in its order, showing the item's help text (the mode's name in bold above its
/// description), with the item's id; an item the model disables cannot be chosen. The current mode gets
/// no mark. The user points and clicks (or uses the arrows and Enter) as in any menu; Escape or a click
/// elsewhere closes it without a choice.
///
/// The window writes nothing itself: after its modal show its holder hands the choice to the model
/// (`TakeChoice`), which keeps it for `NNimbrelAudioEffectPlugin::OnChannelModeMenu`. The model must
/// outlive the window. GUI thread only.
class NChannelModeMenuWindow : public NMenu {
public:
    /// A hidden menu owned by `owner`'s window (the editor), filled from `model`.
    NChannelModeMenuWindow(NControl* owner, NChannelModeMenu& model);

    /// Records the item chosen in the last show in the model; a show closed without a choice, or with an
    /// item the model refuses, leaves the model's choice as it was. Whether a choice was taken.
    bool TakeChoice();

private:
    NChannelModeMenu& model_;
};
