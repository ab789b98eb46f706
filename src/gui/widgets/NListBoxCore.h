#pragma once

#include "foundation/NRect.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/threads/NERWLock.h"
#include "foundation/threads/NSynchronizationObject.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/widgets/NItemFlags.h"

#include <cstdint>
#include <functional>

class NDrawer;
class NLock;
class NScrollBar;
class NXMLItem;
struct NSystemEvent;

/// How a list box measures an item in measured mode (item height 0).
enum class NListItemHeight : uint8_t {
    /// The item's content laid out in the row's width.
    Content,
    /// The item's own measure (menu items).
    Own,
    /// The style's "defaultlistboxitemheight" for every item; nothing is measured.
    StyleMetric,
};

/// Whose data the items' check states are: the list's (saved and restored with the window state), or a
/// model's that the list only shows (MIDI controllers, frequency areas), which a window state never
/// touches.
enum class NListCheckOwner : uint8_t { List, Model };

/// What a list keeps in a window state: its current item's text and the items' marks and checks, or
/// nothing beyond the control's own (a restore then only clears the marks).
enum class NListWindowState : uint8_t { Items, None };

/// The non-template core of every list box: a control that shows items in rows, in one or more columns,
/// with one current item, optional multiple selection, an optional check box per item, optional
/// reordering by dragging and a vertical scroll bar ("VScrollBar", a child on the right).
///
/// The user clicks an item to make it current; with multiple selection a plain click reduces the marks to
/// that item, Ctrl+click toggles one mark, Shift+click marks the range from the anchor (on top of the
/// existing marks with Ctrl), Ctrl+A marks all and Enter toggles the current item's mark. A click on an
/// item's check box, Enter or Space toggles its check (all marked items with it when it is marked). With
/// items movable, dragging moves the current item, or every marked item packed at the ends, and scrolls
/// the list while the pointer moves past its edges. The wheel scrolls through the shown scroll bar, else
/// it moves the current item; Up, Down, Page Up, Page Down, Home, End and, with several columns, Left and
/// Right move the current item. Over a check box the cursor is "link" (enabled item) or "no".
///
/// Two modes: uniform (item height not 0: every row that height, items fill rows of column-count items)
/// and measured (item height 0: each item measured, items fill the first column from the top, then the
/// next; the last column shows the item cut at its bottom, and a list scrolled to its end fills the view
/// backwards). Every divisor (column width, column count, row height, measured heights) is at least 1;
/// numbers from GUI descriptions are held to 0 .. 32767.
///
/// Geometry is in own coordinates; the area of the items is the client rectangle (what the layouts leave
/// beside the scroll bar). While no item height was set, every row is the style's current
/// "defaultlistboxitemheight", which is final pixels. A height that code or a GUI description sets is in
/// pixels before the style's vertical scaling, unless the option `kHeightUnscaled` is on. The check box
/// side ("listboxitemcheckboxsize", which the style keeps as written) and the check box margin are scaled
/// where they are used, the side vertically and the margin horizontally.
///
/// The core reaches its items only through the item-access operations below, which `NListBoxT` adapts to
/// an item type through its traits. A list lent by its owner may come with the owner's lock, which the
/// list box takes after the window lock around every read and change of the list and of item flags.
///
/// Events, all posted with the list box as sender: `OnSelect` (current item or marks changed by the user),
/// `NListBoxT::OnItemCheck` (with the item; dropped at delivery when the item has left the list),
/// `OnScroll` (first visible index changed), `OnItemsMoving` (each drag step that moved items),
/// `OnItemsMoved` (the release that ends such a drag), `OnEnter` (Enter with nothing to toggle). Setters
/// called by code post only when asked.
///
/// Description attributes: "multiselect", "selectonmove", "itemchecks", "itemmovable", "itemheight",
/// "columncount", "columnwidth", "computecolumncount", "minvisiblerows", "selected". State attributes:
/// "selected" (the current item's text) and one child "item" {"id" text, "check", "selected"} per item
/// with a check or a mark; items are matched by text without regard to case, so the state survives
/// reordering. Lists whose checks are a model's save and restore no check states; lists of
/// `NListWindowState::None` (the MIDI controller lists) keep nothing.
///
/// GUI thread only; every operation takes the window lock, shared to read and exclusive to change.
class NListBoxCore : public NControl {
public:
    /// Option bits, kept in the control's class flags.
    enum Option : uint16_t {
        /// The destructor deletes the items and the list; off for a lent list.
        kOwnsItems = 0x01,
        kMultiSelect = 0x02,
        /// Mouse moves select like presses; the wheel is ignored (menus).
        kSelectOnMove = 0x04,
        kItemChecks = 0x08,
        kItemsMovable = 0x10,
        /// The column count follows from the width and the column width.
        kComputeColumnCount = 0x20,
        /// Disabled items are skipped as current item and ignore presses (menus).
        kEnabledItemsOnly = 0x40,
        /// The item height is final pixels (menus).
        kHeightUnscaled = 0x80,
    };

