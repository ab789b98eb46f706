/*
 * Builds a settings window whose edits take effect at once: choosing a list row or moving a size
 * tracker runs ApplySettings, without waiting for the OK button. That method copies the style's
 * stored settings, overwrites the style name and the two factors, loads the result into the style,
 * and refreshes the windows on success. The flag styleChosen_ selects the path: a whole pack is
 * read again, or only the base settings go into the pack in use. After a failure the error is
 * shown and Actualise sets the controls back from the style. The modal call at the end reports
 * whether anything was changed.
 */
#include "gui/styles/NTexturedStyleConfiguration.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NModalLoops.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/richtext/NSTML.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTracker.h"

#include <memory>
#include <utility>

namespace {

constexpr char kWarning[] =
    "When you select different style, size of most control will change. However some of the properties "
    "cannot "
    "be adjusted correctly, so the style will be fully updated after you restart the application.";
constexpr char kLoadFailure[] = "Error loading specified style definition.";
constexpr char kStyleGone[] = "The style \"{0}\" is not available any more.";
/// The least client width of the styles list, in style units.
constexpr int32_t kStylesWidth = 300;

/// The name the style in use goes by: a style that never chose a pack shows the light built-in one.
NString StyleNameInUse(const NTexturedStyle& style) {
    return style.GetStyleName().IsEmpty() ? NString(kBuiltInStyles[0].styleName) : style.GetStyleName();
}

NString FolderOf(const NTexturedStyle& style) {
    try {
        return style.GetStyleFolder();
    } catch (const NException&) {
        // A system without the maker's data folders lists the built-in styles alone.
        return NString();
    }
}

/// A row of the window as tall as its contents: the style's default panel size would leave room below them.
void FitToRows(NControl& panel) {
    panel.SetLayoutRatio(panel.GetLayoutRatioX(), 0);
    panel.EditState().takesDefaultSize = false;
    panel.SetSize(0, 0);
}

} // namespace

// The factors start at 1.0 only as placeholders; BuildSizePanel sets the style's real values
// before the trackers are made. Rows appear in the order of the Build calls, with the two buttons
// in the separate bottom layout.
NTexturedStyleConfiguration::NTexturedStyleConfiguration(NControl* owner, NTexturedStyle& style)
    : NBaseStyleConfiguration(owner, style, CommonPartOnly{}), textured_(style), folder_(FolderOf(style)),
      horizontal_(NValueRef<double>(1.0), kFactorStep, kMinimalFactor, kMaximalFactor),
      vertical_(NValueRef<double>(1.0), kFactorStep, kMinimalFactor, kMaximalFactor) {
    auto& bottom = MakeLayout<NLayoutBottom>();
    auto& rows = MakeLayout<NLayoutVertical>();
    BuildWarning(rows);
    BuildStylesList(rows);
    BuildSizePanel(rows);
    BuildColorsPanel(rows);
    bottom.AddControl(MakeOkButton());
    bottom.AddControl(MakeCancelButton());
}

NTexturedStyleConfiguration::~NTexturedStyleConfiguration() {
    // The trackers borrow the factor values, which go before the base deletes the children.
    DeleteChildren();
}

void NTexturedStyleConfiguration::BuildWarning(NLayout& rows) {
    auto& warning = AddChild<NStaticMultiLine>("warning", NString());
    auto document = std::make_unique<NSTML>();
    document->SetText(NTranslate(kWarning));
    warning.SetContent(NMakeContentFromSTML(std::move(document)));
    warning.SetLayoutRatio(warning.GetLayoutRatioX(), 0);
    rows.AddControl(warning);
}

void NTexturedStyleConfiguration::BuildStylesList(NLayout& rows) {
    styles_ = &AddChild<NStringListBox>("styles");
    styles_->SetCaption(NTranslate("Available styles"), NCaptionType::Normal);
    styles_->SetMinimalVisibleRows(kStyleRows);
    styles_->SetMinimalClientSize(kStylesWidth, styles_->GetMinimalClientSize().height);
    for (const NString& name : textured_.ListStyles())
        styles_->AddItem(std::make_unique<NStringListBoxItem>(name));
    SelectStyleInUse();
    // Attached after the first selection, so that filling the list cannot reach OnStyleChosen.
    // ApplySettings uses resizeX_ and resizeY_ through Actualise on failure, and those trackers do
    // not exist yet at this point.
    styles_->OnSelect.AddHandler(this, &NTexturedStyleConfiguration::OnStyleChosen);
    rows.AddControl(*styles_);
}

void NTexturedStyleConfiguration::BuildSizePanel(NLayout& rows) {
    size_ = &AddChild<NPanel>("size", true);
    size_->SetCaption(NTranslate("Size"), NCaptionType::Normal);
    FitToRows(*size_);
    horizontal_.Set(textured_.GetResizeX());
    vertical_.Set(textured_.GetResizeY());
    resizeX_ = &size_->AddChild<NTracker>("resizex", &horizontal_);
    size_->AddLabeledControl(NTranslate("X"), resizeX_);
    resizeY_ = &size_->AddChild<NTracker>("resizey", &vertical_);
    size_->AddLabeledControl(NTranslate("Y"), resizeY_);
    // One handler serves both trackers because ApplySettings always writes both factors.
    for (NTracker* tracker : {resizeX_, resizeY_})
        tracker->changeEvent.AddHandler(this, &NTexturedStyleConfiguration::OnFactorChanged);
    rows.AddControl(*size_);
}

