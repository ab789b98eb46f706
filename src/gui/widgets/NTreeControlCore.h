#pragma once

#include "foundation/NRect.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/widgets/NItemFlags.h"

#include <cstdint>

class NDrawer;
class NScrollBar;
class NXMLItem;
struct NSystemEvent;

/// An item of a tree as the non-template core sees it: an opaque address that `NTreeControlT` turns back
/// into its item type. Never dereferenced by the core.
struct NTreeNode;

/// The non-template core of every tree view: a control that shows a tree of items one row per shown item,
/// indented by depth, with connector lines, a cross on items that may have children, optional check
/// boxes, one selected item and a vertical scroll bar ("VScrollBar", a child on the right). The root is
/// the top row (show root on) or hidden, its children then forming the top level whether it is open or not.
///
/// The user clicks a row to select it, a cross to open or close the item, a check box to check or uncheck
/// it; a double click on a row also opens or closes it. The wheel scrolls through the shown scroll bar,
/// else it moves the selection one row per event. Up and Down move the selection, Page Up and Page Down by
/// a page, Home and End to the first and last row; Enter opens or closes the selected item, Space checks
/// it (item checks on and the item shows a check box) or else opens or closes it. Left and Right are left
/// to the control base (focus moves). Over a check box or a cross the cursor is "link".
///
/// Geometry, in own coordinates: R is the client rectangle (what the scroll bar's layout leaves). H, the
/// row height, is the style's current "defaulttreeitemheight" (final pixels) while no item height was
/// set, else the set item height in style units through the style's vertical scaling, at least 1; row r
/// lies from R.top + r H to R.top + r H + H - 1. An item at depth d has its content from x = R.left +
/// margin + (d + s) indent and its cross column from c = x - indent (s is 1 with show root, else 0). The
/// margin, indent, line offset, line gap, cross size, check box size (by default "treeitemcheckboxsize",
/// which the style keeps as written) and check gap are style units, scaled once where they are used: the
/// sides of the cross and the check box by the style's vertical factor, the rest by its horizontal one.
///
/// The core reaches items only through the item-walk operations below, which `NTreeControlT` adapts to an
/// item type through its traits, so that item types fill their children on first use (directories), drop
/// them on closing, or keep them (preset folders, plain items) without touching the core.
///
/// Events, all posted with the tree as sender: `OnSelectionChange` (the selection moved, by the user or by
/// a change that moves it, such as closing an ancestor of it), `OnScroll` (the first visible row was set),
/// and the template's typed `OnItemCheck` and `OnItemOpen` (with the item; dropped at delivery when the
/// item has left the tree).
///
/// Description attributes: "showroot", "itemchecks" (any non-zero value is on), "itemheight",
/// "minvisiblerows" (held to 0 .. 32767). State: sub-elements "selected" and "firstvisible" hold paths of
/// "item" elements {"id" name} from below the root; the state element itself and nested "item" elements
/// {"id", "check", "open"} hold the open and check states. Names match without regard to case, the first
/// of equal names wins, and unknown names are skipped.
///
/// GUI thread only; every operation takes the window lock, shared to read and exclusive to change.
class NTreeControlCore : public NControl {
public:
    /// Option bits, kept in the control's class flags.
    enum Option : uint16_t {
        /// Check boxes are shown and handled.
        kItemChecks = 0x01,
        /// The root is a row of its own.
        kShowRoot = 0x02,
        /// The tree deletes its root when it is replaced or when the tree is destroyed.
        kOwnsRoot = 0x04,
    };

    /// Style units; the margin keeps the crosses of the first column clear of the rows' and the field's edge.
    static constexpr int32_t kDefaultMargin = 4;
    static constexpr int32_t kDefaultIndent = 14;
    static constexpr int32_t kDefaultLineOffset = 5;
    static constexpr int32_t kDefaultLineGap = 4;
    static constexpr int32_t kDefaultCrossSize = 9;
    static constexpr int32_t kDefaultCheckGap = 4;
    static constexpr int32_t kDefaultMinimalVisibleRows = 2;
    /// What description numbers are held to.
    static constexpr int32_t kMaximalDescriptionNumber = 32767;
    /// The stored item height until one is set: rows follow the style's metric.
    static constexpr int32_t kStyleItemHeight = -1;

    // ---- Control operations.

