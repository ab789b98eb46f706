/*
 * Edits a set of frequency areas through copies that the window holds and the controls are bound
 * to. Actualise carries the model to the screen: the globals, then the list, then the properties
 * of the selected area. The other way, a control changes its copy and raises changeEvent, and
 * WriteProperty or WriteGlobal puts that one value into the model and calls PostChange. The model
 * has a lock of its own, because other threads may load the areas; where both locks are needed,
 * the window's is taken first. A remembered area may therefore vanish between two events, and it
 * is looked up again before each write.
 */
#include "gui/graphs/NAreasEditor.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NEventParams.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NModalLoops.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/presets/NPresetBar.h"
#include "gui/presets/NPresetMenu.h"
#include "gui/presets/NPresetView.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTracker.h"
#include "presets/NPresetNamePrompt.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using Item = NFrequencyAreas::Item;

/// The least width of the list and of the properties panel, in style units.
constexpr int32_t kPanelMinimalWidth = 200;

/// A new area's values, which the properties show while no area is bound.
const Item& NewArea() {
    // One shared default area, built at the first call and never changed; the constructor takes
    // both start values and tracker ranges from it.
    static const Item area;
    return area;
}

// The check boxes are bound to char values, so the model's bools are turned into 0 or 1 here and
// back with a test against 0 in WriteGlobal.
char AsBox(bool flag) noexcept {
    return flag ? 1 : 0;
}

} // namespace

NAreasEditor::NAreasEditor(NControl* owner, NString id, NFrequencyAreas& areas)
    : NWindow(owner, std::move(id), NTranslate("Area settings"), false), areas_(areas), name_(NewArea().name),
      color_(NewArea().color), minimum_(NewArea().minimum.Get()), maximum_(NewArea().maximum.Get()),
      row_(NewArea().row), height_(NewArea().height),
      rowHeightValue_(NValueRef<int>::Bind(rowHeight_), NFrequencyAreas::kMinimumRowHeight,
                      NFrequencyAreas::kMaximumRowHeight),
      alphaValue_(NValueRef<double>::Bind(alpha_), 0.0, 1.0),
      minimumValue_(NValueRef<double>::Bind(minimum_), NewArea().minimum.GetMinimum(),
                    NewArea().minimum.GetMaximum()),
      maximumValue_(NValueRef<double>::Bind(maximum_), NewArea().maximum.GetMinimum(),
                    NewArea().maximum.GetMaximum()),
      rowValue_(NValueRef<int>::Bind(row_), 0, NFrequencyAreas::kMaximumRow),
      heightValue_(NValueRef<int>::Bind(height_), NFrequencyAreas::kMinimumHeight,
                   NFrequencyAreas::kMaximumHeight) {
    SetCaption(NTranslate("Area settings"), NCaptionType::Normal);
    // Only the placement goes into window states: the areas are the model's.
    EditState().saveSubcontrolState = false;
    NMakeOkCancelButtonBar(*this, false);

    presets_.SetLibraryName(GetID());
    presets_.SetManagedObject(this);
    presets_.SetDisplay(this);
    NPresetView::Of(presets_).ShowByName();
    NAddPresetButtons(presets_, *this, true, false);

    BuildGlobals();
    BuildList();
    BuildProperties();
    // Connected after the three Build methods, because OnModelChange leads to Actualise, which
    // uses the list and trackers without testing their pointers.
    areas_.OnChange.AddHandler(this, &NAreasEditor::OnModelChange);
    // Gives the controls their first real values; until here the copies hold only defaults.
    Actualise();
}

NAreasEditor::~NAreasEditor() {
    // The trackers borrow the values the window holds and the list borrows the areas: they go first.
    DeleteChildren();
}

// ---- Building.

void NAreasEditor::BuildGlobals() {
    globals_ = &AddChild<NPanel>("Globals", true);
    globals_->SetCaption(NTranslate("Global settings"), NCaptionType::Normal);
    MakeLayout<NLayoutTop>().AddControl(*globals_);

    rowHeightTracker_ = &globals_->AddChild<NTracker>("RowHeight", &rowHeightValue_);
    globals_->AddLabeledControl(NTranslate("Row height"), rowHeightTracker_);
    opacityTracker_ = &globals_->AddChild<NTracker>("Opacity", &alphaValue_);
    globals_->AddLabeledControl(NTranslate("Opacity"), opacityTracker_);
    rowHeightTracker_->changeEvent.AddHandler(this, &NAreasEditor::OnGlobalChange);
    opacityTracker_->changeEvent.AddHandler(this, &NAreasEditor::OnGlobalChange);

    maximizeRowsBox_ = &AddLayoutBox("MaximizeRows", "Maximize rows",
                                     "Makes the rows covert the entire area if possible.", maximizeRows_);
    fromTopBox_ =
        &AddLayoutBox("FromTop", "Start on the top",
                      "Makes the first row at the top of the editor as opposed to bottom.", fromTop_);
    invertRowsBox_ =
        &AddLayoutBox("InvertRows", "Invert rows",
                      "Inverts the row order making the bottom one appear at the top.", invertRows_);
}

