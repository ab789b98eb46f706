/*
 * Sorts named entries into a tree of groups and lists the entries of the group selected there, or
 * shows one plain list while the root has no groups. `AddItem` only records the entry and links
 * missing groups; `Actualise` then picks the layout, lets the tree settle its selection, and
 * refills the rows that both list boxes borrow. A row carries its entry's position, which is how a
 * picked row leads back to the owner's id. A change of the tree's selection runs the same
 * `Actualise`, and the window class adds OK/Cancel and double-click closing.
 */
#include "gui/widgets/NStringListBoxWithTree.h"

#include "foundation/NException.h"
#include "foundation/containers/NStringList.h"
#include "gui/controls/NControlGuards.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NSplitter.h"
#include "gui/widgets/NTreeControl.h"

#include <memory>
#include <utility>

namespace {

/// Joins the group names of a path into its key: the unit separator, a control character that names do not
/// carry, so that a name with a '#' or a '/' in it ("Band #1") cannot meet a deeper path.
constexpr char16_t kPathSeparator = u'\x1F';

constexpr NSize kTreeMinimalSize{200, 200};
constexpr NSize kListMinimalSize{200, 200};
constexpr NSize kSingleListMinimalSize{300, 200};

/// A group's tree item: enabled, open, with a check box.
constexpr uint8_t kGroupFlags = NItemFlags::kDefault | NItemFlags::kOpen;

// Joins the first `count` names, so one path yields the key of each of its ancestors as well: for
// {"Bass", "Sub"} a count of 1 gives "Bass", and 2 gives "Bass", the separator, "Sub". Letter case
// is left as it is; matching without regard to it is up to the map.
NString KeyOf(const NStringList& names, int32_t count) {
    NString key;
    for (int32_t n = 0; n < count; ++n) {
        if (n > 0)
            key.AppendRepeated(kPathSeparator, 1);
        key += names[n];
    }
    return key;
}

} // namespace

NContentRef NStringListBoxWithTree::EntryItem::GetContent(NListBoxCore&, uint8_t) const {
    return NMakeTextContent(text);
}

NStringListBoxWithTree::NStringListBoxWithTree(NControl* parent, NString id, const NString& rootCaption)
    : NPanel(parent, std::move(id), false) {
    EditState().helpGroup = true;
    EditState().tabStop = false;

    splitter_ = &AddChild<NSplitter>("splitter", false);
    splitter_->SetGridSize(2, 1);
    SetLinkedControl(splitter_);

    tree_ = &splitter_->AddChild<NTreeControl>("tree");
    // The root must exist before the first `AddItem`, since `MakeGroup` starts from it and entries
    // without a group point at it.
    tree_->CreateEmptyRoot()->content = NMakeTextContent(rootCaption);
    tree_->SetOption(NTreeControl::kShowRoot, true);
    tree_->SetMinimalClientSize(kTreeMinimalSize.width, kTreeMinimalSize.height);
    tree_->OnSelectionChange.AddHandler(this, &NStringListBoxWithTree::OnTreeSelectionChange);

    list_ = &splitter_->AddChild<ListBox>("list");
    // Both list boxes borrow the same rows, so one rebuild serves whichever is on show.
    list_->LendItemList(&shownItems_);
    list_->SetMinimalClientSize(kListMinimalSize.width, kListMinimalSize.height);
    singleList_ = &AddChild<ListBox>("listsingle");
    singleList_->LendItemList(&shownItems_);
    singleList_->SetMinimalClientSize(kSingleListMinimalSize.width, kSingleListMinimalSize.height);
    singleList_->SetVisible(false);

    splitter_->SetCellControl(0, 0, tree_);
    splitter_->SetCellControl(1, 0, list_);
}

NStringListBoxWithTree::~NStringListBoxWithTree() {
    // Members are destroyed only after this body, so `shownItems_` still exists while the list
    // boxes that borrow it go.
    DeleteChildren();
}

void NStringListBoxWithTree::OnPlacementChanged() {
    // The layout is chosen before the base runs, so that it finds the right linked control.
    Actualise();
    NPanel::OnPlacementChanged();
}

void NStringListBoxWithTree::Actualise() {
    ChooseLayout();
    // The tree counts its rows and, while it has none selected yet, selects its root.
    tree_->Actualise();
    // Needs the tree's selection from the step above, and must come before the list boxes, which
    // take up the new rows.
    RebuildShownItems();
    list_->Actualise();
    singleList_->Actualise();
}

void NStringListBoxWithTree::ChooseLayout() {
    const bool grouped = HasGroups();
    splitter_->SetVisible(grouped);
    singleList_->SetVisible(!grouped);
    SetLinkedControl(grouped ? static_cast<NControl*>(splitter_) : singleList_);
}

// Takes only entries that sit directly in the selected group, not those of its subgroups. A row
// index is therefore not an entry position: if entries 1 and 3 of four belong to the group, row 1
// stands for entry 3.
void NStringListBoxWithTree::RebuildShownItems() {
    NControlWriteLock lock(*this);
    // A tree that was never laid out (the single-list form) has not selected its root yet.
    const NTreeControlItem* selected = tree_->GetSelectedItem();
    if (selected == nullptr)
        selected = tree_->GetRoot();
    shownItems_.Clear();
    for (size_t n = 0; n < entries_.size(); ++n) {
        if (entries_[n].group == selected)
            shownItems_.Add(std::make_unique<EntryItem>(entries_[n].text, static_cast<int32_t>(n)));
    }
}

