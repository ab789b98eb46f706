/*
 * Builds a panel of colour controls and keeps them in step by sending every new colour through
 * SetColor, which refreshes the numbers, the sliders, the hex text and, on request, the field.
 * Handlers of user input work out the colour, call SetColor under the window lock and post the
 * change afterwards. The sliders write directly into the shared numbers, so those are ahead of the
 * stored colour until their handler has run. The button at the end runs such an editor in a modal
 * loop, copies its changes as a preview and puts the earlier colour back unless the window was
 * accepted.
 */
#include "gui/widgets/NColorEditor.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NEventParams.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/controls/NModalLoops.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/presets/NPresetBar.h"
#include "gui/presets/NPresetPreviews.h"
#include "gui/presets/NPresetView.h"
#include "gui/system/NWindows.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NColorButton.h"
#include "gui/widgets/NColorClipboard.h"
#include "gui/widgets/NColorEditorField.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NTracker.h"

#include <algorithm>
#include <memory>

namespace {

// The braces of NColor take blue first, while the palette is written red first. Opaque(255, 0, 0)
// therefore becomes {0, 0, 255, 255}, which is red.
constexpr NColor Opaque(uint8_t red, uint8_t green, uint8_t blue) noexcept {
    return NColor{blue, green, red, 255};
}

constexpr int32_t kPaletteColumns = 8;
constexpr int32_t kSliderColumns = 2;
constexpr int32_t kSliderMinimalWidth = 64;
constexpr int32_t kMinimalSide = 32;
constexpr const char* kColorAttribute = "color";

/// The slider rows: the RGBA channels, then the HSV components whose boxes also choose the field's mode.
constexpr const char* kChannelNames[] = {"Red", "Green", "Blue", "Alpha"};
constexpr const char* kComponentNames[] = {"Hue", "Saturation", "Value"};

// Limiting the index first keeps the cast within the three modes: -1 becomes 0 and 7 becomes 2.
NColorEditorField::Mode ModeOfIndex(int32_t index) noexcept {
    return static_cast<NColorEditorField::Mode>(std::clamp(index, 0, 2));
}

} // namespace

const std::array<NColor, 16> NColorEditor::kPalette = {
    Opaque(128, 128, 128), Opaque(255, 0, 0), Opaque(255, 255, 0), Opaque(0, 255, 0),
    Opaque(0, 255, 255),   Opaque(0, 0, 255), Opaque(255, 0, 255), Opaque(255, 255, 255),
    Opaque(0, 0, 0),       Opaque(128, 0, 0), Opaque(128, 128, 0), Opaque(0, 128, 0),
    Opaque(0, 128, 128),   Opaque(0, 0, 128), Opaque(128, 0, 128), Opaque(64, 64, 64),
};

NColorEditor::NColorEditor(NControl* parent, NString id, const NValueOrReference<NColor>& color)
    : NPanel(parent, std::move(id), true), color_(NColor{0, 0, 0, 255}, color),
      modeGroup_(std::make_unique<NCheckBoxGroup>()) {
    EditState().tabStop = false;
    EditState().saveSubcontrolState = false;
    EditState().helpGroup = true;
    // Clears the help bit alone and keeps the other caption flags; the complement is computed as
    // an int, hence the cast back to eight bits.
    SetCaptionFlags(static_cast<uint8_t>(GetCaptionFlags() & ~kCaptionHelp));
    AddCopyPasteButtons();
    presets_.SetLibraryName("ncolor");
    presets_.SetManagedObject(this);
    presets_.presetLoaded.AddHandler(this, &NColorEditor::OnPresetLoaded);
    NPresetView::Of(presets_).ShowByPicture(&NMakeColorPresetPreview);
    NAddRandomButton(presets_, *this);
    NAddPresetButtons(presets_, *this, true, false);
    // The order matters: BuildSliders asks the field for its mode, so the field must exist by
    // then, and SetColor follows the field, slider and hex pointers, so it can run only after all
    // three steps.
    BuildPalette();
    BuildField();
    BuildSliders();
    // The colour given is shown at once, not only after the first change.
    SetColor(NValueOrReference<NColor>(color_.Get()), true);
}

NColorEditor::~NColorEditor() {
    // The sliders borrow the numbers and the boxes belong to the group: the children go first.
    DeleteChildren();
}