    static constexpr int32_t kDefaultCheckBoxMargin = 4;
    static constexpr int32_t kDefaultColumnWidth = 10;
    static constexpr int32_t kDefaultMinimalVisibleRows = 2;
    /// What description numbers are held to.
    static constexpr int32_t kMaximalDescriptionNumber = 32767;
    /// The stored item height until one is set: rows follow the style's metric.
    static constexpr int32_t kStyleItemHeight = -1;

    ~NListBoxCore() override;

    // ---- Control operations.

    /// The control's attributes, then the list box's (class comment).
    void LoadFromXml(const NXMLItem& element) override;
    /// Width (check box size + 2 x margin) x columns, height row height x minimal visible rows.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    /// 3: grows both ways.
    uint8_t GetPlasticDirections() override;
    /// The base, then `Actualise`.
    void OnPlacementChanged() override;
    /// The visible items that meet the clip, each clipped to its rectangle.
    void Paint(NDrawer& drawer) override;
    /// Clamps the current item and the anchor into the list (skipping disabled items where asked),
    /// recomputes the columns and the scrolling, marks the current item in multiple selection when nothing
    /// is marked, and repaints.
    void Actualise() override;
    /// The control's help, then the list's usage lines.
    void GetHelpText(NXMLItem& item) override;
    bool HasItemHints() override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

    // ---- Item painting and selection, overridden by menus.

    /// Paints an item's content into `rectangle` less 2 pixels at each side, in `drawState`.
    virtual void PaintItemContent(NDrawer& drawer, const NContentData& content, const NRect& rectangle,
                                  uint8_t drawState, int32_t index);
    /// Paints one item: its row and check box through the style, then its content.
    virtual void PaintItem(NDrawer& drawer, const NRect& rectangle, int32_t index);
    /// Applies the selection rules of a press, a navigation key or the wheel to an index; a release and
    /// an index outside the list do nothing. Called without the list's locks: an override may run
    /// handlers that delete the list.
    virtual void SelectFromEvent(const NSystemEvent& event, int32_t index);

    // ---- Items, through the item-access operations.

    /// 0 without an item list.
    int32_t GetItemCount() const;
    bool HasItemList() const;
    bool IsValidIndex(int32_t index) const;
    /// The item's feature byte (`NItemFlags`); 0 for an invalid index.
    uint8_t GetItemFlags(int32_t index) const;
    /// Empty for an invalid index.
    NString GetItemText(int32_t index) const;
    /// The first item whose text equals `text` without regard to case; -1 for an empty text or none.
    int32_t FindItemByText(const NString& text) const;
    /// Moves an item within the list (both indexes clamped) and actualises. (write)
    void MoveItem(int32_t from, int32_t to);

    // ---- Selection and marks.

    int32_t GetCurrentIndex() const noexcept { return currentIndex_; }
    int32_t GetAnchorIndex() const noexcept { return anchorIndex_; }
    /// Makes a valid index other than the current one current and the anchor, shows it and, with
    /// `notify`, posts `OnSelect`.
    void SetSelected(int32_t index, bool notify);
    /// Sets or clears one mark in multiple selection; posts `OnSelect` with `notify`.
    void SetMarked(int32_t index, bool marked, bool notify);
    /// Every mark in multiple selection.
    void SelectAll(bool marked, bool notify);
    /// -1 when nothing is marked.
    int32_t GetFirstMarked() const;
    /// Clears the check states and marks of every item; for lists whose checks are a model's only the
    /// marks.
    void ClearMarks();

    // ---- Checks.

    /// Stores a check state (0 .. 3) for a valid index when it differs; when the stored state then
    /// differs from the old one (a model may keep less than was asked), repaints the item and, with
    /// `notify`, posts `OnItemCheck`.
    void SetItemCheck(int32_t index, uint8_t state, bool notify);
    /// 1 for an unchecked item, else 0: every marked enabled item when the item is marked in multiple
    /// selection, else the item when it is enabled.
    void ToggleItemCheck(int32_t index, bool notify);
    /// Every marked enabled item, in multiple selection.
    void SetCheckOfMarked(uint8_t state, bool notify);

    // ---- Options and geometry values.

