#include "hosts/shell/NShellSettingsWindow.h"

#include "data/files/NFileSystem.h"
#include "data/module/NConfiguration.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NContentData.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/richtext/NSTML.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NStatic.h"
#include "hosts/shell/NSurroundSettingsWindow.h"
#include "plugin/NAudioPluginConfiguration.h"
#include "plugin/audio/NAudioPluginEditorLink.h"

#include <algorithm>

namespace {

/// A left-aligned rich-text content of STML `markup`. The alignment tag opens a paragraph of its own, so
/// a leading paragraph tag of `markup` is taken as that one: kept, it would stand as an empty line above
/// every row.
NContentRef MarkupContent(const NString& markup) {
    static const NString kParagraph("<p>");
    const bool leading = markup.Mid(0, kParagraph.GetLength()) == kParagraph;
    auto document = std::make_unique<NSTML>();
    document->SetText(
        NString("<left>") +
        (leading ? markup.Mid(kParagraph.GetLength(), markup.GetLength() - kParagraph.GetLength()) : markup));
    return NMakeContentFromSTML(std::move(document));
}

NCheckBoxState StateOf(bool on) noexcept {
    return on ? NCheckBoxState::On : NCheckBoxState::Off;
}

bool IsTicked(const NCheckBox& box) {
    return box.GetCheck() != NCheckBoxState::Off;
}

/// Sets the box only where it differs, so that a still window repaints nothing.
void ShowTicked(NCheckBox& box, bool on) {
    if (IsTicked(box) != on)
        box.SetCheck(StateOf(on));
}

/// The least width of a panel's text, in style units: longer descriptions wrap.
constexpr int32_t kPanelTextWidth = 300;

/// A panel with a caption at the foot of `column`, with its controls stacked in a column.
NPanel& AddPanel(NControl& column, const char* id, const char* caption) {
    auto& panel = column.AddChild<NPanel>(NString(id), true);
    panel.SetCaption(NTranslate(NString(caption)), NCaptionType::Normal);
    panel.MakeLayout<NLayoutVertical>();
    column.GetLayouts()[0]->AddControl(panel);
    return panel;
}

/// A column of the window, whose panels stack from the top at their own heights.
NControl& AddColumn(NControl& window, const char* id) {
    auto& column = window.AddChild<NContainer>(NString(id));
    column.MakeLayout<NLayoutVertical>();
    window.GetLayouts()[0]->AddControl(column);
    return column;
}

NLayout& Column(NControl& panel) {
    return *panel.GetLayouts()[0];
}

/// A check box of the column: its description wraps at the panel's width.
void AddRow(NLayout& column, NCheckBox& box) {
    box.EditState().plastic = true;
    box.SetMinimalClientSize(kPanelTextWidth, 0);
    column.AddControl(box);
}

/// A button of the column, at its own size rather than the column's.
void AddRow(NLayout& column, NButton& button) {
    button.SetLayoutRatio(0, 0);
    column.AddControl(button);
}

/// A button of the column that belongs to the box above it: it starts under the box's text, not under its
/// mark.
void AddRow(NLayout& column, NButton& button, NCheckBox& box) {
    if (NStyle* style = box.GetStyle(); style != nullptr) {
        const int32_t frame = style->AddBorders(box, false, 0) / 2;
        const int32_t mark = style->GetMetric(NStdMetric::CheckBoxIconSize);
        const int32_t textBorder = style->GetMetric(NStdMetric::XBorderInContent);
        button.SetLayoutBorder(std::max(0, frame + mark + textBorder), 0);
    }
    AddRow(column, button);
}

} // namespace

void NNimbrelAudioEffectPlugin::ShowSettingsWindow(NControl& editor) {
    // The new window first: one that cannot be built leaves the previous one as it was.
    auto window = std::make_unique<SettingsWindow>(*this);
    // The previous window goes here, never from its own close handler.
    settingsWindow_ = std::move(window);
    settingsWindow_->closeEvent.AddHandler(this, &NNimbrelAudioEffectPlugin::OnSettingsWindowClosed);
    settingsWindow_->ShowAsToolWindow(&editor);
}

void NNimbrelAudioEffectPlugin::OnSettingsWindowClosed(NOnNotifyParams&) {
    UpdateChannelModeButton();
}

