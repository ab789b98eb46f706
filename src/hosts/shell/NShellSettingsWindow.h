#pragma once

#include "data/files/NFileSystem.h"
#include "gui/controls/NControl.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class NButton;
class NCheckBox;
class NCheckBoxGroup;

/// One level of automation protection: how finely processing splits a host block so that automated and
/// modulated values are taken over between the pieces.
struct NAutomationProtectionLevel {
    const char* name;
    const char* description;
    /// The longest piece, in samples ("MaxLFOBlockSize").
    int32_t blockSize;
};

/// The five levels, from the coarsest to the finest.
inline constexpr std::array<NAutomationProtectionLevel, 5> kAutomationProtection{{
    {"Minimal protection", "Minimal quality, minimal CPU hit.", 2048},
    {"Normal protection", "Normal quality, average CPU hit, usually good enough.", 256},
    {"High protection", "High quality, higher CPU hit.", 32},
    {"Very high protection", "Very high quality, very high CPU hit, artifacts very rare.", 8},
    {"Extreme protection",
     "Maximum quality, extreme CPU hit, artifacts caused only by digital audio limitations.", 1},
}};

/// The level whose block size is `blockSize`; -1 when none is.
int32_t NFindAutomationProtection(int32_t blockSize) noexcept;

/// "Settings": the shell's processing and environment settings in three panels, each applied at once
/// (there is no OK or Cancel).
///
/// - "General settings": "enableonlinepresetexchange" with "Exchange now!", "showconfirmations",
///   "TabletMode" and "SurroundActivated", which live in the plug-in configuration file and so apply to
///   every instance;
/// - "Channel mode": one box per mode, exactly one ticked; surround can be ticked only while surround is
///   activated, and then "Surround settings" opens the surround window;
/// - "Automation protection": one box per level (`kAutomationProtection`), none ticked for a block size
///   of no level.
///
/// The window is modeless, a tool window over the editor. While it is shown it follows the instance's
/// live values (a preset switch, a state load, a change made elsewhere) on a 250 ms timer, reading the
/// configuration file only after it changed, and its state file keeps only its placement, never a value. A
/// configuration file that cannot be written shows the error box and the box shows what is stored.
///
/// GUI thread only. The shell owns the window (`ShowSettingsWindow`); nothing here deletes it.
class NNimbrelAudioEffectPlugin::SettingsWindow : public NWindow {
public:
    /// The period in which the boxes follow the live values, in ms.
    static constexpr int32_t kRefreshMs = 250;

    explicit SettingsWindow(NNimbrelAudioEffectPlugin& shell);
    ~SettingsWindow() override;

    /// Every box takes the value it stands for, quietly (nothing is posted).
    void Refresh();

    NCheckBox& GetOnlineExchangeBox() const noexcept { return *onlineExchange_; }
    NCheckBox& GetConfirmationsBox() const noexcept { return *confirmations_; }
    NCheckBox& GetTabletModeBox() const noexcept { return *tabletMode_; }
    NCheckBox& GetSurroundBox() const noexcept { return *surround_; }
    /// The box of channel mode `mode` (0 ... 7).
    NCheckBox& GetChannelModeBox(int32_t mode) const { return *channelBoxes_.at(static_cast<size_t>(mode)); }
    /// The box of protection level `level` (0 ... 4).
    NCheckBox& GetProtectionBox(int32_t level) const {
        return *protectionBoxes_.at(static_cast<size_t>(level));
    }
    /// "Surround settings"; null while surround is not activated.
    NButton* GetSurroundSettingsButton() const noexcept { return surroundSettings_; }

    // Handlers of the boxes' change events.

    void OnOnlinePresetExchangeChange(NOnNotifyParams& params);
    void OnShowConfirmations(NOnNotifyParams& params);
    void OnTabletModeChange(NOnNotifyParams& params);
    void OnSurroundActivatedChange(NOnNotifyParams& params);
    void OnChannelModeCheck(NOnNotifyParams& params);
    /// Sets the block size of the ticked level; the level, or -1 (nothing changed) with none ticked.
    int32_t OnAutomationProtection();
    void OnSurroundSettings(NOnClickParams& params);
    void OnExchangeNow(NOnClickParams& params);

    /// The surround window (hosts/shell/NSurroundSettingsWindow.h).
    class SurroundSettingsWindow;

    // NControl.

    void OnTimer() override;
    /// Starts the refresh timer while the window is shown.
    void OnPlacementChanged() override;
    /// Stops the refresh timer when the window hides.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;

private:
    // Each builds one panel at the foot of `column`.

    void BuildGeneral(NControl& column);
    void BuildChannelModes(NControl& column);
    void BuildProtection(NControl& column);
    void OnAutomationProtectionChange(NOnNotifyParams& params);
    /// The boxes of the plug-in configuration take what its file holds, when it changed since the last
    /// time; a folder that cannot be found changes nothing.
    void FollowConfiguration();

    NNimbrelAudioEffectPlugin& shell_;
    NCheckBox* onlineExchange_ = nullptr;
    NCheckBox* confirmations_ = nullptr;
    NCheckBox* tabletMode_ = nullptr;
    NCheckBox* surround_ = nullptr;
    NButton* surroundSettings_ = nullptr;
    std::array<NCheckBox*, kChannelModeCount> channelBoxes_{};
    std::array<NCheckBox*, kAutomationProtection.size()> protectionBoxes_{};
    std::unique_ptr<NCheckBoxGroup> channelGroup_;
    std::unique_ptr<NCheckBoxGroup> protectionGroup_;
    /// The plug-in configuration file when the boxes last followed it; none before the first refresh.
    std::optional<NFileStamp> configurationStamp_;
};