NCheckBoxWithInfo& NAreasEditor::AddLayoutBox(NString id, const char* caption, const char* info,
                                              char& state) {
    // The box is bound to the caller's char by reference: it is that member which WriteGlobal
    // reads when changeEvent comes, and it must live as long as the box.
    auto& box = globals_->AddChild<NCheckBoxWithInfo>(std::move(id), NTranslate(caption), NTranslate(info),
                                                      NValueOrReference<char>::Bind(state));
    globals_->MakeLayout<NLayoutTop>().AddControl(box);
    box.changeEvent.AddHandler(this, &NAreasEditor::OnGlobalChange);
    return box;
}

void NAreasEditor::BuildList() {
    list_ = &AddChild<NAreasListBox>("ListBox");
    list_->SetOption(NListBoxCore::kItemChecks, true);
    list_->SetOption(NListBoxCore::kItemsMovable, true);
    // The list works on the model's own items under the model's lock and keeps no copy. A check or
    // a move made in the list has thus already reached the model, and the handlers for both have
    // nothing left to write.
    list_->LendItemList(&areas_.GetItems(), &areas_.GetLock());
    list_->SetMinimalClientSize(kPanelMinimalWidth, 0);
    list_->SetCaption(NTranslate("Areas"), NCaptionType::Normal);

    auto add = std::make_unique<NCaptionButton>("Add", NMakeStdIconContent(NStdIcon::Plus), false);
    add->SetText(NTranslate("<name><img icon=plus> button</name> adds a new area."));
    // The handler and the text are set before the move, which leaves this pointer empty.
    add->clickEvent.AddHandler(this, &NAreasEditor::OnAdd);
    list_->AddCaptionButton(std::move(add));
    auto remove = std::make_unique<NCaptionButton>("Delete", NMakeStdIconContent(NStdIcon::Minus), false);
    remove->SetText(NTranslate("<name><img icon=minus> button</name> deletes selected area."));
    remove->clickEvent.AddHandler(this, &NAreasEditor::OnDelete);
    list_->AddCaptionButton(std::move(remove));

    list_->OnSelect.AddHandler(this, &NAreasEditor::OnSelectionChange);
    list_->OnItemCheck.AddHandler(this, &NAreasEditor::OnItemCheck);
    list_->OnItemsMoved.AddHandler(this, &NAreasEditor::OnItemsMoved);
    MakeLayout<NLayoutLeft>().AddControl(*list_);
}

void NAreasEditor::BuildProperties() {
    properties_ = &AddChild<NPanel>("Properties", true);
    properties_->SetCaption(NTranslate("Area properties"), NCaptionType::Normal);
    properties_->SetMinimalClientSize(kPanelMinimalWidth, 0);
    SetLinkedControl(properties_);

    nameEdit_ = &properties_->AddChild<NEdit>("Name", NString());
    properties_->AddLabeledControl(NTranslate("Name"), nameEdit_);
    nameEdit_->changeEvent.AddHandler(this, &NAreasEditor::OnNameChange);

    colorButton_ = &properties_->AddChild<NColorSelectButton>("Color");
    properties_->AddLabeledControl(NTranslate("Color"), colorButton_);
    colorButton_->changeEvent.AddHandler(this, &NAreasEditor::OnPropertyChange);

    // The trackers share one handler, which tells them apart by sender, so each returned pointer
    // has to be kept in its member. A null value is allowed and leaves the tracker without one.
    const auto addTracker = [this](const char* label, const char* id, NValue* value) {
        auto& tracker = properties_->AddChild<NTracker>(id, value);
        properties_->AddLabeledControl(NTranslate(label), &tracker);
        tracker.changeEvent.AddHandler(this, &NAreasEditor::OnPropertyChange);
        return &tracker;
    };
    // The bounds get their values when an area is bound.
    minTracker_ = addTracker("Min", "Min", nullptr);
    maxTracker_ = addTracker("Max", "Max", nullptr);
    rowTracker_ = addTracker("Row", "Row", &rowValue_);
    heightTracker_ = addTracker("Height", "Height", &heightValue_);
}

