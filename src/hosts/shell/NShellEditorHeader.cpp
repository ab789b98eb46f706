#include "hosts/shell/NShellEditorHeader.h"

#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NModalLoops.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/richtext/NSTML.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NSelector.h"
#include "gui/widgets/NStatic.h"
#include "hosts/shell/NChannelModeCaptionButton.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "hosts/shell/NShellMainMenu.h"
#include "plugin/effect/NAudioEffectPlugin.h"

#include <memory>

namespace {

constexpr const char* kSetHelp =
    "<name>Set button</name> uses AGC (automatic gain compensation) processor to calculate ideal output gain "
    "to make the output audio loudness equal to the input level. If AGC is turned on, you can turn it off "
    "afterwards. If AGC is turned off, clicking this button will temporarily enable it. To ensure correct "
    "results, you should feed the plugin some \"universal\" signal, white noise in most cases. Note however "
    "that the resulting output gain will probably not fix all cases, and in many cases (e.g. tremolo) this "
    "is even not desired.";
constexpr const char* kABHelp =
    "<name>A/B button</name> switches between this and previous preset. You can do the same thing by "
    "clicking on particular preset, but this makes it easier letting you close your eyes and listen, hence "
    "avoiding prejudice.";
constexpr const char* kCopyHelp = "<name><img icon=clipboardcopy> button</name> copies current settings to "
                                  "clipboard. Other presets and upsampling settings are not copied.";
constexpr const char* kPasteHelp =
    "<name><img icon=clipboardpaste> button</name> pastes settings from clipboard into current preset.";

/// The documentation text `key`; empty without a module or a text.
NString Documentation(const NString& key) {
    const NModule* module = NGetModule();
    return module != nullptr ? module->LoadDocumentation(key) : NString();
}

} // namespace

NShellEditorHeader::NShellEditorHeader(NNimbrelAudioEffectPlugin& shell, NControl& editor)
    : shell_(shell), editor_(editor.Watch()) {
    shell_.GetPresetSelectionEvent().AddHandler(this, &NShellEditorHeader::OnPresetSelected);
}

NShellEditorHeader::~NShellEditorHeader() {
    Release();
}

void NShellEditorHeader::Build() {
    NControl* editor = editor_.Get();
    if (editor == nullptr)
        return;
    // A piece that cannot be built is left out (what it made until then stays); the others are built
    // all the same, so that the editor never lacks its bar for want of its caption.
    const auto piece = [](auto&& build) { NCatchAll("Main CreateEditorContents", build); };
    piece([&] { BuildCaption(*editor); });
    piece([&] { BuildChannelModeButton(*editor); });
    piece([&] { BuildSettingsButton(*editor); });
    piece([&] { BuildBar(*editor); });
}

void NShellEditorHeader::BuildCaption(NControl& editor) {
    auto caption = std::make_unique<NSTML>();
    caption->SetText(NString("<p singleline=1>") + shell_.GetProductName() + " <normal>(" +
                     NNimbrelAudioEffectPlugin::kProductVersion + ")");
    editor.SetCaptionContent(NMakeContentFromSTML(std::move(caption)));
    editor.SetHelpText(Documentation(shell_.GetProductName()));
}

void NShellEditorHeader::BuildChannelModeButton(NControl& editor) {
    auto channelMode = std::make_unique<NChannelModeCaptionButton>(editor);
    channelMode->clickEvent.AddHandler(this, &NShellEditorHeader::OnChannelModeClicked);
    channelMode->SetText(Documentation("FChannelMode"));
    channelMode_ = channelMode.get();
    editor.AddCaptionButton(std::move(channelMode));
    shell_.SetChannelModeButton(channelMode_);
    shell_.UpdateChannelModeButton();
}

void NShellEditorHeader::BuildSettingsButton(NControl& editor) {
    // The main menu opens from it.
    auto settings = std::make_unique<NCaptionButton>(NString("settings"),
                                                     NMakeTextContent(NTranslate("Settings")), false);
    settings->GetFlags().SetFlag(NCaptionButton::kOpensMenu, true);
    settings->SetText(Documentation("FPluginSettings"));
    settings->clickEvent.AddHandler(this, &NShellEditorHeader::OnSettingsClicked);
    settings_ = settings.get();
    editor.AddCaptionButton(std::move(settings));
}