    /// The control's attributes, then the tree's (class comment).
    void LoadFromXml(const NXMLItem& element) override;
    /// Width 0, height H x minimal visible rows.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    /// 3: grows both ways.
    uint8_t GetPlasticDirections() override;
    /// The base, then `UpdateRows`.
    void OnPlacementChanged() override;
    /// The rows that meet the clip, each clipped to its own row. Nothing without a root.
    void Paint(NDrawer& drawer) override;
    /// `UpdateRows`, then repaints.
    void Actualise() override;
    /// The control's help, then the tree's usage lines.
    void GetHelpText(NXMLItem& item) override;
    bool HasItemHints() override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

    /// Paints one row: background, lines and cross, content, check box, all through the style. `left` ..
    /// `bottom` is the row less 2 pixels at each side; `area` is R.
    virtual void PaintItem(NDrawer& drawer, int32_t left, int32_t top, int32_t right, int32_t bottom,
                           const NRect& area, NTreeNode* item);
    /// Writes one item's check and open state and its children's into `element`; true when anything was
    /// written.
    virtual bool SaveItemState(NTreeNode* item, NXMLItem& element);
    /// Reads one item's check and open state and its children's from `element`.
    virtual void LoadItemState(NTreeNode* item, const NXMLItem& element);

    // ---- Options and geometry values.

    bool HasOption(Option option) const noexcept { return (GetClassFlags() & option) != 0; }
    /// Sets or clears an option and actualises while the window is shown.
    void SetOption(Option option, bool on);
    /// In style units; at most 32767, and the row height is at least 1 whatever is stored.
    void SetItemHeight(int32_t height);
    /// `kStyleItemHeight` while none was set.
    int32_t GetStoredItemHeight() const noexcept { return itemHeight_; }
    /// H: the scaled row height in pixels, at least 1.
    int32_t GetRowHeight() const;
    void SetMinimalVisibleRows(int32_t rows);
    int32_t GetMinimalVisibleRows() const noexcept { return minimalVisibleRows_; }
    /// Side of the check box in style units (at least 0).
    void SetCheckBoxSize(int32_t size);
    int32_t GetCheckBoxSize() const noexcept { return checkBoxSize_; }
    int32_t GetMargin() const noexcept { return margin_; }
    int32_t GetIndent() const noexcept { return indent_; }
    int32_t GetLineOffset() const noexcept { return lineOffset_; }
    int32_t GetLineGap() const noexcept { return lineGap_; }
    int32_t GetCrossSize() const noexcept { return crossSize_; }
    int32_t GetCheckGap() const noexcept { return checkGap_; }

    // ---- Rows and scrolling state.

    int32_t GetRowsPerPageStored() const noexcept { return rowsPerPage_; }
    int32_t GetRowCount() const noexcept { return rowCount_; }
    int32_t GetFirstVisibleIndex() const noexcept { return firstVisibleIndex_; }
    int32_t GetRowsShown() const noexcept { return rowsShown_; }
    NScrollBar& GetScrollBar() const noexcept { return *scrollBar_; }

    // ---- Walking, on opaque items (`NTreeControlT` offers the same typed).

    NTreeNode* GetRootNode() const noexcept { return root_; }
    NTreeNode* GetSelectedNode() const noexcept { return selected_; }
    /// None without a root; the root with show root on, else the root's first child.
    NTreeNode* GetFirstItem();
    /// The item in the top row; taken from `GetFirstItem` when none is stored.
    NTreeNode* GetFirstVisibleItem();
    /// The next and previous rows in display order (the pre-order walk of the open part); none at the ends
    /// and before a hidden root's first child.
    NTreeNode* GetNextVisibleItem(NTreeNode* item);
    NTreeNode* GetPreviousVisibleItem(NTreeNode* item);
    /// The last row; none without rows.
    NTreeNode* GetLastVisibleItem();
    /// The row index counted from the first item, -1 when the item is not a row.
    int32_t GetItemIndex(NTreeNode* item);
    /// The row at an index, none outside the rows.
    NTreeNode* GetItemAtIndex(int32_t index);
    /// The row counted from the top row, looking at rows per page + 1 rows; -1 beyond them.
    int32_t GetRowOfItem(NTreeNode* item);
    /// Whether the item lies in this tree (a walk through the children read so far; no item is reached
    /// through the address).
    bool ContainsItem(const NTreeNode* item);
    /// Whether `item` is `ancestor` or lies below it.
    bool IsInBranch(NTreeNode* item, NTreeNode* ancestor);

