/*
 * Edits a live style instead of a copy: the colour buttons write straight into the style's main
 * colour variables, and a handler then stores those colours in the pack's root, has the style read
 * its definition again and refreshes the windows that use it. Presets take the same path with
 * colours from a preset item, while a definition file goes through the style's own loading. The
 * constructor takes a snapshot of the settings before any control exists, and cancelling feeds
 * that snapshot back through the style. Failures arrive as `NException` and end in a modal error
 * box, during which this window may be destroyed, so code that goes on using members afterwards
 * first asks a watch.
 */
#include "gui/styles/NBaseStyleConfiguration.h"

#include "data/files/NDirectoryIterator.h"
#include "data/streams/NReplacingFileStream.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "graphics/NBitmap.h"
#include "gui/controls/NModalLoops.h"
#include "gui/files/NFileDialog.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/presets/NPresetBar.h"
#include "gui/presets/NPresetView.h"
#include "gui/styles/NBaseStyle.h"
#include "gui/system/NWindows.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NColorEditor.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

/// The labels of the main colours, in their order.
constexpr const char* kMainColorLabels[NBaseStyleConfiguration::kMainColorCount] = {
    "General control background",
    "Control title background",
    "Background of editors",
    "Highlight of selectors",
};

constexpr char kColorButtonHelp[] =
    "<name>Color button</name> shows a color editor to configure particular color.";
constexpr char kLoadFailure[] = "Error loading specified style definition.";
constexpr char kSaveFailure[] = "Error saving specified style definition.";
/// The least client height of a colour button, in style units.
constexpr int32_t kColorButtonHeight = 32;
/// The side of one colour of a preset's picture, in style units.
constexpr int32_t kPreviewSide = 24;

// Index 2 gives "value2". Loading, storing and the preview all build the name here, so the three
// agree on the preset's format.
NString PresetAttribute(int32_t index) {
    return NString("value") + NString::Format("%d", index);
}

/// The window manager the style is bound to, else the global one.
NWindows* WindowManagerOf(const NStyle& style) noexcept {
    // The result can still be null when neither manager exists, so callers test it before use.
    NWindows* windows = style.GetWindowManager();
    return windows != nullptr ? windows : NGetWindowManager();
}

/// The file dialog of style definitions over `owner`; true with `path` set when a file was chosen and the
/// owner still lives.
bool ChooseDefinitionFile(NControl& owner, bool saveMode, const char* title, NString& path) {
    NFileFilterList filters;
    NFileFilter filter;
    filter.name = NTranslate("Style definition files");
    filter.extensions.Add(NString("nrf"));
    filters.Add(std::move(filter));
    NFileDialog dialog(NString(NBaseStyleConfiguration::kDefinitionDialogId), saveMode, NTranslate(title),
                       &filters, NString());
    // The watch is taken before the modal loop because the owner can be destroyed while the dialog
    // runs; `path` is written only after both the answer and the owner have been checked.
    const NControlWatch present = owner.Watch();
    if (NRunModal(dialog, &owner) != kModalAccepted || !present.IsAlive())
        return false;
    path = dialog.GetFilePath();
    return !path.IsEmpty();
}

// `text` and `help` are passed untranslated; the translation happens here.
NButton& MakeTextButton(NControl& window, const char* id, const char* text, const char* help) {
    auto& button = window.AddChild<NButton>(id, NMakeTextContent(NTranslate(text)));
    button.SetHelpText(NTranslate(help));
    return button;
}

} // namespace

// ---- Building.

NBaseStyleConfiguration::NBaseStyleConfiguration(NControl* owner, NBaseStyle& style, CommonPartOnly)
    : NWindow(owner, kWindowId, NTranslate("Style configuration"), false), style_(style),
      savedSettings_(NString("StyleConfiguration")) {
    SetCaption(NTranslate("Style configuration"), NCaptionType::Normal);
    // Only the place goes into the window state: the colour buttons are bound to the live style, and the
    // list and trackers show what the style has, not what they showed last time.
    EditState().saveSubcontrolState = false;
    // This must come before any control can change the style, since `Cancel` restores exactly what
    // is stored here. Being in the common constructor, it also serves a derived window that builds
    // its own controls.
    style_.StoreSettings(savedSettings_);
}