void NColorEditor::AddCopyPasteButtons() {
    auto copy = std::make_unique<NCaptionButton>("copy", NMakeStdIconContent(NStdIcon::ClipboardCopy), false);
    // The handler is attached before the button is moved into the caption, since the local pointer
    // is empty after the move.
    copy->clickEvent.AddHandler(this, &NColorEditor::OnCopy);
    AddCaptionButton(std::move(copy));
    auto paste =
        std::make_unique<NCaptionButton>("paste", NMakeStdIconContent(NStdIcon::ClipboardPaste), false);
    paste->clickEvent.AddHandler(this, &NColorEditor::OnPaste);
    AddCaptionButton(std::move(paste));
}

void NColorEditor::BuildPalette() {
    auto& grid = MakeLayout<NLayoutGrid>(kPaletteColumns);
    for (size_t i = 0; i < kPalette.size(); ++i) {
        auto& button = AddChild<NColorButton>(NString(), kPalette[i]);
        // The palette is fixed: a window-state file cannot recolour it.
        button.EditState().enableSaveState = false;
        button.clickEvent.AddHandler(this, &NColorEditor::OnPaletteClick);
        grid.AddControl(button);
        // Kept so that OnPaletteClick can recognise the sender; the panel owns the button.
        palette_[i] = &button;
    }
}

void NColorEditor::BuildField() {
    auto& left = MakeLayout<NLayoutLeft>();
    field_ = &AddChild<NColorEditorField>("field");
    field_->changeEvent.AddHandler(this, &NColorEditor::OnFieldChanged);
    left.AddControl(*field_);
}

NTracker& NColorEditor::AddSlider(const char* name, NValue& value) {
    // The tracker receives the address of the number, not a copy, so values_ already holds the new
    // position when the tracker's change handler runs.
    auto& tracker = AddChild<NTracker>(name, &value);
    tracker.SetMinimalClientSize(kSliderMinimalWidth, tracker.GetMinimalClientSize().height);
    tracker.EditState().useParentHelp = true;
    return tracker;
}

void NColorEditor::BuildSliders() {
    auto& grid = MakeLayout<NLayoutGrid>(kSliderColumns);
    // Runs on through both loops: the channels fill places 0 to 3 and the components 4 to 6, which
    // makes up kSliderCount.
    int32_t slider = 0;
    for (int channel = 0; channel < 4; ++channel) {
        const char* name = kChannelNames[channel];
        auto& label = AddChild<NStatic>(NString(name) + "label", NTranslate(name));
        // With two columns, each label or box and the tracker added right after it form one row,
        // so the calls must stay in pairs.
        grid.AddControl(label);
        NTracker& tracker =
            AddSlider(name, values_.GetChannel(static_cast<NColorEditorValues::Channel>(channel)));
        tracker.changeEvent.AddHandler(this, &NColorEditor::OnRgbaChanged);
        grid.AddControl(tracker);
        sliders_[slider++] = &tracker;
    }
    const auto mode = static_cast<int32_t>(field_->GetMode());
    for (int component = 0; component < 3; ++component) {
        const char* name = kComponentNames[component];
        // The box of the field's present mode is built switched on, so the group takes it as its
        // checked box when it is added. With mode 1 only the box at index 1 starts on, and the
        // group has nothing to turn off.
        const char on = component == mode ? 1 : 0;
        auto& box = AddChild<NCheckBox>(NString(name) + "label", NMakeTextContent(NTranslate(name)),
                                        NValueOrReference<char>(on));
        modeGroup_->Add(box);
        box.SetLayoutRatio(0, box.GetLayoutRatioY());
        box.changeEvent.AddHandler(this, &NColorEditor::OnModeChanged);
        grid.AddControl(box);
        modeBoxes_[component] = &box;
        NTracker& tracker =
            AddSlider(name, values_.GetComponent(static_cast<NColorEditorValues::Component>(component)));
        tracker.changeEvent.AddHandler(this, &NColorEditor::OnHsvChanged);
        grid.AddControl(tracker);
        sliders_[slider++] = &tracker;
    }
    hex_ = &AddChild<NEdit>("hex", NString());
    hex_->enterEvent.AddHandler(this, &NColorEditor::OnHexEntered);
    AddLabeledControl(NTranslate("Hex"), hex_);
}

void NColorEditor::GetMinimalContentSize(int32_t& width, int32_t& height) {
    width = NStyleConvertSizeX(this, kMinimalSide);
    height = NStyleConvertSizeY(this, kMinimalSide);
}

void NColorEditor::Paint(NDrawer& drawer) {
    NControlReadLock lock(*this);
    const NRect& client = GetClientRectangle();
    if (client.right >= client.left && client.bottom >= client.top)
        drawer.FillRectangle(client.left, client.top, client.right, client.bottom, GetColor(),
                             NColorOp::Alphablend);
}

NColor NColorEditor::GetColor() const {
    NControlReadLock lock(*this);
    return values_.GetColor();
}