void NShellEditorHeader::BuildBar(NControl& editor) {
    auto& bar = editor.AddChild<NContainer>(NString("container"));
    editor.MakeLayout<NLayoutBottom>().AddControl(bar);
    const int32_t marginX = NStyleConvertSizeX(&editor, kBarMargin);
    const int32_t marginY = NStyleConvertSizeY(&editor, kBarMargin);
    bar.MakeLayout<NLayoutOccupyBorder>(marginX, marginY, marginX, marginY);
    NLayout& row = bar.MakeLayout<NLayoutTop>();
    bar_ = bar.Watch();

    NButton& agc = AddBarButton(row, "AGC", NMakeTextContent("AGC"), Documentation("FAGC"));
    agc.SetSwitchable(true);
    agc.SetSwitched(shell_.IsGainCompensationRequested());
    NContentRef padded = agc.GetContent();
    NContentData& text = padded.MakePrivate();
    NStyle* style = editor.GetStyle();
    const int32_t borderY = style != nullptr ? style->GetMetric(NStdMetric::YBorderInContent) : 0;
    text.SetBorders(static_cast<int16_t>(NStyleConvertSizeX(&editor, kAGCPadding)),
                    static_cast<int16_t>(borderY));
    agc.SetContent(padded);
    agc.clickEvent.AddHandler(this, &NShellEditorHeader::OnAGCClicked);
    agc_ = agc.Watch();
    NControl* lastOfGain = &agc;
    if (shell_.HasOutputGainParameter()) {
        NButton& set = AddBarButton(row, "SetAGC", NMakeTextContent(NTranslate("Set")), NTranslate(kSetHelp));
        set.clickEvent.AddHandler(this, &NShellEditorHeader::OnSetClicked);
        lastOfGain = &set;
    }
    // The gain's, the slots' and the clipboard's buttons stand apart.
    const int32_t groupGap = NStyleConvertSizeX(&editor, kBarGroupGap);
    lastOfGain->SetLayoutSpace(groupGap);

    auto& presets = bar.AddChild<NSelector>(NString("presets"));
    for (int32_t slot = 0; slot < NNimbrelAudioEffectPlugin::kPresetSlotCount; ++slot)
        presets.AddItem(NMakeTextContent(NNimbrelAudioEffectPlugin::GetPresetSlotName(slot)));
    presets.SetFont(NStdFont::Bold);
    presets.SetHelpText(Documentation("FAHPresets"));
    presets.changeEvent.AddHandler(this, &NShellEditorHeader::OnPresetPicked);
    PlaceInBar(row, presets);
    presets_ = presets.Watch();
    ShowPreset(shell_.GetCurrentPresetIndex());

    AddBarButton(row, "AH", NMakeTextContent("A/B"), NTranslate(kABHelp))
        .clickEvent.AddHandler(this, &NShellEditorHeader::OnABClicked);
    NButton& morph =
        AddBarButton(row, "Morph", NMakeStdIconContent(NStdIcon::Arrow), Documentation("FAHMorphing"));
    morph.clickEvent.AddHandler(this, &NShellEditorHeader::OnMorphClicked);
    morph.SetLayoutSpace(groupGap);
    NButton& copy =
        AddBarButton(row, "copy", NMakeStdIconContent(NStdIcon::ClipboardCopy), NTranslate(kCopyHelp));
    copy.clickEvent.AddHandler(this, &NShellEditorHeader::OnCopyClicked);
    NButton& paste =
        AddBarButton(row, "paste", NMakeStdIconContent(NStdIcon::ClipboardPaste), NTranslate(kPasteHelp));
    paste.clickEvent.AddHandler(this, &NShellEditorHeader::OnPasteClicked);
    // Of the one size that every icon button of the editor has, the analyser's toolbar's too.
    for (NButton* button : {&morph, &copy, &paste})
        NMakeIconButtonSquare(*button);
}

NButton& NShellEditorHeader::AddBarButton(NLayout& row, const char* id, NContentRef content,
                                          const NString& help) {
    auto& button = bar_.Get()->AddChild<NButton>(NString(id), std::move(content));
    button.SetHelpText(help);
    button.SetMinimalClientSize(kBarButtonMinimalWidth, 0);
    PlaceInBar(row, button);
    return button;
}

void NShellEditorHeader::PlaceInBar(NLayout& row, NControl& control) {
    // At the width of its content, from the left: the editor's width is the curve's, not the bar's.
    control.EditState().takesDefaultSize = false;
    control.StoreSize(0, 0);
    control.SetLayoutRatio(0, control.GetLayoutRatioY());
    row.AddControl(control);
}

NSelector* NShellEditorHeader::GetPresetSelector() const noexcept {
    return static_cast<NSelector*>(presets_.Get());
}

NButton* NShellEditorHeader::GetAGCSwitch() const noexcept {
    return static_cast<NButton*>(agc_.Get());
}

void NShellEditorHeader::Release() noexcept {
    editor_ = NControlWatch();
    bar_ = NControlWatch();
    agc_ = NControlWatch();
    presets_ = NControlWatch();
    channelMode_ = nullptr;
    settings_ = nullptr;
}

void NShellEditorHeader::Update() {
    if (NButton* agc = GetAGCSwitch()) {
        const bool on = shell_.IsGainCompensationRequested();
        if (agc->IsSwitched() != on)
            agc->SetSwitched(on);
    }
    const int32_t current = shell_.GetCurrentPresetIndex();
    if (current != shownPreset_)
        ShowPreset(current);
    // A state load or a preset switch on another thread may have changed the channel mode.
    if (channelMode_ != nullptr)
        shell_.UpdateChannelModeButton();
}

void NShellEditorHeader::ShowPreset(int32_t slot) {
    NSelector* presets = GetPresetSelector();
    if (presets == nullptr)
        return;
    presets->SetSelected(slot, false);
    shownPreset_ = slot;
}