NBaseStyleConfiguration::NBaseStyleConfiguration(NControl* owner, NBaseStyle& style)
    : NBaseStyleConfiguration(owner, style, CommonPartOnly{}) {
    SetUpPresets(*this);
    AddColorRows(*this);
    auto& row = MakeLayout<NLayoutHorizontal>();
    NButton& load = MakeTextButton(*this, "loaddef", "Load definition",
                                   "<name>Load definition button</name> loads style resource from a file.");
    load.clickEvent.AddHandler(this, &NBaseStyleConfiguration::OnLoadDefinitionClick);
    NButton& save =
        MakeTextButton(*this, "savedef", "Save definition",
                       "<name>Save definition button</name> saves current style resource into a file.");
    save.clickEvent.AddHandler(this, &NBaseStyleConfiguration::OnSaveDefinitionClick);
    // A braced list is evaluated from left to right, so "ok" is created before "cancel" and the
    // row reads load, save, ok, cancel.
    for (NButton* button : {&load, &save, &MakeOkButton(), &MakeCancelButton()})
        row.AddControl(*button);
}

NBaseStyleConfiguration::~NBaseStyleConfiguration() = default;

void NBaseStyleConfiguration::SetUpPresets(NControl& barOwner) {
    presetBarOwner_ = &barOwner;
    presets_.SetLibraryName(kPresetLibrary);
    presets_.SetManagedObject(this);
    presets_.SetDisplay(this);
    presets_.presetLoaded.AddHandler(this, &NBaseStyleConfiguration::OnPresetLoaded);
    NPresetView::Of(presets_).ShowByPicture(&NBaseStyleConfiguration::MakePresetPreview);
    NAddPresetButtons(presets_, barOwner, true, false);
}

void NBaseStyleConfiguration::AddColorRows(NControl& parent) {
    // A label and its button fill two cells, so four columns put colours 0 and 1 in the first row
    // and 2 and 3 in the second.
    parent.MakeLayout<NLayoutGrid>(4);
    for (int32_t i = 0; i < kMainColorCount; ++i) {
        // The button is bound to the style's own variable, so the new colour is already in the
        // style when `OnColorChanged` runs; that is why the handler passes no colour on.
        auto& button =
            parent.AddChild<NColorSelectButton>(NString("maincoloreditor") + NString::Format("%d", i),
                                                NValueOrReference<NColor>::Bind(style_.MainColorVariable(i)));
        button.SetCaption(NFormatter(NTranslate("Main color {0}")).Arg(i).GetText(), NCaptionType::Normal);
        // Only the height is set, to 32 style units; the button's own minimal width is passed back
        // unchanged.
        button.SetMinimalClientSize(button.GetMinimalClientSize().width, kColorButtonHeight);
        button.SetHelpText(NTranslate(kColorButtonHelp));
        button.changeEvent.AddHandler(this, &NBaseStyleConfiguration::OnColorChanged);
        parent.AddLabeledControl(NTranslate(kMainColorLabels[i]), &button);
        colorButtons_[static_cast<size_t>(i)] = &button;
    }
}

// No click handler is needed: the changes are already applied, so the modal value alone ends the
// loop. The cancel button has a handler instead, because settings must be put back before the
// window closes.
NButton& NBaseStyleConfiguration::MakeOkButton() {
    auto& ok = AddChild<NButton>("ok", NMakeStdIconContent(NStdIcon::Ok));
    ok.SetModalValue(kModalAccepted);
    ok.SetHelpText(
        NTranslate("<name><img icon=ok> button</name> accepts the settings and closes the window."));
    ok.SetLayoutRatio(ok.GetLayoutRatioX(), 0);
    return ok;
}

NButton& NBaseStyleConfiguration::MakeCancelButton() {
    auto& cancel = AddChild<NButton>("cancel", NMakeStdIconContent(NStdIcon::Cancel));
    cancel.SetHelpText(NTranslate("<name><img icon=cancel> button</name> cancels any changes."));
    cancel.SetLayoutRatio(cancel.GetLayoutRatioX(), 0);
    cancel.clickEvent.AddHandler(this, &NBaseStyleConfiguration::OnCancelClick);
    return cancel;
}

// An index of 7 gives button 3 and -1 gives button 0. `AddColorRows` must have run before, as the
// entries are null until then.
NColorSelectButton& NBaseStyleConfiguration::GetColorButton(int32_t index) const noexcept {
    return *colorButtons_[static_cast<size_t>(std::clamp(index, 0, kMainColorCount - 1))];
}

void NBaseStyleConfiguration::Actualise() {
    ShowMainColors();
    NWindow::Actualise();
}