int32_t NFindAutomationProtection(int32_t blockSize) noexcept {
    for (size_t i = 0; i < kAutomationProtection.size(); ++i)
        if (kAutomationProtection[i].blockSize == blockSize)
            return static_cast<int32_t>(i);
    return -1;
}

NNimbrelAudioEffectPlugin::SettingsWindow::SettingsWindow(NNimbrelAudioEffectPlugin& shell)
    : NWindow(nullptr, "Settings", NTranslate("Settings"), false), shell_(shell),
      channelGroup_(std::make_unique<NCheckBoxGroup>()),
      protectionGroup_(std::make_unique<NCheckBoxGroup>()) {
    // The state file keeps where the window was, never a value: the values are the instance's own.
    EditState().saveSubcontrolState = false;
    // Two columns of wrapped descriptions, so that the window fits a small screen: general settings
    // above automation protection, each at its own height, beside the channel modes.
    MakeLayout<NLayoutGrid>(2);
    NControl& left = AddColumn(*this, "left");
    NControl& right = AddColumn(*this, "right");
    BuildGeneral(left);
    BuildChannelModes(right);
    BuildProtection(left);
}

NNimbrelAudioEffectPlugin::SettingsWindow::~SettingsWindow() {
    StopTimer();
}

void NNimbrelAudioEffectPlugin::SettingsWindow::BuildGeneral(NControl& column) {
    NPanel& panel = AddPanel(column, "general", "General settings");
    NLayout& rows = Column(panel);

    onlineExchange_ = &panel.AddChild<NCheckBox>(
        "enableonlinepresetexchange",
        MarkupContent(NTranslate("<p><b>Enable online preset exchange</b><p>This feature shares your presets "
                                 "and receives presets from other users.")),
        NValueOrReference<char>(
            static_cast<char>(!shell_.GetPresetManager().GetExchangeAddress().IsEmpty())));
    AddRow(rows, *onlineExchange_);
    onlineExchange_->changeEvent.AddHandler(this, &SettingsWindow::OnOnlinePresetExchangeChange);
    auto& exchangeNow =
        panel.AddChild<NButton>("onlinepresetexchangenow", NMakeTextContent(NTranslate("Exchange now!")),
                                this, &SettingsWindow::OnExchangeNow);
    AddRow(rows, exchangeNow, *onlineExchange_);

    confirmations_ = &panel.AddChild<NCheckBox>(
        "showconfirmations",
        MarkupContent(
            NTranslate("<p><b>Show confirmations for destructive actions</b><p>Should a confirmation "
                       "window be shown when reseting settings etc.?")),
        NValueOrReference<char>(static_cast<char>(shell_.GetConfirmationEnabled())));
    AddRow(rows, *confirmations_);
    confirmations_->changeEvent.AddHandler(this, &SettingsWindow::OnShowConfirmations);

    const NAudioPluginEditorLink* link = NGetAudioPluginEditorLink();
    tabletMode_ = &panel.AddChild<NCheckBox>(
        "TabletMode",
        MarkupContent(
            NTranslate("<p><b>Tablet mode</b><p>Enables better support for tablets at the expense of "
                       "worse support for mouse.")),
        NValueOrReference<char>(static_cast<char>(link != nullptr && link->GetTabletMode())));
    AddRow(rows, *tabletMode_);
    tabletMode_->changeEvent.AddHandler(this, &SettingsWindow::OnTabletModeChange);

    surround_ = &panel.AddChild<NCheckBox>(
        "SurroundActivated",
        MarkupContent(
            NTranslate("<p><b>Activate surround</b><p>You may disable surround for some older hosts, "
                       "which do not support surround compliant plugins.")),
        NValueOrReference<char>(static_cast<char>(shell_.GetSurround())));
    AddRow(rows, *surround_);
    surround_->changeEvent.AddHandler(this, &SettingsWindow::OnSurroundActivatedChange);
}

void NNimbrelAudioEffectPlugin::SettingsWindow::BuildChannelModes(NControl& column) {
    NPanel& panel = AddPanel(column, "Channel", "Channel mode");
    NLayout& rows = Column(panel);
    const auto current = static_cast<int32_t>(shell_.GetChannelMode());
    for (int32_t mode = 0; mode < kChannelModeCount; ++mode) {
        auto& box = panel.AddChild<NCheckBox>(NString(), MarkupContent(NChannelModeHelpText(mode)),
                                              NValueOrReference<char>(static_cast<char>(mode == current)));
        channelGroup_->Add(box);
        AddRow(rows, box);
        box.changeEvent.AddHandler(this, &SettingsWindow::OnChannelModeCheck);
        channelBoxes_[static_cast<size_t>(mode)] = &box;
    }
    if (shell_.GetSurround()) {
        surroundSettings_ =
            &panel.AddChild<NButton>("SurroundSettings", NMakeTextContent(NTranslate("Surround settings")),
                                     this, &SettingsWindow::OnSurroundSettings);
        AddRow(rows, *surroundSettings_, *channelBoxes_.back());
    } else {
        channelBoxes_.back()->SetEnabled(false);
    }
}