void NColorEditor::SetColor(const NValueOrReference<NColor>& color, bool updateField) {
    NControlWriteLock lock(*this);
    color_.Apply(color);
    // Read back after Apply, so that binding, copying and returning to the own colour all show
    // what is really in use.
    const NColor shown = color_.Get();
    // The numbers come first: the sliders display them and the field takes its hue, saturation and
    // value from them.
    values_.SetColor(shown);
    for (NTracker* slider : sliders_)
        slider->Actualise();
    if (updateField) {
        // The field gets these components from values_ because a grey such as 808080 has no hue of
        // its own; worked out from the colour alone, the hue chosen earlier would be lost.
        field_->SetHSV(values_.GetHSV());
        field_->SetColor(shown);
    }
    hex_->SetText(NColorToHexText(shown));
    InvalidateInWindow();
}

void NColorEditor::LoadFromXml(const NXMLItem& element) {
    NPanel::LoadFromXml(element);
    NColor color;
    if (NReadDescriptionColor(element, "color", color))
        SetColor(color);
}

bool NColorEditor::SaveState(NXMLItem& item) {
    NControlWriteLock lock(*this);
    NPanel::SaveState(item);
    item.SetAttribute(kColorAttribute, NColorToHexText(GetColor()));
    return true;
}

void NColorEditor::LoadState(const NXMLItem& item) {
    NControlWriteLock lock(*this);
    NPanel::LoadState(item);
    if (!GetState().saveSubcontrolState)
        return;
    const NString text = item.GetAttributeOr(kColorAttribute, NColorToHexText(GetColor()));
    // Applied after the panel has restored its children, so the saved colour decides what the
    // sliders, the field and the text show. The mode follows separately, because boxes post no
    // change while loading and OnModeChanged would not run.
    SetColor(NColorFromHexText(text), true);
    ApplyModeOfBoxes();
}

bool NColorEditor::LoadPreset(NXMLItem& item, NObject*) {
    NControlWriteLock lock(*this);
    SetColor(NColorFromHexText(item.GetAttributeOr(kPresetAttribute, NString())), true);
    return true;
}

bool NColorEditor::StoreNewPreset(NXMLItem& item, int32_t, NObject*, bool) {
    item.SetAttribute(kPresetAttribute, NColorToHexText(GetColor()));
    return true;
}

void NColorEditor::ApplyModeOfBoxes() {
    // A state file may have turned every box off or one grayed: the box of the field's mode is then the
    // one that is on again, so that exactly one box always names what the strip controls.
    auto mode = static_cast<int32_t>(field_->GetMode());
    const NCheckBox* checked = modeGroup_->GetChecked();
    // With no checked box the search is for null, which matches none of the three boxes. The test
    // of found therefore also protects the call through checked below.
    const auto found = std::find(modeBoxes_.begin(), modeBoxes_.end(), checked);
    if (found != modeBoxes_.end() && checked->GetCheck() == NCheckBoxState::On)
        mode = static_cast<int32_t>(found - modeBoxes_.begin());
    mode = static_cast<int32_t>(ModeOfIndex(mode));
    // Called even when the box is already on, because it also turns the others off. It posts no
    // change, so OnModeChanged is not entered again.
    modeGroup_->OnBoxChanged(*modeBoxes_[static_cast<size_t>(mode)]);
    field_->SetMode(ModeOfIndex(mode));
}

void NColorEditor::Copy() {
    try {
        NCopyColorToClipboard(GetColor());
    } catch (const NException&) {
        // A clipboard that refuses leaves it as it was; there is nothing to undo.
    }
}

void NColorEditor::Paste() {
    std::optional<NColor> pasted;
    try {
        pasted = NPasteColorFromClipboard();
    } catch (const NException& error) {
        NShowErrorMessage(error.Message(), this);
        return;
    }
    // An empty clipboard is no error: it ends quietly, without a message or a change event.
    if (!pasted)
        return;
    SetColor(*pasted, true);
    PostChange();
}

void NColorEditor::OnPaletteClick(NOnClickParams& params) {
    // The sender is compared, never followed: a posted click may outlive its button.
    const auto found = std::find(palette_.begin(), palette_.end(), params.sender);
    if (found == palette_.end())
        return;
    // Unlike the sender, the pointer found in palette_ may be followed, because it belongs to a
    // child of this editor.
    SetColor((*found)->GetColor(), true);
    PostChange();
}

void NColorEditor::OnRgbaChanged(NOnNotifyParams&) {
    {
        NControlWriteLock lock(*this);
        // The moved slider has already written its channel, so GetColor returns the new colour.
        // Passing it through SetColor brings the stored colour, the other three components and the
        // remaining controls up to date.
        SetColor(GetColor(), true);
    }
    PostChange();
}