// ---- Reading the model.

void NAreasEditor::Actualise() {
    NControlWriteLock lock(*this);
    ReadGlobals();
    ShowGlobals();
    // The list must catch up with the model before it is asked for its current index, or
    // SelectArea could bind by an outdated row.
    list_->Actualise();
    SelectArea(list_->GetCurrentIndex());
}

void NAreasEditor::ReadGlobals() {
    NSynchronizerLocker locker(areas_.GetLock());
    // The controls' ranges hold whatever the model was given; the model then holds what they show.
    areas_.rowHeight =
        std::clamp(areas_.rowHeight, NFrequencyAreas::kMinimumRowHeight, NFrequencyAreas::kMaximumRowHeight);
    // Written as a negated comparison so that NaN, for which each comparison is false, also
    // becomes 0; std::clamp would let it through. For example -0.5 and NaN become 0, and 1.7
    // becomes 1 on the next line.
    if (!(areas_.alpha >= 0.0))
        areas_.alpha = 0.0;
    areas_.alpha = std::min(areas_.alpha, 1.0);
    rowHeight_ = areas_.rowHeight;
    alpha_ = areas_.alpha;
    maximizeRows_ = AsBox(areas_.maximizeRows);
    fromTop_ = AsBox(areas_.fromTop);
    invertRows_ = AsBox(areas_.invertRows);
}

void NAreasEditor::ShowGlobals() {
    rowHeightTracker_->Actualise();
    opacityTracker_->Actualise();
    maximizeRowsBox_->Actualise();
    fromTopBox_->Actualise();
    invertRowsBox_->Actualise();
}

void NAreasEditor::SelectArea(int32_t index) {
    NControlWriteLock lock(*this);
    {
        NSynchronizerLocker locker(areas_.GetLock());
        const NFrequencyAreas::Items& items = areas_.GetItems();
        // Any index outside the list unbinds: with three areas, -1 and 3 both give null. The
        // pointer and the copies are taken under one lock, so they describe the same area at the
        // same moment.
        bound_ = index >= 0 && index < items.GetCount() ? items[index] : nullptr;
        ReadProperties(bound_);
    }
    // Runs after the areas lock is released, which is possible because it shows the copies and
    // tests bound_ only for null.
    ShowProperties();
}

NAreasEditor::AreaRecord NAreasEditor::AreaRecord::Of(const Item& area) {
    return AreaRecord{area.name, area.color, area.minimum.Get(), area.maximum.Get(), area.row, area.height};
}

bool NAreasEditor::AreaRecord::Matches(const Item& area) const noexcept {
    // Exact comparison of the doubles is wanted: the record is a plain copy, so an untouched area
    // gives equal values and the smallest change from outside is noticed.
    return area.name == name && area.color == color && area.minimum.Get() == minimum &&
           area.maximum.Get() == maximum && area.row == row && area.height == height;
}

void NAreasEditor::ReadProperties(const Item* area) {
    // The caller holds the areas lock. The record takes the raw values, not the clamped ones
    // below; otherwise an area with a value out of range would never match its record and could
    // not be edited. Without an area the old record stays, which does no harm because
    // FindBoundArea tests bound_ first.
    if (area != nullptr)
        boundRecord_ = AreaRecord::Of(*area);
    const Item& source = area != nullptr ? *area : NewArea();
    // With no area the name field is emptied and does not show the default name of a new area.
    name_ = area != nullptr ? source.name : NString();
    color_ = source.color;
    minimum_ = source.minimum.Get();
    maximum_ = source.maximum.Get();
    // The model's ranges are the trackers'; a value set from outside them is shown at their end.
    row_ = std::clamp(source.row, 0, NFrequencyAreas::kMaximumRow);
    height_ = std::clamp(source.height, NFrequencyAreas::kMinimumHeight, NFrequencyAreas::kMaximumHeight);
}

void NAreasEditor::ShowProperties() {
    const bool bound = bound_ != nullptr;
    nameEdit_->SetText(name_);
    // Without an area the colour button shows its own colour and the bounds show nothing; the row and
    // the height keep values of their own (0 and 1).
    colorButton_->SetColor(bound ? NValueOrReference<NColor>::Bind(color_)
                                 : NValueOrReference<NColor>::Own());
    colorButton_->InvalidateInWindow();
    // The bounds are attached only while an area is bound, which is why these two trackers get
    // SetValue and the next two are merely refreshed.
    minTracker_->SetValue(bound ? &minimumValue_ : nullptr);
    maxTracker_->SetValue(bound ? &maximumValue_ : nullptr);
    rowTracker_->Actualise();
    heightTracker_->Actualise();
    properties_->SetEnabled(bound);
}

