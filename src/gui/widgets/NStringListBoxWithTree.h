#pragma once

#include "foundation/containers/NHashTable.h"
#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/widgets/NItemFlags.h"
#include "gui/widgets/NListBoxT.h"
#include "gui/widgets/NStatic.h"

#include <cstdint>
#include <utility>
#include <vector>

class NSplitter;
class NStringList;
class NTreeControl;
struct NTreeControlItem;

/// A chooser of many named entries sorted into groups: a tree of the groups ("tree", its root captioned
/// as the owner asks) beside the list of the selected group's entries ("list"), both in a splitter of two
/// columns ("splitter"). While no entry lies below the root, the tree has nothing to offer and the control
/// shows one plain list of every entry instead ("listsingle").
///
/// The user picks a group in the tree (click, keys, wheel) and an entry in the list; the owner reads the
/// chosen entry (`GetChosenId`), typically once the chooser's window closed. Group paths are matched
/// without regard to case; entries are listed in the order they were added, also where two in a group
/// share a text.
///
/// Entries and groups are only ever added and live as long as the control. The rows of both lists are the
/// control's own (`GetShownItems`), lent to the list boxes and made anew for the selected group on every
/// `Actualise`, so a row pointer or index lasts only until the next group change; item events of rows
/// that are gone are dropped on delivery.
///
/// Events: none of its own; the tree's and list boxes' events are theirs (`GetTree`, `GetList`,
/// `GetSingleList`). A group selected by the user rebuilds the list. State: that of the children. Help: a
/// group (`helpGroup`).
///
/// GUI thread only; every operation takes the window lock.
class NStringListBoxWithTree : public NPanel {
public:
    /// One row of the lists: the entry's text, and the entry it stands for.
    struct EntryItem {
        EntryItem(NString text, int32_t entry) : text(std::move(text)), entry(entry) {}

        NString GetText() const { return text; }
        /// A new text content (format 24) of the text.
        NContentRef GetContent(NListBoxCore& list, uint8_t state) const;

        uint8_t flags = NItemFlags::kDefault;
        NString text;
        /// The entry's position in the order of adding.
        int32_t entry;
    };
    using ItemList = NList<EntryItem, NOwnership::Owned>;
    using ListBox = NListBoxT<ItemList>;

    /// The splitter with the tree and "list", and "listsingle"; the tree's root shows `rootCaption`.
    NStringListBoxWithTree(NControl* parent, NString id, const NString& rootCaption);
    /// The children go first: the list boxes borrow the rows and the groups belong to the tree.
    ~NStringListBoxWithTree() override;

    /// Chooses the layout and rebuilds the rows (`Actualise`), then the base.
    void OnPlacementChanged() override;
    /// Shows the splitter while some group exists, else the single list, and makes it the linked control;
    /// actualises the tree; rebuilds the rows from the entries of the tree's selected group (the root while
    /// none is selected); actualises both list boxes.
    void Actualise() override;

    /// Adds an entry: the last text of `path` is its text, the texts before it name its groups from the
    /// top down (none: the root). Missing groups are made once, open and with a check box, each the last
    /// child of its parent. An empty path adds nothing. The caller actualises afterwards. (write)
    void AddItem(const NStringList& path, int32_t id);
    /// Selects the first entry with `id`: its group in the tree and its row in both lists, posting
    /// nothing. Throws `NException` "Unknown item to set." and changes nothing when no entry has it.
    /// (write)
    void SetSelectedId(int32_t id);
    /// The id of the current row of the list on show; false, and `id` untouched, when it has none. (read)
    bool GetChosenId(int32_t& id) const;

    /// Whether some entry lies below the root, so that the tree is shown. (read)
    bool HasGroups() const;
    int32_t GetEntryCount() const noexcept { return static_cast<int32_t>(entries_.size()); }
    /// The group of an entry (its position in the order of adding): the tree's root for entries without
    /// one; null for a position outside the entries.
    NTreeControlItem* GetEntryGroup(int32_t entry) const noexcept {
        return entry >= 0 && entry < GetEntryCount() ? entries_[static_cast<size_t>(entry)].group : nullptr;
    }
    /// The group of a path of group names (none: the root); null when there is no such group. (read)
    NTreeControlItem* FindGroup(const NStringList& names) const;

    NSplitter& GetSplitter() const noexcept { return *splitter_; }
    NTreeControl& GetTree() const noexcept { return *tree_; }
    ListBox& GetList() const noexcept { return *list_; }
    ListBox& GetSingleList() const noexcept { return *singleList_; }
    /// The list box that the layout shows now: the single list while there are no groups, else "list".
    ListBox& GetShownList() const;
    const ItemList& GetShownItems() const noexcept { return shownItems_; }

private:
    struct Entry {
        /// The tree's root for an entry without group.
        NTreeControlItem* group;
        NString text;
        int32_t id;
    };

    /// The group of `names`, made with its missing ancestors.
    NTreeControlItem* MakeGroup(const NStringList& names);
    void ChooseLayout();
    void RebuildShownItems();
    /// Makes the row of `entry` current in a list box, posting nothing.
    void SelectEntryIn(ListBox& list, int32_t entry);
    void OnTreeSelectionChange(NOnNotifyParams& params);

    /// Children, deleted with the control.
    NSplitter* splitter_ = nullptr;
    NTreeControl* tree_ = nullptr;
    ListBox* list_ = nullptr;
    ListBox* singleList_ = nullptr;
    /// The rows of the selected group, lent to both list boxes.
    ItemList shownItems_;
    std::vector<Entry> entries_;
    /// Joined group path (`kPathSeparator`) -> the group's tree item.
    NStringMap<NTreeControlItem*> groups_;
};

/// The chooser in a top-level window of its own with an OK/Cancel bar ("okbutton", the default button,
/// and "cancelbutton"): OK, Return or a double click on a row of the list on show closes it with
/// `kModalAccepted`; Cancel, Escape or the close button with `kModalCancelled`. The owner fills it with
/// `AddItem`, shows it (`ShowModal`) and reads `GetChosenId` after an accepted close. It keeps the
/// window position and size in its state, not the state of its children.
class NStringListBoxWithTreeWindow : public NStringListBoxWithTree {
public:
    /// A window of 1 x 1 at (0, 0) in the task bar, titled `title`, without owner; it takes its size when
    /// it is first shown.
    NStringListBoxWithTreeWindow(NString id, const NString& title, const NString& rootCaption);
    ~NStringListBoxWithTreeWindow() override;

    /// A double click in either list: closes with `kModalAccepted` when the list on show has a current
    /// row.
    void OnListDoubleClick(NOnClickParams& params);
};