void NBaseStyleConfiguration::ShowMainColors() {
    // Entries stay null until `AddColorRows` fills them, so a call before that does nothing.
    for (NColorSelectButton* button : colorButtons_)
        if (button != nullptr)
            button->InvalidateInWindow();
}

// ---- Applying changes.

void NBaseStyleConfiguration::LoadSavedSettings() {
    style_.LoadSettings(savedSettings_);
}

void NBaseStyleConfiguration::InitializeStyle() {
    NWindows* windows = WindowManagerOf(style_);
    // A missing window manager is reported as an `NException`, so callers handle it in the same
    // catch as a failed reading.
    if (windows == nullptr)
        throw NException(NString("Style resources have not been loaded."));
    style_.Initialize(*windows);
}

void NBaseStyleConfiguration::RefreshStyleWindows() {
    // Set before the window manager is looked up, so the change counts even when there is no
    // manager to refresh windows.
    changed_ = true;
    if (NWindows* windows = WindowManagerOf(style_))
        windows->RefreshWindowsOfStyle(style_);
    // The buttons show the colours of the definition as it was read; what else the window shows is what
    // the user set.
    ShowMainColors();
}

void NBaseStyleConfiguration::ShowError(const char* context, const NString& reason) {
    NString message = context != nullptr ? NTranslate(context) : NString();
    // The line break is added only between two texts: with a null `context` the message is the
    // reason alone, without an empty first line.
    if (!reason.IsEmpty())
        message += (message.IsEmpty() ? NString() : NString("\n")) + reason;
    NShowErrorMessage(message, this);
}

void NBaseStyleConfiguration::ApplyMainColors() {
    const NControlWatch present = Watch();
    // The order matters: the first call writes the colours into the pack's root, and the second
    // reads them from there. Reversed, the reading would set the variables back to the old
    // colours.
    try {
        style_.ApplyMainColors();
        InitializeStyle();
    } catch (const NException& error) {
        // The colours stay in the definition: the next reading of the style takes them.
        ShowError(nullptr, error.Message());
        if (!present.IsAlive())
            return;
    }
    // Also reached after a failed reading if the window survived the error box, so the change is
    // marked and the windows are refreshed in both cases.
    RefreshStyleWindows();
}

void NBaseStyleConfiguration::Cancel() {
    const NControlWatch present = Watch();
    try {
        // Loading the settings also marks the definition as no longer current, which makes the
        // `InitializeStyle` below read it again.
        LoadSavedSettings();
    } catch (const NException& error) {
        // The style named there cannot be read any more: its colours and factors go onto the pack in use.
        ShowError(kLoadFailure, error.Message());
        if (!present.IsAlive())
            return;
        try {
            // The qualified name bypasses any override in the concrete style, so only the base
            // settings, the main colours and size factors, are written.
            style_.NBaseStyle::LoadSettings(savedSettings_);
        } catch (const NException&) {
            // Without a pack there is nothing to put back.
        }
    }
    try {
        InitializeStyle();
    } catch (const NException& error) {
        ShowError(nullptr, error.Message());
        if (!present.IsAlive())
            return;
    }
    RefreshStyleWindows();
    // Closing comes last, after the refresh; a failed reading above does not keep the window open
    // unless it was destroyed meanwhile.
    CloseWindow(kModalCancelled);
}

void NBaseStyleConfiguration::ChooseDefinitionToLoad() {
    NString path;
    if (ChooseDefinitionFile(*this, false, "Load style definition", path))
        LoadDefinitionFile(path);
}

void NBaseStyleConfiguration::ChooseDefinitionToSave() {
    NString path;
    if (ChooseDefinitionFile(*this, true, "Save style definition", path))
        SaveDefinitionFile(path);
}

bool NBaseStyleConfiguration::LoadDefinitionFile(const NString& path) {
    try {
        NWindows* windows = WindowManagerOf(style_);
        if (windows == nullptr)
            throw NException(NString("Style resources have not been loaded."));
        NStdFileStream file(path, NStdFileStream::kRead);
        style_.LoadDefinition(file, *windows);
    } catch (const NException& error) {
        ShowError(kLoadFailure, error.Message());
        return false;
    }
    // Reading the new pack has set the main colour variables from it, so the refresh makes the
    // colour buttons show the loaded definition's colours.
    RefreshStyleWindows();
    return true;
}