    // ---- Geometry (own coordinates).

    /// Whole rows that fit R; 0 when R is empty.
    int32_t GetRowsPerPage() const;
    /// The full row of a shown item in `rectangle` and its row, or -1 with the rectangle untouched.
    int32_t GetItemRectangle(NTreeNode* item, NRect& rectangle);
    /// The row under a y; none above R or below the rows.
    NTreeNode* GetItemAtY(int32_t y);
    /// The check box square of an item in the row whose top is R.top + `rowOffset`.
    NRect GetCheckBoxRectangle(NTreeNode* item, int32_t rowOffset);
    /// The item whose check box holds the point (item checks on, the item shows one); none elsewhere.
    NTreeNode* GetCheckBoxItemAt(NPoint point);
    /// The item that may have children whose cross column holds the point; none elsewhere.
    NTreeNode* GetCrossItemAt(NPoint point);

    // ---- Changes.

    /// Recounts the rows, fills the page from above when rows below the top one leave it part empty,
    /// shows the selection on the first placement or when it was defaulted to the first item, and sets the
    /// scroll bar. Nothing while R has no height.
    void UpdateRows();
    /// Makes a row other than a hidden root the top row, opening its ancestors, and posts `OnScroll`.
    void SetFirstVisibleItem(NTreeNode* item);
    /// Scrolls the least so that the item is on the page: above it, it becomes the top row (its branch
    /// opened); below it, the bottom row.
    void MakeItemVisible(NTreeNode* item);
    /// Selects an item (none allowed) without scrolling and, with `notify`, posts `OnSelectionChange`.
    void SetSelectedItem(NTreeNode* item, bool notify);
    void InvalidateItem(NTreeNode* item);
    /// Moves the selection a page up or down, shows it and posts `OnSelectionChange` (also at the end).
    void SelectPageUp();
    void SelectPageDown();
    /// Opens or closes an item that may have children. Closing moves a selection from below it to it
    /// (posting `OnSelectionChange`) and forgets a top row below it; opening shows as much of the branch
    /// as fits with the item kept on the page. Posts `OnItemOpen`.
    void ToggleItemOpen(NTreeNode* item);
    /// Opens (or closes) every ancestor of the item, never the item itself.
    void SetItemsExpanded(NTreeNode* item, bool open);
    /// An enabled item: unchecked becomes checked, any other state unchecked; posts `OnItemCheck`.
    void ToggleItemCheck(NTreeNode* item);
    /// The check box or cross under a point toggled; false when there was none.
    bool ToggleCheckAt(NPoint point);
    bool ToggleOpenAt(NPoint point);
    /// Clears the open and check states of an item and of what lies below it (an item that drops its
    /// children on closing drops them instead).
    void ResetItemStates(NTreeNode* item);
    /// Takes an item of this tree and its branch out and deletes it: a selection inside the branch moves
    /// to the item in front of it (with `notify` posting `OnSelectionChange`), a top row inside it is
    /// forgotten. The root empties the tree. An item that is not in its parent's children, or not in this
    /// tree, changes nothing: false.
    bool RemoveNode(NTreeNode* item, bool notify);
    /// The scroll bar's change handler: the row at its position becomes the top row.
    void OnScrollBarChange(NOnNotifyParams& params);

    // ---- Saved state.

    /// Appends the element `key` holding the item's path of names from below the root; true when a name
    /// was written. Nothing for no item.
    bool WriteItemPath(NTreeNode* item, NXMLItem& element, const NString& key);
    /// The deepest item that the path in sub-element `key` reaches: the root for an empty or unknown path;
    /// none without a root.
    NTreeNode* ReadItemPath(const NXMLItem& element, const NString& key);
    /// "check" = "1" with item checks on and a check state other than 0; true when written.
    bool SaveCheckState(NTreeNode* item, NXMLItem& element);
    /// The index of the first child whose name equals `name` without regard to case; -1 for an empty name
    /// or none.
    int32_t FindChildByName(NTreeNode* item, const NString& name);

    NNotifyEvent OnSelectionChange;
    NNotifyEvent OnScroll;

protected:
    /// Type "treecontrol", the scroll bar and its layout, the default size; show root and owns root on.
    NTreeControlCore(NControl* parent, NString id);
    ~NTreeControlCore() override;

    // ---- Item walk: what the template adapts. Items are never null here.