void NColorEditor::OnHsvChanged(NOnNotifyParams&) {
    {
        NControlWriteLock lock(*this);
        // Here the hue, saturation and value are new and the channels still old, so the colour is
        // computed from the former; GetColor would bring the old colour back.
        SetColor(values_.GetColorOfHSV(), true);
    }
    PostChange();
}

void NColorEditor::OnFieldChanged(NOnNotifyParams&) {
    {
        NControlWriteLock lock(*this);
        // Stored before SetColor, which keeps the hue and saturation of black and the hue of grey.
        // Dragging down to black thus keeps the hue picked in the field.
        values_.SetHSV(field_->GetHSV());
        NColor color = field_->GetColor();
        // The field does not decide the opacity, so the present alpha is kept: picking 00FF00
        // while alpha is 40 gives 00FF0040.
        color.alpha = GetColor().alpha;
        // The field is the source of this change and shows it already, so it is not written back
        // to.
        SetColor(color, false);
    }
    PostChange();
}

void NColorEditor::OnHexEntered(NOnNotifyParams&) {
    {
        NControlWriteLock lock(*this);
        // SetColor rewrites the text from the colour, so an entry of FF8000 comes back as
        // FF8000FF.
        SetColor(NColorFromHexText(hex_->GetText()), true);
    }
    PostChange();
}

void NColorEditor::OnModeChanged(NOnNotifyParams&) {
    NControlWriteLock lock(*this);
    // Only what the strip controls changes here, not the colour, so no change is posted.
    ApplyModeOfBoxes();
}

void NColorEditor::OnCopy(NOnItemParams<NCaptionButton*>&) {
    Copy();
}

void NColorEditor::OnPaste(NOnItemParams<NCaptionButton*>&) {
    Paste();
}

void NColorEditor::OnPresetLoaded(NOnNotifyParams&) {
    // LoadPreset sets the colour without posting, so this is the one change event a loaded preset
    // causes.
    PostChange();
}

NColorSelectButton::NColorSelectButton(NControl* parent, NString id, const NValueOrReference<NColor>& color)
    : NColorButton(parent, std::move(id), color) {}

NColorSelectButton::~NColorSelectButton() = default;

NColorEditor* NColorSelectButton::GetOpenEditor() const noexcept {
    // The cast holds because editor_ is only ever set to watch a colour editor or nothing; null
    // stays null.
    return static_cast<NColorEditor*>(editor_.Get());
}

void NColorSelectButton::Click(int32_t x, int32_t y) {
    NColorButton::Click(x, y);
    // The modal loop below runs inside this call, so another click can arrive before it returns;
    // it must not open a second window.
    if (editor_.IsAlive())
        return;
    // A copy, since the preview overwrites the button's colour while the window is open.
    const NColor before = GetColor();
    // The editor has no parent and belongs to this function, so it is destroyed on return even if
    // the button is gone by then.
    auto editor = std::make_unique<NColorEditor>(nullptr, GetID() + "Editor", before);
    editor->AddOkCancelButtons(false);
    editor->CreateTopLevelWindow(this, NTranslate("Select a color"), false, {0, 0}, {1, 1});
    editor->SetControlType(NControlType::Window);
    editor->SetCaptionType(NCaptionType::Normal);
    editor->RepaintWindow();
    editor->SetColor(before, true);
    editor->changeEvent.AddHandler(this, &NColorSelectButton::OnEditorChanged);
    editor_ = editor->Watch();

    // Taken before the loop, in which the button may be destroyed. After the loop no member may be
    // used until this watch says the button still lives.
    const NControlWatch self = Watch();
    const int32_t result = NRunModal(*editor, this);
    if (self.IsAlive()) {
        // The editor object lives until the function returns, so the watch is cleared by hand;
        // from here on GetOpenEditor gives null and late previews are ignored. If the button was
        // red, previewed blue and the window was cancelled, the next line makes it red again.
        editor_ = NControlWatch();
        SetColor(result == kModalAccepted ? editor->GetColor() : before);
        PostChange();
    }
}

void NColorSelectButton::OnEditorChanged(NOnNotifyParams&) {
    // A change posted by the window may be worked off after it closed: only an open editor counts.
    NColorEditor* editor = GetOpenEditor();
    if (editor == nullptr)
        return;
    {
        NControlWriteLock lock(*this);
        // The colour is copied, not bound, so the button does not depend on the editor once the
        // window is gone.
        SetColor(editor->GetColor());
    }
    PostChange();
}