    bool HasOption(Option option) const noexcept { return (GetClassFlags() & option) != 0; }
    /// Sets or clears an option and actualises while the window is shown. `kOwnsItems` is the
    /// template's to set.
    void SetOption(Option option, bool on);
    void SetItemHeight(int32_t height);
    /// The stored item height: 0 for measured mode, `kStyleItemHeight` while none was set.
    int32_t GetStoredItemHeight() const noexcept { return itemHeight_; }
    /// The row height in pixels, at least 1 in uniform mode; 0 in measured mode. It is the style's metric
    /// while no height was set, else the set height scaled by the style unless `kHeightUnscaled`.
    int32_t GetItemHeight() const;
    bool IsMeasuredMode() const noexcept { return itemHeight_ == 0; }
    void SetColumnCount(int32_t count);
    int32_t GetColumnCount() const noexcept { return columnCount_; }
    void SetComputeColumnCount(bool on);
    /// Stored without actualising.
    void SetColumnWidth(int32_t width);
    int32_t GetColumnWidth() const noexcept { return columnWidth_; }
    void SetMinimalVisibleRows(int32_t rows);
    int32_t GetMinimalVisibleRows() const noexcept { return minimalVisibleRows_; }
    /// In style units, like the item height: scaled by the style's horizontal factor where it is used.
    void SetCheckBoxMargin(int32_t margin);
    int32_t GetCheckBoxMargin() const noexcept { return checkBoxMargin_; }
    /// The pixels an item's check box takes from its row: the style's check box size, scaled by the style's
    /// vertical factor, and the scaled margin on both sides of it.
    int32_t GetCheckBoxColumnWidth() const;

    // ---- Scrolling.

    int32_t GetFirstVisible() const noexcept { return firstVisible_; }
    int32_t GetVisibleCount() const noexcept { return visibleCount_; }
    int32_t GetFullyVisibleCount() const noexcept { return fullyVisibleCount_; }
    /// Whole rows shown in uniform mode.
    int32_t GetVisibleRows() const noexcept { return visibleRows_; }
    void SetFirstVisible(int32_t index);
    /// Scrolls just enough to show the item wholly.
    void MakeItemVisible(int32_t index);
    /// Recomputes the visible counts and the scroll bar's range, page and position.
    void UpdateScrolling();
    /// The scroll bar's change handler.
    void OnScrollBarChange(NOnNotifyParams& params);
    NScrollBar& GetScrollBar() const noexcept { return *scrollBar_; }

    // ---- Geometry (own coordinates).

    /// The rectangle of a shown item; {0, 0, -1, -1} for any other index.
    NRect GetItemRectangle(int32_t index);
    /// The check box square of a shown item; empty when the item rectangle is.
    NRect GetCheckBoxRectangle(int32_t index);
    /// The item whose band holds the point, limited to the list; points beyond the items give the rules'
    /// neighbours (used by dragging). -1 without items.
    int32_t GetItemAt(int32_t x, int32_t y);
    /// An item's height in measured mode; 0 without an item list, otherwise at least 1.
    int32_t MeasureItem(int32_t index);
    void InvalidateItem(int32_t index);

    /// The lock that a lent list came with; null for an owned list.
    NLock* GetListLock() const noexcept { return listLock_; }

    NNotifyEvent OnSelect;
    NNotifyEvent OnScroll;
    NNotifyEvent OnItemsMoving;
    NNotifyEvent OnItemsMoved;
    NNotifyEvent OnEnter;

protected:
    /// Type "listbox", the scroll bar and its layout, the default size; owns items on, other options off.
    NListBoxCore(NControl* parent, NString id);

    // ---- Item access: what the template adapts. Indexes are valid; callers hold the window lock and
    // the list lock (`NListBoxCore::ListGuard`).

    virtual bool HasItems() const noexcept = 0;
    virtual int32_t CountItems() const noexcept = 0;
    virtual uint8_t ReadItemFlags(int32_t index) const = 0;
    /// Stores the bits of `NItemFlags`; a model-owned check state goes to the model. Only the check
    /// operations write the check state.
    virtual void WriteItemFlags(int32_t index, uint8_t flags) = 0;
    /// Stores the bits of `NItemFlags` but the check state, which stays as it is: marks and the enabled
    /// bit never write a model's check state back over a change the model made meanwhile.
    virtual void WriteItemFlagsButCheck(int32_t index, uint8_t flags) = 0;
    virtual NString ReadItemText(int32_t index) const = 0;
    /// A new reference to what the item shows; `state` is the item's flags as painted.
    virtual NContentRef ReadItemContent(int32_t index, uint8_t state) = 0;
    /// The item's own height for `width` (`NListItemHeight::Own` only).
    virtual int32_t MeasureOwnItem(int32_t index, int32_t width);
    virtual NListItemHeight GetItemHeightMode() const noexcept = 0;
    virtual NListCheckOwner GetCheckOwner() const noexcept = 0;
    virtual NListWindowState GetWindowStateKind() const noexcept = 0;
    virtual void MoveItemInList(int32_t from, int32_t to) = 0;
    /// The item's address, which item events carry; null for an invalid index.
    virtual const void* GetItemIdentity(int32_t index) const noexcept = 0;