    virtual NTreeNode* ParentOf(NTreeNode* item) const = 0;
    virtual NTreeNode* NextSiblingOf(NTreeNode* item) const = 0;
    virtual NTreeNode* PreviousSiblingOf(NTreeNode* item) const = 0;
    virtual int32_t DepthOf(NTreeNode* item) const = 0;
    /// The children, read first by an item type that fills them on first use.
    virtual int32_t CountChildren(NTreeNode* item) = 0;
    /// 0 <= index < `CountChildren`.
    virtual NTreeNode* ChildAt(NTreeNode* item, int32_t index) = 0;
    /// Whether the children were read (always for item types that do not fill on first use).
    virtual bool AreChildrenFilled(NTreeNode* item) const = 0;
    /// Whether the item shows a cross; it may still turn out to have no children.
    virtual bool MayHaveChildren(NTreeNode* item) = 0;
    virtual uint8_t ReadFlags(NTreeNode* item) const = 0;
    virtual void WriteFlags(NTreeNode* item, uint8_t flags) = 0;
    /// The item's id in saved state.
    virtual NString NameOf(NTreeNode* item) const = 0;
    /// A new reference to what the row shows; `state` is the item's flags as painted.
    virtual NContentRef ContentOf(NTreeNode* item, uint8_t state) = 0;
    /// Whether closing an item deletes its children (read again on the next opening).
    virtual bool DropsChildrenOnClose() const noexcept = 0;
    /// Deletes the children of an item that drops them on closing.
    virtual void DropChildren(NTreeNode* item) = 0;
    /// Unlinks a child from its siblings and its parent's children and deletes it with its branch.
    virtual void DeleteChild(NTreeNode* parent, int32_t index) = 0;
    /// Deletes a root with every item.
    virtual void DeleteRoot(NTreeNode* root) = 0;
    /// Posts the typed item events, which drop themselves at delivery for items that left the tree.
    virtual void PostItemCheck(NTreeNode* item) = 0;
    virtual void PostItemOpen(NTreeNode* item) = 0;

    /// Installs a root: an owned old one is deleted, the selection and the top row forgotten; actualises
    /// while the window is shown. Nothing for the current root.
    void SetRootNode(NTreeNode* root);
    /// The root, forgotten without deleting it (the template's destructor deletes an owned one).
    NTreeNode* ReleaseRootNode() noexcept;

private:
    bool IsHiddenRoot(NTreeNode* item) const noexcept { return item == root_ && !HasOption(kShowRoot); }
    bool IsOpenRow(NTreeNode* item) const;
    NTreeNode* LastShownDescendant(NTreeNode* item);
    /// The item in front of one about to be removed: the previous sibling's last read descendant, else
    /// the parent; a hidden root gives the next sibling instead.
    NTreeNode* ItemInFront(NTreeNode* item);
    /// Counts every row and finds the top row's index and the rows shown below it.
    int32_t CountRows();
    bool FillPage();
    /// The selection set and shown, with `OnSelectionChange`; nothing for none.
    void SelectAndShow(NTreeNode* item);
    bool ProcessPress(const NSystemEvent& event);
    bool ProcessKeyDown(uint32_t key);
    int32_t ContentLeft(NTreeNode* item) const;
    /// A size in style units as pixels, through the style's horizontal or vertical scaling.
    int32_t PixelsX(int32_t size) const;
    int32_t PixelsY(int32_t size) const;
    void PostSelectionChange();

    NTreeNode* root_ = nullptr;
    NTreeNode* selected_ = nullptr;
    NTreeNode* firstVisible_ = nullptr;
    int32_t rowsPerPage_ = 1;
    int32_t rowCount_ = 1;
    int32_t firstVisibleIndex_ = 0;
    int32_t rowsShown_ = 0;
    bool drawLines_ = true;
    int32_t itemHeight_ = kStyleItemHeight;
    int32_t margin_ = kDefaultMargin;
    int32_t indent_ = kDefaultIndent;
    int32_t lineOffset_ = kDefaultLineOffset;
    int32_t lineGap_ = kDefaultLineGap;
    int32_t crossSize_ = kDefaultCrossSize;
    int32_t checkBoxSize_ = 0;
    int32_t checkGap_ = kDefaultCheckGap;
    int32_t minimalVisibleRows_ = kDefaultMinimalVisibleRows;
    /// A child, deleted with the control.
    NScrollBar* scrollBar_ = nullptr;
};