void NNimbrelAudioEffectPlugin::SettingsWindow::BuildProtection(NControl& column) {
    NPanel& panel = AddPanel(column, "Modulator", "Automation protection");
    NLayout& rows = Column(panel);
    const int32_t current = NFindAutomationProtection(shell_.GetMaxLFOBlockSize());
    for (size_t level = 0; level < kAutomationProtection.size(); ++level) {
        const NAutomationProtectionLevel& row = kAutomationProtection[level];
        // The levels' names and descriptions are shown as written, untranslated.
        const NString markup =
            NFormatter("<p><b>{0}</b><p>{1}").Arg(NString(row.name)).Arg(NString(row.description)).GetText();
        auto& box = panel.AddChild<NCheckBox>(
            NString(), MarkupContent(markup),
            NValueOrReference<char>(static_cast<char>(static_cast<int32_t>(level) == current)));
        protectionGroup_->Add(box);
        AddRow(rows, box);
        box.changeEvent.AddHandler(this, &SettingsWindow::OnAutomationProtectionChange);
        protectionBoxes_[level] = &box;
    }
}

void NNimbrelAudioEffectPlugin::SettingsWindow::Refresh() {
    const auto mode = static_cast<size_t>(shell_.GetChannelMode());
    for (size_t i = 0; i < channelBoxes_.size(); ++i)
        if (i == mode && !IsTicked(*channelBoxes_[i]))
            channelGroup_->OnBoxChanged(*channelBoxes_[i]);
    const int32_t level = NFindAutomationProtection(shell_.GetMaxLFOBlockSize());
    if (level < 0) {
        // A grouped box that is set becomes the group's choice: each is cleared outside the group.
        for (NCheckBox* box : protectionBoxes_) {
            if (!IsTicked(*box))
                continue;
            protectionGroup_->Remove(*box);
            box->SetCheck(NCheckBoxState::Off);
            protectionGroup_->Add(*box);
        }
    } else if (!IsTicked(*protectionBoxes_[static_cast<size_t>(level)])) {
        protectionGroup_->OnBoxChanged(*protectionBoxes_[static_cast<size_t>(level)]);
    }
    if (const NAudioPluginEditorLink* link = NGetAudioPluginEditorLink())
        ShowTicked(*tabletMode_, link->GetTabletMode());
    ShowTicked(*onlineExchange_, !shell_.GetPresetManager().GetExchangeAddress().IsEmpty());
    FollowConfiguration();
}

void NNimbrelAudioEffectPlugin::SettingsWindow::FollowConfiguration() {
    // Another instance's settings window may have written these meanwhile; the file is read only when it
    // changed, once for both. The stamp is taken before the read, so that a write during it is read next
    // time, and kept only once the file could be opened: a file that another program holds is tried again
    // at the next tick, also when it has not changed since, and the boxes keep what was read before. The
    // layout stays as it was built: surround activated shows its button only in the next window.
    NCatchAll("SettingsWindow::FollowConfiguration", [this] {
        const NFileStamp stamp = NGetFileStamp(NGetPluginConfigurationPath());
        if (stamp == configurationStamp_)
            return;
        NXMLItem configuration;
        if (!shell_.LoadConfiguration(configuration))
            return;
        configurationStamp_ = stamp;
        ShowTicked(*confirmations_, NAudioPluginConfiguration::ReadConfirmationEnabled(configuration));
        ShowTicked(*surround_, NAudioPluginConfiguration::ReadSurround(configuration));
    });
}

void NNimbrelAudioEffectPlugin::SettingsWindow::OnOnlinePresetExchangeChange(NOnNotifyParams&) {
    try {
        shell_.SetOnlinePresetExchange(IsTicked(*onlineExchange_));
    } catch (const NException& error) {
        // The switch stays as the configuration has it.
        ShowTicked(*onlineExchange_, !shell_.GetPresetManager().GetExchangeAddress().IsEmpty());
        NShowErrorMessage(NMakeTextContent(error.Message()), this);
    }
}