// ---- Writing the model.

Item* NAreasEditor::FindBoundArea() const noexcept {
    // Call with the areas lock held. The pointer may be stale, so it is only compared with the
    // list's items and is not followed until found among them. That is not enough: after a load, a
    // new area can lie at the old address. The record settles it, as an area there with another
    // name or range does not match and null is returned. The same happens when the bound area was
    // changed from outside.
    if (bound_ == nullptr)
        return nullptr;
    const NFrequencyAreas::Items& items = areas_.GetItems();
    for (int32_t i = 0; i < items.GetCount(); ++i)
        if (items[i] == bound_)
            return boundRecord_.Matches(*bound_) ? bound_ : nullptr;
    return nullptr;
}

void NAreasEditor::WriteProperty(Property property) {
    NControlWriteLock lock(*this);
    // The text is fetched from the control before the areas lock is taken; the other properties
    // are already in the copies, so the name stays empty for them.
    const NString name = property == Property::Name ? nameEdit_->GetText() : NString();
    bool written = false;
    {
        NSynchronizerLocker locker(areas_.GetLock());
        if (Item* area = FindBoundArea()) {
            switch (property) {
            case Property::Name:
                area->name = name;
                break;
            case Property::Color:
                area->color = color_;
                break;
            case Property::Minimum:
                area->minimum.Set(minimum_);
                break;
            case Property::Maximum:
                area->maximum.Set(maximum_);
                break;
            case Property::Row:
                area->row = row_;
                break;
            case Property::Height:
                area->height = height_;
                break;
            }
            // The record must follow each write. After renaming Bass to Sub, a record still saying
            // Bass would make the next colour change look like an edit of a foreign area, and it
            // would be dropped.
            boundRecord_ = AreaRecord::Of(*area);
            written = true;
        }
    }
    if (!written) {
        // The area went (a state or preset load): the properties follow the list again.
        Actualise();
        return;
    }
    if (property == Property::Name) {
        // The list shows the names, so it is refreshed for this property alone.
        name_ = name;
        list_->Actualise();
    }
    PostChange();
}

void NAreasEditor::WriteGlobal(Global global) {
    NControlWriteLock lock(*this);
    {
        NSynchronizerLocker locker(areas_.GetLock());
        switch (global) {
        case Global::RowHeight:
            // No lookup is needed as for an area: the globals are members of areas_ itself, which
            // the window refers to for its whole life.
            areas_.rowHeight = rowHeight_;
            break;
        case Global::Alpha:
            areas_.alpha = alpha_;
            break;
        case Global::MaximizeRows:
            areas_.maximizeRows = maximizeRows_ != 0;
            break;
        case Global::FromTop:
            areas_.fromTop = fromTop_ != 0;
            break;
        case Global::InvertRows:
            areas_.invertRows = invertRows_ != 0;
            break;
        }
    }
    PostChange();
}

void NAreasEditor::AddArea() {
    NControlWriteLock lock(*this);
    // Unbinds first, so that no area is bound while the item list grows.
    SelectArea(-1);
    int32_t index = -1;
    {
        NSynchronizerLocker locker(areas_.GetLock());
        areas_.AddItem();
        // The new area is taken from the end of the list: with two areas before, the count is now
        // 3 and the index 2. It is read under the same lock as the insertion, so no load can come
        // between.
        index = areas_.GetItems().GetCount() - 1;
    }
    // The list has to know the new row before it can be selected; the Actualise after that binds
    // the area to the properties.
    list_->Actualise();
    list_->SetSelected(index, false);
    Actualise();
    PostChange();
    nameEdit_->SetFocus();
    // Selects the whole name, whatever its length, so that typing replaces it.
    nameEdit_->SetSelection(0, std::numeric_limits<int32_t>::max());
}

