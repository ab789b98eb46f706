#include "hosts/shell/NSurroundSettingsWindow.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NContentData.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NStatic.h"

namespace {

/// The margin (style units) between the panel's edge and its rows.
constexpr int32_t kPanelMargin = 6;

void AddCell(NControl& panel, NLayoutGrid& grid, NString id, const char* text) {
    if (text == nullptr) {
        grid.AddControl(panel.AddChild<NContainer>(std::move(id)));
        return;
    }
    grid.AddControl(panel.AddChild<NStatic>(std::move(id), NString(text)));
}

} // namespace

NNimbrelAudioEffectPlugin::SettingsWindow::SurroundSettingsWindow::SurroundSettingsWindow(
    NNimbrelAudioEffectPlugin& shell)
    : NWindow(nullptr, "SurroundSettings", NTranslate("Surround settings"), false), shell_(shell) {
    EditState().saveSubcontrolState = false;
    auto& column = MakeLayout<NLayoutTop>();
    auto& panel = AddChild<NPanel>("EnabledChannels", true);
    column.AddControl(panel);
    const int32_t marginX = NStyleConvertSizeX(this, kPanelMargin);
    const int32_t marginY = NStyleConvertSizeY(this, kPanelMargin);
    panel.MakeLayout<NLayoutOccupyBorder>(marginX, marginY, marginX, marginY);
    auto& grid = panel.MakeLayout<NLayoutGrid>(5);

    AddCell(panel, grid, "corner", "");
    AddCell(panel, grid, "Number", "Channel");
    AddCell(panel, grid, "5.1", "5.1");
    AddCell(panel, grid, "6.1", "6.1");
    AddCell(panel, grid, "7.1", "7.1");
    for (int32_t channel = 0; channel < kSurroundChannels; ++channel) {
        const NString n = NIntToString(channel + 1);
        auto& box = panel.AddChild<NCheckBox>(
            NString("check") + n, NMakeTextContent(NString()),
            NValueOrReference<char>(static_cast<char>(shell_.IsSurroundChannelEnabled(channel))));
        box.changeEvent.AddHandler(this, &SurroundSettingsWindow::OnChannelEnabledChange);
        grid.AddControl(box);
        boxes_[static_cast<size_t>(channel)] = &box;
        grid.AddControl(panel.AddChild<NStatic>(NString("index") + n, n));
        const NSurroundChannelNames& names = kSurroundChannelNames[static_cast<size_t>(channel)];
        AddCell(panel, grid, NString("51") + n, names.layout51);
        AddCell(panel, grid, NString("61") + n, names.layout61);
        AddCell(panel, grid, NString("71") + n, names.layout71);
    }
}

void NNimbrelAudioEffectPlugin::SettingsWindow::SurroundSettingsWindow::OnChannelEnabledChange(
    NOnNotifyParams& params) {
    for (size_t channel = 0; channel < boxes_.size(); ++channel) {
        if (boxes_[channel] != params.sender)
            continue;
        shell_.SetSurroundChannelEnabled(static_cast<int32_t>(channel),
                                         boxes_[channel]->GetCheck() != NCheckBoxState::Off);
        shell_.InitProcessing();
        return;
    }
}

NNimbrelAudioEffectPlugin::SettingsWindow::SurroundSettingsWindow::~SurroundSettingsWindow() {
    StopTimer();
}

void NNimbrelAudioEffectPlugin::SettingsWindow::SurroundSettingsWindow::Refresh() {
    for (size_t channel = 0; channel < boxes_.size(); ++channel) {
        NCheckBox& box = *boxes_[channel];
        const bool enabled = shell_.IsSurroundChannelEnabled(static_cast<int32_t>(channel));
        // Only where it differs, so that a still window repaints nothing.
        if ((box.GetCheck() != NCheckBoxState::Off) != enabled)
            box.SetCheck(enabled ? NCheckBoxState::On : NCheckBoxState::Off);
    }
}

void NNimbrelAudioEffectPlugin::SettingsWindow::SurroundSettingsWindow::OnTimer() {
    NCatchAll("SurroundSettingsWindow::OnTimer", [this] { Refresh(); });
}

void NNimbrelAudioEffectPlugin::SettingsWindow::SurroundSettingsWindow::OnPlacementChanged() {
    NWindow::OnPlacementChanged();
    // Once: a restart at every move would hold the refresh off while the window is dragged.
    if (!GetState().timerRunning)
        StartTimer(kRefreshMs);
}
