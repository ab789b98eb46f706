#pragma once

#include "hosts/shell/NShellSettingsWindow.h"

#include <array>
#include <cstdint>

/// The names of the eight surround channels in the "5.1", "6.1" and "7.1" layouts; null where a layout
/// has no such channel.
struct NSurroundChannelNames {
    const char* layout51;
    const char* layout61;
    const char* layout71;
};
inline constexpr std::array<NSurroundChannelNames, 8> kSurroundChannelNames{{
    {"L", "L", "L"},
    {"R", "R", "R"},
    {"C", "C", "C"},
    {"LFe", "LFe", "LFe"},
    {"L surr", "L surr", "L surr"},
    {"R surr", "R surr", "R surr"},
    {nullptr, "C surround", "L center"},
    {nullptr, nullptr, "R center"},
}};

/// "Surround settings": which of the eight surround channels the surround mode processes. One row per
/// channel in a bordered panel "EnabledChannels" of five columns: the box "check<n>", the number
/// "index<n>" and the channel's names "51<n>", "61<n>" and "71<n>" where a layout names it, under a
/// header row ("Channel", "5.1", "6.1", "7.1").
///
/// A box shows the instance's flag; ticking or clearing it writes the flag through the plug-in
/// (`SetSurroundChannelEnabled`, which the audio thread reads only at set-up) and sets processing up
/// again at once. While it is shown it follows the flags as a state load or a preset switch sets them,
/// on a `kRefreshMs` timer. The state file keeps only the placement.
///
/// Modal, over the settings window, for one run on its caller's stack. GUI thread only.
class NNimbrelAudioEffectPlugin::SettingsWindow::SurroundSettingsWindow : public NWindow {
public:
    /// The period in which the boxes follow the flags, in ms.
    static constexpr int32_t kRefreshMs = 250;

    explicit SurroundSettingsWindow(NNimbrelAudioEffectPlugin& shell);
    ~SurroundSettingsWindow() override;

    /// Every box takes its channel's flag, quietly (nothing is posted, processing stays as it is).
    void Refresh();

    /// The box of channel `channel` (0 ... 7).
    NCheckBox& GetChannelBox(int32_t channel) const { return *boxes_.at(static_cast<size_t>(channel)); }
    void OnChannelEnabledChange(NOnNotifyParams& params);

    // NControl.

    void OnTimer() override;
    /// Starts the refresh once the window is on screen.
    void OnPlacementChanged() override;

private:
    NNimbrelAudioEffectPlugin& shell_;
    std::array<NCheckBox*, kSurroundChannels> boxes_{};
};