bool NBaseStyleConfiguration::SaveDefinitionFile(const NString& path) {
    try {
        NReplacingFileStream file(path);
        style_.StoreResources(file);
        // Reached only when the whole pack was written; if `StoreResources` throws, the stream is
        // destroyed without a commit.
        file.Commit();
    } catch (const NException& error) {
        ShowError(kSaveFailure, error.Message());
        return false;
    }
    return true;
}

// ---- Presets.

bool NBaseStyleConfiguration::LoadPreset(NXMLItem& item, NObject*) {
    std::array<NColor, kMainColorCount> previous{};
    for (int32_t i = 0; i < kMainColorCount; ++i) {
        NColor& color = style_.MainColorVariable(i);
        previous[static_cast<size_t>(i)] = color;
        // A missing attribute falls back to the present colour's own text, so a preset holding
        // only "value1" changes colour 1 and leaves the other three.
        color = NColorFromHexText(item.GetAttributeOr(PresetAttribute(i), NColorToHexText(color)));
    }
    const NControlWatch present = Watch();
    try {
        style_.ApplyMainColors();
        InitializeStyle();
    } catch (const NException& error) {
        // Variables and pack root are both put back, before the error box opens, because the
        // window may not survive it. No new reading is needed: a failed one left the tables as
        // they were.
        for (int32_t i = 0; i < kMainColorCount; ++i)
            style_.MainColorVariable(i) = previous[static_cast<size_t>(i)];
        try {
            style_.ApplyMainColors();
        } catch (const NException&) {
            // Without a pack the colours had nowhere to go.
        }
        ShowError(nullptr, error.Message());
        if (present.IsAlive())
            Actualise();
        return false;
    }
    RefreshStyleWindows();
    return true;
}

bool NBaseStyleConfiguration::StoreNewPreset(NXMLItem& item, int32_t, NObject*, bool) {
    for (int32_t i = 0; i < kMainColorCount; ++i)
        item.SetAttribute(PresetAttribute(i), NColorToHexText(style_.GetMainColor(i)));
    return true;
}

bool NBaseStyleConfiguration::MakePresetPreview(const NXMLItem& item, NContentRef& content,
                                                NControl* presetWindow) {
    const int32_t side = NStyleConvertSizeX(presetWindow, kPreviewSide);
    const int32_t height = NStyleConvertSizeY(presetWindow, kPreviewSide);
    // The product is formed in 64 bits before the comparison, so large converted sizes cannot wrap
    // around a 32-bit value and pass the limit. Unscaled, it is 4 * 24 * 24 = 2304 pixels.
    if (side <= 0 || height <= 0 || int64_t{kMainColorCount} * side * height > NBitmap::kMaxPixels)
        return false;
    auto bitmap = std::make_unique<NBitmap>(kMainColorCount * side, height);
    for (int32_t i = 0; i < kMainColorCount; ++i) {
        const NColor color = NColorFromHexText(item.GetAttributeOr(PresetAttribute(i), NString()));
        for (int32_t y = 0; y < height; ++y)
            std::fill_n(bitmap->Row(y) + i * side, side, color);
    }
    NContentData& data = content.MakePrivate();
    // The content gets the raw pointer first and the ownership second; `get()` has to be called
    // before the move empties `bitmap`.
    data.SetBitmap(bitmap.get());
    data.SetExtraObject(NOwnedPointer<NObject>(std::move(bitmap)));
    return true;
}

void NBaseStyleConfiguration::RepaintAfterPreset() {
    Repaint();
}

// ---- Handlers.

void NBaseStyleConfiguration::OnColorChanged(NOnNotifyParams&) {
    ApplyMainColors();
}

void NBaseStyleConfiguration::OnCancelClick(NOnClickParams&) {
    Cancel();
}

void NBaseStyleConfiguration::OnLoadDefinitionClick(NOnClickParams&) {
    ChooseDefinitionToLoad();
}

void NBaseStyleConfiguration::OnSaveDefinitionClick(NOnClickParams&) {
    ChooseDefinitionToSave();
}

void NBaseStyleConfiguration::OnPresetLoaded(NOnNotifyParams&) {
    // `LoadPreset` has already applied the colours; this only tells listeners of the window.
    PostChange();
}

// ---- The style's operation.

bool NBaseStyle::Configure(NControl* owner) {
    auto window = std::make_unique<NBaseStyleConfiguration>(owner, *this);
    // The window is kept after the loop so that `IsChanged` can still be asked. The loop's result
    // is not used, since changes reach the style while the window is open.
    NRunModal(*window, NWindowOwner::Keep());
    return window->IsChanged();
}