void NTexturedStyleConfiguration::BuildColorsPanel(NLayout& rows) {
    colors_ = &AddChild<NPanel>("colors", true);
    colors_->SetCaption(NTranslate("Color settings"), NCaptionType::Normal);
    FitToRows(*colors_);
    SetUpPresets(*colors_);
    AddColorRows(*colors_);
    rows.AddControl(*colors_);
}

// When the list has no row for the style in use, the selection is left alone and styleChosen_
// becomes false, so later factor changes do not load a pack the user never picked.
void NTexturedStyleConfiguration::SelectStyleInUse() {
    const int32_t index = styles_->FindItemByText(StyleNameInUse(textured_));
    styleChosen_ = index >= 0;
    if (styleChosen_)
        styles_->SetSelected(index, false);
}

// The factor values are set first because the trackers show these same variables when they are
// updated.
void NTexturedStyleConfiguration::Actualise() {
    SelectStyleInUse();
    horizontal_.Set(textured_.GetResizeX());
    vertical_.Set(textured_.GetResizeY());
    resizeX_->Actualise();
    resizeY_->Actualise();
    NBaseStyleConfiguration::Actualise();
}

// ---- Applying the list and the factors.

void NTexturedStyleConfiguration::ApplySettings() {
    // Taken before anything can fail, so that after the error message the code can tell whether
    // this window still exists before touching its controls.
    const NControlWatch present = Watch();
    NXMLItem before(NString("StyleConfiguration"));
    const int32_t current = styles_->GetCurrentIndex();
    const bool chosen = styleChosen_ && styles_->IsValidIndex(current);
    try {
        textured_.StoreSettings(before);
        // A copy, so that "before" stays intact for the undo below. With "Default (light)" in use
        // and the row "Default" picked, "settings" names "Default" while "before" still names
        // "Default (light)".
        NXMLItem settings(before);
        if (chosen) {
            const NString name = styles_->GetItemText(current);
            // Checked first because LoadSettings falls back to another pack for an unknown name,
            // which would show a style other than the one picked instead of an error.
            RequireAvailable(name);
            settings.SetAttribute(NString("Style"), name);
        }
        settings.SetAttributeDouble("ResizeX", horizontal_.Get());
        settings.SetAttributeDouble("ResizeY", vertical_.Get());
        if (chosen) {
            // The named pack is read again and replaces the one in use only when all of it was read.
            textured_.LoadSettings(settings);
        } else {
            // The qualified call bypasses the override in NTexturedStyle, so no pack is chosen or
            // read and only the base settings change.
            textured_.NBaseStyle::LoadSettings(settings);
        }
        InitializeStyle();
    } catch (const NException& error) {
        if (!chosen) {
            // The factors go back into the pack in use, so that its next reading looks as it does now.
            try {
                textured_.NBaseStyle::LoadSettings(before);
            } catch (const NException&) {
                // Without a pack there was nothing to change.
            }
        }
        ShowError(kLoadFailure, error.Message());
        if (present.IsAlive())
            Actualise();
        return;
    }
    RefreshStyleWindows();
}

// Throws before the style is touched when the saved name is not in the list; the caller has to
// handle the exception.
void NTexturedStyleConfiguration::LoadSavedSettings() {
    RequireAvailable(GetSavedSettings().GetAttributeOr(NString("Style"), NString()));
    textured_.LoadSettings(GetSavedSettings());
}

// Case is ignored, so "default" is accepted for "Default".
void NTexturedStyleConfiguration::RequireAvailable(const NString& name) const {
    for (const NString& available : textured_.ListStyles())
        if (NCompareNoCase(available, name) == 0)
            return;
    throw NException(NFormatter(NTranslate(kStyleGone)).Arg(name).GetText());
}

// True means that the row was found, not that its pack loaded: ApplySettings shows a loading error
// itself and returns normally.
bool NTexturedStyleConfiguration::ChooseStyle(const NString& name) {
    const int32_t index = styles_->FindItemByText(name);
    if (index < 0)
        return false;
    styles_->SetSelected(index, false);
    styleChosen_ = true;
    ApplySettings();
    return true;
}

void NTexturedStyleConfiguration::OnStyleChosen(NOnNotifyParams&) {
    // Must be set before ApplySettings, which would otherwise ignore the picked row and apply the
    // factors alone.
    styleChosen_ = true;
    ApplySettings();
}

// Leaves styleChosen_ as it is, so once a row counts as chosen, a factor change reads that pack
// again too.
void NTexturedStyleConfiguration::OnFactorChanged(NOnNotifyParams&) {
    ApplySettings();
}

// ---- The style's operation.

bool NTexturedStyle::Configure(NControl* owner) {
    auto window = std::make_unique<NTexturedStyleConfiguration>(owner, *this);
    NRunModal(*window, owner);
    // Read after the modal loop has ended but while the window still exists; it is destroyed on
    // return.
    return window->IsChanged();
}