bool NShellEditorHeader::SelectPreset(int32_t slot, bool notify) {
    NSelector* presets = GetPresetSelector();
    if (presets == nullptr || slot < 0 || slot >= NNimbrelAudioEffectPlugin::kPresetSlotCount)
        return false;
    presets->SetSelected(slot, notify);
    return true;
}

// ---- Handlers.

void NShellEditorHeader::OnChannelModeClicked(NOnItemParams<NCaptionButton*>&) {
    if (NControl* editor = editor_.Get())
        shell_.ShowChannelModeMenu(*editor);
}

void NShellEditorHeader::OnSettingsClicked(NOnItemParams<NCaptionButton*>&) {
    if (NControl* editor = editor_.Get())
        NShowShellMainMenu(shell_, *editor);
}

void NShellEditorHeader::OnAGCClicked(NOnClickParams&) {
    // The shell's flag decides, not the button's: two clicks waiting together switch twice.
    const bool on = !shell_.IsGainCompensationRequested();
    shell_.SetGainCompensationRequested(on);
    if (NButton* agc = GetAGCSwitch())
        agc->SetSwitched(on);
    shell_.OnAGCChange();
}

void NShellEditorHeader::OnSetClicked(NOnClickParams&) {
    if (NControl* editor = editor_.Get())
        shell_.OnSetAGC(*editor);
}

void NShellEditorHeader::OnPresetPicked(NOnNotifyParams&) {
    NSelector* presets = GetPresetSelector();
    if (presets == nullptr)
        return;
    shell_.SetRequestedPresetIndex(presets->GetSelected());
    shell_.OnChangePreset();
    // A switch that failed leaves the slot that stayed; the selector shows it again.
    ShowPreset(shell_.GetCurrentPresetIndex());
}

void NShellEditorHeader::OnABClicked(NOnClickParams&) {
    shell_.OnABButton();
}

void NShellEditorHeader::OnMorphClicked(NOnClickParams&) {
    if (NControl* editor = editor_.Get())
        shell_.OnPresetMorph(*editor);
}

void NShellEditorHeader::OnCopyClicked(NOnClickParams&) {
    shell_.CopySettings();
}

void NShellEditorHeader::OnPasteClicked(NOnClickParams&) {
    shell_.PasteSettings();
}

void NShellEditorHeader::OnPresetSelected(NOnItemParams<int32_t>&) {
    // Another switch may have followed the one reported: the selector shows the slot that is current.
    ShowPreset(shell_.GetCurrentPresetIndex());
}

// ---- The shell's editor.

void NNimbrelAudioEffectPlugin::BuildEditor() {
    // A frame that cannot be built fails the editor's creation, which releases the header too. The frame
    // reports its own failure.
    NAudioEffectPluginToAudioPluginAdapter::BuildEditor();
    // The shell's own pieces one by one: one that fails with an `NException` is left out and the editor
    // stays without it; any other failure is reported here, once, and fails the creation as the frame's
    // does. The header leaves out a piece of its own that fails and builds the rest.
    const auto piece = [](auto&& build) {
        try {
            build();
        } catch (const NException&) {
            // Left out.
        } catch (...) {
            NReportSystemException("Main CreateEditorContents");
            throw NException(NString("Main CreateEditorContents"));
        }
    };
    piece([this] { ApplyOnlinePresetExchangeSetting(); });
    piece([this] {
        auto* editor = dynamic_cast<NControl*>(GetEditor());
        if (editor == nullptr)
            return;
        // Modal windows that the editor's controls run over it (menus, questions, the curve's and the
        // analyser's windows, text entries) end with the editor too.
        const std::weak_ptr<const void> life = WatchLife();
        NSetModalRunner(*editor, [this, life](NControl& window, NWindowOwner owner) {
            return life.expired() ? window.ShowModal(owner) : RunModal(window, owner);
        });
        header_ = std::make_unique<NShellEditorHeader>(*this, *editor);
        header_->Build();
    });
}

void NNimbrelAudioEffectPlugin::ReleaseEditor() {
    if (auto* editor = dynamic_cast<NControl*>(GetEditor()))
        NSetModalRunner(*editor, nullptr);
    SetChannelModeButton(nullptr);
    header_.reset();
    NAudioEffectPluginToAudioPluginAdapter::ReleaseEditor();
}

void NNimbrelAudioEffectPlugin::ProcessUpdate() {
    NAudioEffectPluginToAudioPluginAdapter::ProcessUpdate();
    if (header_ != nullptr && HasEditor())
        header_->Update();
}

void NNimbrelAudioEffectPlugin::OnABButton() {
    if (header_ == nullptr)
        return;
    const int32_t previous = GetPreviousPresetIndex();
    header_->SelectPreset(previous < 0 ? 1 : previous, true);
}

bool NNimbrelAudioEffectPlugin::HasOutputGainParameter() {
    NAudioEffectPlugin* effect = GetEffect();
    if (effect == nullptr)
        return false;
    NSynchronizerLocker lock(GetPluginLock());
    for (const NParameterDeclaration& declaration : effect->GetInfo().GetDeclarations())
        if (declaration.HasFlag(NParameterFlag::kGain))
            return true;
    return false;
}