    /// Posts the template's typed `OnItemCheck` for the item with this address, now at `index`
    /// (`PostItemEvent`).
    virtual void PostItemCheck(const void* item, int32_t index) = 0;

    /// Posts an item event for `item`, now at `index`, through a relay that hands it to each handler only
    /// while the item is still in the list; the template calls it with its typed `OnItemCheck`
    /// (`NListItemEvent`).
    template <class E, class P> void PostItemEvent(E& event, P record, int32_t index);

    /// Holds the window lock (exclusive when `write`), then a lent list's lock, for the scope.
    class ListGuard;

    void SetListLock(NLock* lock) noexcept { listLock_ = lock; }

private:
    /// What the item-event relay carries: the item's address and the typed delivery.
    struct ItemRelayParams {
        NEventProcessor* processor = nullptr;
        NObject* sender = nullptr;
        const void* item = nullptr;
        /// Where the item was when the event was posted; it is looked for in the whole list only when it
        /// has moved, so that delivering the events of a whole list costs no search each.
        int32_t index = -1;
        std::function<void()> deliver;
    };
    /// Delivers a relayed item event when its item is still in the list.
    void OnItemRelay(ItemRelayParams& params);
    /// The index of the item with that address, or -1.
    int32_t FindItemIdentity(const void* item) const;
    /// The style's "defaultlistboxitemheight", held to 1 .. 32767; 1 without a style.
    int32_t GetStyleItemHeight() const;
    /// The check box margin in pixels.
    int32_t CheckBoxMarginPixels() const;
    /// Whether the item with that address is in the list, looking at `index` first.
    bool HoldsItem(const void* item, int32_t index) const;

    class MeasuringScope;
    struct MeasuredPlace;
    struct MeasuredLayout;
    /// Lays the items out column by column from `first` (measured mode) and hands each placed item to
    /// `visit`, which stops the walk by returning false.
    MeasuredLayout WalkMeasured(int32_t first, const std::function<bool(const MeasuredPlace&)>& visit);
    void UpdateMeasuredScrolling(int32_t count);
    /// Moves the marked items (multiple selection) or the current item by `delta` places.
    void MoveSelectionBy(int32_t delta);
    bool ProcessPress(const NSystemEvent& event, int32_t x, int32_t y);
    bool ProcessDragMove(int32_t x, int32_t y);
    bool ProcessWheel(const NSystemEvent& event);
    bool ProcessKeyDown(const NSystemEvent& event);
    bool ProcessKeyUp(const NSystemEvent& event);
    /// Enter and Space have something to toggle: multiple selection (Enter only), or item checks and a
    /// current item with a check box.
    bool HasToggleForKey(uint32_t key) const;
    bool IsInsideItems(int32_t x, int32_t y) const noexcept;
    uint8_t ReadFlags(int32_t index) const;

    NEvent<ItemRelayParams, NHandlerNoAdditionals> itemRelay_;
    /// The drawer that measurements use while a layout walk runs; null otherwise.
    NDrawer* measuringDrawer_ = nullptr;
    int32_t checkBoxMargin_ = kDefaultCheckBoxMargin;
    int32_t itemHeight_ = kStyleItemHeight;
    int32_t columnCount_ = 1;
    int32_t columnWidth_ = kDefaultColumnWidth;
    int32_t minimalVisibleRows_ = kDefaultMinimalVisibleRows;
    int32_t currentIndex_ = 0;
    int32_t anchorIndex_ = 0;
    int32_t firstVisible_ = 0;
    int32_t visibleCount_ = 1;
    int32_t fullyVisibleCount_ = 1;
    int32_t visibleRows_ = 1;
    bool buttonHeld_ = false;
    bool itemsMoved_ = false;
    NLock* listLock_ = nullptr;
    /// A child, deleted with the control.
    NScrollBar* scrollBar_ = nullptr;
};

class NListBoxCore::ListGuard {
public:
    ListGuard(const NListBoxCore& list, bool write)
        : window_(list.GetLock(), write ? NERWLock::kWrite : NERWLock::kRead), list_(list.listLock_) {}
    ListGuard(const ListGuard&) = delete;
    ListGuard& operator=(const ListGuard&) = delete;

private:
    NSynchronizationObjectLocker window_;
    NSynchronizerLocker list_;
};

template <class E, class P> void NListBoxCore::PostItemEvent(E& event, P record, int32_t index) {
    if (event.GetHandlerCount() == 0)
        return;
    record.processor = &gEventProcessor;
    record.sender = this;
    const void* item = record.item;
    // A handler may delete the item: each later one asks again.
    const auto deliver = [this, &event, record, item, index] {
        event.CallWhile(record, [this, item, index] { return HoldsItem(item, index); });
    };
    itemRelay_.Post(&gEventProcessor, ItemRelayParams{nullptr, this, item, index, deliver});
}