bool NStringListBoxWithTree::HasGroups() const {
    NControlReadLock lock(*this);
    const NTreeControlItem* root = tree_->GetRoot();
    return root != nullptr && !root->children.IsEmpty();
}

// For {"Bass", "Sub", "Deep"} the entry's text is "Deep" and its groups are "Bass" and "Sub".
// Duplicates are not looked for: the same path added twice gives two entries in one group.
void NStringListBoxWithTree::AddItem(const NStringList& path, int32_t id) {
    if (path.IsEmpty())
        return;
    NControlWriteLock lock(*this);
    NStringList names = path;
    const NString text = names[names.GetCount() - 1];
    names.Truncate(names.GetCount() - 1);
    NTreeControlItem* group = MakeGroup(names);
    entries_.push_back(Entry{group, text, id});
}

NTreeControlItem* NStringListBoxWithTree::FindGroup(const NStringList& names) const {
    NControlReadLock lock(*this);
    if (names.IsEmpty())
        return tree_->GetRoot();
    const auto* found = groups_.Find(KeyOf(names, names.GetCount()));
    return found != nullptr ? found->value : nullptr;
}

// Walks down from the root, entering groups that exist and making the rest. With "A" known, {"A",
// "B", "C"} finds "A" at depth 1, then makes "B" under it and "C" under "B". A group keeps the
// caption it was first made with.
NTreeControlItem* NStringListBoxWithTree::MakeGroup(const NStringList& names) {
    NTreeControlItem* group = tree_->GetRoot();
    if (names.IsEmpty())
        return group;
    if (const auto* found = groups_.Find(KeyOf(names, names.GetCount())))
        return found->value;
    for (int32_t depth = 1; depth <= names.GetCount(); ++depth) {
        NString key = KeyOf(names, depth);
        if (const auto* found = groups_.Find(key)) {
            group = found->value;
            continue;
        }
        // Linked without actualising the tree for each group: the caller's `Actualise` counts the rows once.
        NTreeControlItem* made = NTreeControl::Traits::InsertChild(
            *group, -1, std::make_unique<NTreeControlItem>(names[depth - 1], kGroupFlags));
        // The map stores a plain pointer; the item itself belongs to its parent in the tree.
        groups_.Insert({std::move(key), made});
        group = made;
    }
    return group;
}

void NStringListBoxWithTree::SetSelectedId(int32_t id) {
    int32_t entry = -1;
    {
        NControlReadLock lock(*this);
        for (size_t n = 0; n < entries_.size() && entry < 0; ++n) {
            if (entries_[n].id == id)
                entry = static_cast<int32_t>(n);
        }
    }
    // Checked before anything is touched, so that an unknown id leaves the selection as it was.
    if (entry < 0)
        throw NException("Unknown item to set.");
    NControlWriteLock lock(*this);
    // The selection is set without notifying, so the rows are rebuilt by the explicit call below;
    // only then does the entry have a row to select.
    tree_->SetSelectedItem(entries_[static_cast<size_t>(entry)].group, false);
    Actualise();
    SelectEntryIn(*list_, entry);
    SelectEntryIn(*singleList_, entry);
}

// Turns an entry position into a row index. An entry that is not among the shown rows leaves the
// list's selection alone.
void NStringListBoxWithTree::SelectEntryIn(ListBox& list, int32_t entry) {
    for (int32_t index = 0; index < shownItems_.GetCount(); ++index) {
        if (shownItems_[index]->entry == entry) {
            list.SetSelected(index, false);
            return;
        }
    }
}

NStringListBoxWithTree::ListBox& NStringListBoxWithTree::GetShownList() const {
    return HasGroups() ? *list_ : *singleList_;
}

// Goes from the current row to its entry and from there to the id, because the row index alone
// counts only the shown group.
bool NStringListBoxWithTree::GetChosenId(int32_t& id) const {
    NControlReadLock lock(*this);
    const ListBox& list = GetShownList();
    const int32_t index = list.GetCurrentIndex();
    if (!list.IsValidIndex(index))
        return false;
    id = entries_[static_cast<size_t>(list.GetItem(index)->entry)].id;
    return true;
}

void NStringListBoxWithTree::OnTreeSelectionChange(NOnNotifyParams&) {
    Actualise();
}

NStringListBoxWithTreeWindow::NStringListBoxWithTreeWindow(NString id, const NString& title,
                                                           const NString& rootCaption)
    : NStringListBoxWithTree(nullptr, std::move(id), rootCaption) {
    CreateTopLevelWindow(nullptr, title, true, {0, 0}, {1, 1});
    SetControlType(NControlType::Window);
    // A chooser is resized, never maximised: its caption is a plain window's without the Maximize button.
    SetCaptionFlags(GetCaptionFlags() & ~kCaptionMaximize);
    EditState().saveSubcontrolState = false;
    // Either list can be the one on show, depending on the groups added later, so both get the
    // handler.
    GetList().doubleClickEvent.AddHandler(this, &NStringListBoxWithTreeWindow::OnListDoubleClick);
    GetSingleList().doubleClickEvent.AddHandler(this, &NStringListBoxWithTreeWindow::OnListDoubleClick);
    NMakeOkCancelButtonBar(*this, true);
}

NStringListBoxWithTreeWindow::~NStringListBoxWithTreeWindow() = default;

void NStringListBoxWithTreeWindow::OnListDoubleClick(NOnClickParams&) {
    int32_t id = 0;
    // A double click while no row is current leaves the window open.
    if (GetChosenId(id))
        CloseWindow(kModalAccepted);
}