void NAreasEditor::DeleteSelectedArea() {
    NControlWriteLock lock(*this);
    {
        // Held throughout, so that the area removed is the one selected even while a host thread waits to
        // load the areas; nothing refers to it once it goes.
        NSynchronizerLocker locker(areas_.GetLock());
        const int32_t index = list_->GetCurrentIndex();
        if (index < 0 || index >= areas_.GetItems().GetCount())
            return;
        // Clears bound_ before the area is removed, so no pointer to it is left. SelectArea takes
        // the areas lock again while it is held here, so that lock must allow nesting on one
        // thread.
        SelectArea(-1);
        areas_.RemoveItemAt(index);
    }
    // Binds whatever the list has as current after the removal, or disables the properties when it
    // has nothing.
    Actualise();
    PostChange();
}

// ---- Presets.

bool NAreasEditor::LoadPreset(NXMLItem& item, NObject*) {
    {
        NSynchronizerLocker locker(areas_.GetLock());
        NStoreContext context(NStoreContext::Direction::Load, item);
        // A load can replace the areas, so bound_ may be stale from here until Actualise binds
        // again. The lock is released before that, as Actualise takes the window lock first.
        areas_.Store(context);
    }
    Actualise();
    Repaint();
    PostChange();
    return true;
}

bool NAreasEditor::StoreNewPreset(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName) {
    // The name dialog is modal: a host may close the window meanwhile.
    const NControlWatch watch = Watch();
    // Short-circuiting matters: after a refused name or a destroyed window nothing of this object
    // is used. The areas lock is taken only afterwards, so other threads are not held up while the
    // dialog is open.
    if (!NPromptNewPresetName(item, presetCount, parent, keepName) || !watch.IsAlive())
        return false;
    NSynchronizerLocker locker(areas_.GetLock());
    NStoreContext context(NStoreContext::Direction::Store, item);
    areas_.Store(context);
    return true;
}

void NAreasEditor::RepaintAfterPreset() {
    Repaint();
}

bool NAreasEditor::ShowPresetMenu() {
    const NControlWatch self = Watch();
    const bool edit =
        NShowPresetMenu(presets_, *this, NTranslate("Shows a preset editor providing additional features."),
                        NTranslate("Closes this menu."));
    // The menu may also end with the window gone, so self is asked before this object is used
    // again.
    if (!edit || !self.IsAlive())
        return false;
    NRunModal(*this, NWindowOwner::Keep());
    return true;
}

// ---- Handlers.

void NAreasEditor::OnNameChange(NOnNotifyParams&) {
    WriteProperty(Property::Name);
}

void NAreasEditor::OnAdd(NOnItemParams<NCaptionButton*>&) {
    AddArea();
}

void NAreasEditor::OnDelete(NOnItemParams<NCaptionButton*>&) {
    DeleteSelectedArea();
}

void NAreasEditor::OnSelectionChange(NOnNotifyParams&) {
    // Reads everything anew, globals included, so what was changed from outside shows up as soon
    // as another area is selected.
    Actualise();
}

void NAreasEditor::OnItemsMoved(NOnNotifyParams&) {
    // The items are already in their new order. The binding survives the move because
    // FindBoundArea looks for the pointer and not for an index.
    PostChange();
}

void NAreasEditor::OnItemCheck(NOnItemParams<Item*>&) {
    PostChange();
}

void NAreasEditor::OnPropertyChange(NOnNotifyParams& params) {
    const NObject* sender = params.sender;
    // By now the control has put its new value into the bound copy; the sender only decides which
    // copy goes to the model. A sender that is none of these writes nothing.
    if (sender == colorButton_)
        WriteProperty(Property::Color);
    else if (sender == minTracker_)
        WriteProperty(Property::Minimum);
    else if (sender == maxTracker_)
        WriteProperty(Property::Maximum);
    else if (sender == rowTracker_)
        WriteProperty(Property::Row);
    else if (sender == heightTracker_)
        WriteProperty(Property::Height);
}

void NAreasEditor::OnGlobalChange(NOnNotifyParams& params) {
    const NObject* sender = params.sender;
    // Each control stands for one member, so a change of the opacity leaves a row height that was
    // set from outside in the meantime untouched.
    if (sender == rowHeightTracker_)
        WriteGlobal(Global::RowHeight);
    else if (sender == opacityTracker_)
        WriteGlobal(Global::Alpha);
    else if (sender == maximizeRowsBox_)
        WriteGlobal(Global::MaximizeRows);
    else if (sender == fromTopBox_)
        WriteGlobal(Global::FromTop);
    else if (sender == invertRowsBox_)
        WriteGlobal(Global::InvertRows);
}

void NAreasEditor::OnModelChange(NOnNotifyParams&) {
    // A change from outside may have removed or replaced the bound area, so the whole window is
    // read again and the area bound anew.
    Actualise();
}