void NNimbrelAudioEffectPlugin::SettingsWindow::OnShowConfirmations(NOnNotifyParams&) {
    NString failure;
    if (!shell_.SetConfirmationEnabled(IsTicked(*confirmations_), &failure)) {
        // The box shows what the configuration holds.
        ShowTicked(*confirmations_, shell_.GetConfirmationEnabled());
        NShowErrorMessage(NMakeTextContent(failure), this);
    }
}

void NNimbrelAudioEffectPlugin::SettingsWindow::OnTabletModeChange(NOnNotifyParams&) {
    NAudioPluginEditorLink* link = NGetAudioPluginEditorLink();
    if (link == nullptr)
        return;
    const bool before = link->GetTabletMode();
    link->SetTabletMode(IsTicked(*tabletMode_));
    NString failure;
    if (!shell_.SaveTabletMode(&failure)) {
        // The mode that could not be stored is not taken: the box and the controls keep the stored one.
        link->SetTabletMode(before);
        ShowTicked(*tabletMode_, before);
        NShowErrorMessage(NMakeTextContent(failure), this);
    }
}

void NNimbrelAudioEffectPlugin::SettingsWindow::OnSurroundActivatedChange(NOnNotifyParams&) {
    NString failure;
    if (!shell_.SetSurround(IsTicked(*surround_), &failure)) {
        ShowTicked(*surround_, shell_.GetSurround());
        NShowErrorMessage(NMakeTextContent(failure), this);
        return;
    }
    // Running instances keep their buses: the host learns of them only when it loads the plug-in anew.
    // The box belongs to this window, so that it stays above it; its loop may outlive the window (the
    // editor closing, the next opening), so nothing of the window is touched after it.
    NShowInformationMessage(NMakeTextContent(NTranslate("Please restart your host for the settings to take "
                                                        "effect. You may also need to make your host rescan "
                                                        "the plugins.")),
                            this);
}

void NNimbrelAudioEffectPlugin::SettingsWindow::OnChannelModeCheck(NOnNotifyParams&) {
    NCheckBox* ticked = channelGroup_->GetChecked();
    for (size_t mode = 0; mode < channelBoxes_.size(); ++mode) {
        if (channelBoxes_[mode] != ticked || ticked == nullptr)
            continue;
        shell_.SetChannelMode(static_cast<NChannelMode>(mode));
        shell_.InitProcessing();
        shell_.UpdateChannelModeButton();
        return;
    }
}

int32_t NNimbrelAudioEffectPlugin::SettingsWindow::OnAutomationProtection() {
    NCheckBox* ticked = protectionGroup_->GetChecked();
    for (size_t level = 0; level < protectionBoxes_.size(); ++level) {
        if (protectionBoxes_[level] == ticked && ticked != nullptr) {
            shell_.SetMaxLFOBlockSize(kAutomationProtection[level].blockSize);
            return static_cast<int32_t>(level);
        }
    }
    return -1;
}

void NNimbrelAudioEffectPlugin::SettingsWindow::OnAutomationProtectionChange(NOnNotifyParams&) {
    OnAutomationProtection();
}

void NNimbrelAudioEffectPlugin::SettingsWindow::OnSurroundSettings(NOnClickParams&) {
    NCatchAll("SettingsWindow::OnSurroundSettings", [&] {
        SurroundSettingsWindow window(shell_);
        shell_.RunModal(window, this);
    });
}

void NNimbrelAudioEffectPlugin::SettingsWindow::OnExchangeNow(NOnClickParams&) {
    shell_.OnExchangeNow(this);
}

void NNimbrelAudioEffectPlugin::SettingsWindow::OnTimer() {
    Refresh();
}

void NNimbrelAudioEffectPlugin::SettingsWindow::OnPlacementChanged() {
    NWindow::OnPlacementChanged();
    if (GetState().visible && !GetState().timerRunning)
        StartTimer(kRefreshMs);
}

bool NNimbrelAudioEffectPlugin::SettingsWindow::ProcessKeyboardEvent(const NSystemEvent& event) {
    if (event.type == NSystemEventType::Hiding)
        StopTimer();
    return NWindow::ProcessKeyboardEvent(event);
}
