#pragma once

#include "foundation/NRect.h"
#include "foundation/events/NEventParams.h"
#include "gui/controls/NControl.h"

#include <cstdint>

class NDrawer;
class NListBoxCore;
class NContentData;
struct NSystemEvent;

/// The behaviour every menu adds to its list box, written once for all item types: measuring into
/// columns, the sub-menu arrow column, opening at the cursor or at a menu bar's drop point, the chain of
/// open sub-menus, choosing, cancelling and closing. `NMenuT` mixes it into the list box of an item type and
/// adapts the items' sub-menus, ids and choose events to it.
///
/// The open menus form a chain: the root menu (no parent) → its open sub-menu → that one's open sub-menu.
/// Every link (parent menu, open sub-menu, menu bar) is a watch: a menu, a parent or a bar destroyed while
/// the chain is open is dropped from it, and the next key, close or focus change ends the chain instead of
/// following it. What the root menu was chosen with (item, id, index) is kept in the root.
///
/// A choice is reported, in this order and all before the menu closes: the root's chosen id, item and
/// index are set, the item's own choose event and then the root's `OnChosen` are posted, and the root
/// closes with result 1: a menu of a bar sends the bar `NSystemEventType::MenuClosed`, any other closes
/// its window with the result (a modal show returns 1; a modeless menu fires `closeEvent`). A cancel
/// (Escape, a focus loss to a window outside the chain) closes the root with result 2 and chosen id -1.
///
/// GUI thread only; operations take the menu window's lock, each sub-menu its own.
class NMenuCore {
public:
    /// Pixels besides the arrow icon that the sub-menu arrow column takes.
    static constexpr int32_t kDefaultArrowGap = 12;

    virtual ~NMenuCore();
    NMenuCore(const NMenuCore&) = delete;
    NMenuCore& operator=(const NMenuCore&) = delete;

    /// The list box the menu is.
    NListBoxCore& GetList() const noexcept { return list_; }

    // ---- Opening.

    /// Takes over the style of the invoker's window (none with `NWindowOwner::Keep()`), measures itself
    /// for the work area at the cursor, moves there within that work area and forgets the last choice and
    /// every link. `ShowModal` and `Show` call it.
    void OpenAtCursor(NWindowOwner invoker);
    /// For a menu bar: takes the invoker's style, measures for the work area at `point` (screen), moves
    /// there within it, links itself to `menuBar` (which gets what the menu does not handle and the close
    /// report), forgets the last choice, shows, activates and paints itself at once.
    void OpenAt(NPoint point, NControl& invoker, NControl& menuBar);

    // ---- Choosing and closing.

    /// For a valid current item: one with a sub-menu opens it; an enabled one is chosen (class comment).
    /// Nothing for a disabled item.
    void ChooseCurrent();
    /// Chosen id -1, then the root closes with result 2.
    void Cancel();
    /// Hides the open sub-menus, then reports to the menu bar or closes the window with `result`. A
    /// sub-menu leaves its parent first, which stays open without it (as after Left); the chain is closed
    /// from its root (`Cancel`, a choice).
    void CloseMenu(int32_t result);

    // ---- The chain.

    /// Follows the parent links to the root (this menu without parent).
    NMenuCore& GetRootMenu();
    /// Null for a root or once the parent was destroyed.
    NMenuCore* GetParentMenu() const noexcept;
    NMenuCore* GetOpenSubmenu() const noexcept;
    /// The bar that opened the root of this chain; null otherwise.
    NControl* GetMenuBar() const noexcept;
    /// For a valid index: the item's sub-menu when the item is enabled, else none, to `OpenSubmenu`.
    void OpenSubmenuOf(int32_t index);
    /// Nothing when `submenu` is the open one. Otherwise hides the open chain below this menu and, for a
    /// new one, opens it beside this menu at the top of row `index`, within the work area of that point,
    /// and activates this menu's window again (the keyboard stays here; Right moves it there).
    void OpenSubmenu(NMenuCore* submenu, int32_t index);
    /// Hides this menu and every open sub-menu below it, clearing each open-sub-menu link.
    void HideSubmenuChain();
    /// The system window lost the focus to `window`: nothing for a chain of a menu bar or when `window` is
    /// a menu of this chain; otherwise `Cancel`.
    void OnFocusMoved(NControl* window);
    /// `OnSelect`'s handler: opens the sub-menu of the new current item, closing another one.
    void OnSelectionChanged(NOnNotifyParams& params);
    /// Whether some item has a sub-menu (the arrow column is kept free), recomputed.
    void UpdateHasSubmenus();
    bool HasSubmenus() const noexcept { return hasSubmenus_; }

    // ---- The choice (kept in the root menu; read it there).

    /// The chosen item's id; -1 after opening, after a cancel and for an item whose id is -1.
    int32_t GetChosenId() const noexcept { return chosenId_; }
    /// The chosen item's position in the menu that holds it (the root or a sub-menu); -1 after opening and
    /// after a cancel.
    int32_t GetChosenIndex() const noexcept { return chosenIndex_; }
    /// The menu that holds the chosen item; null when none or it was destroyed.
    NMenuCore* GetChosenMenu() const noexcept;

    int32_t GetArrowGap() const noexcept { return arrowGap_; }
    void SetArrowGap(int32_t gap) noexcept;

    /// The work area (inclusive) the menu was last measured for.
    const NRect& GetWorkArea() const noexcept { return workArea_; }

    /// Posted by the root menu with itself as sender once its chosen item, id and index are set, after the
    /// item's own event and before the menu closes.
    NNotifyEvent OnChosen;

protected:
    /// Makes `list` (the object this core is mixed into, a window without parent) a menu: see `NMenuT`.
    NMenuCore(NListBoxCore& list, NControl* owner);

    // ---- What the template adapts. Indexes are valid.

    /// The item's sub-menu; null for none.
    virtual NMenuCore* GetItemSubmenu(int32_t index) const = 0;
    virtual int32_t GetItemId(int32_t index) const = 0;
    /// Posts the item's own choose event.
    virtual void PostItemChosen(int32_t index) = 0;
    /// The item's address, which `GetChosenItem` checks against.
    virtual const void* GetItemAddress(int32_t index) const noexcept = 0;
    /// A new reference to what the item shows.
    virtual NContentRef GetItemContent(int32_t index) = 0;

    // ---- The operations of the menu's overrides.

    /// Raises both to what the items need for the work area measured for (column count, row height). Rows
    /// of different heights (a rule between groups) keep their own heights while one column holds them and
    /// the menu asks for no more columns.
    void MeasureMenu(int32_t& width, int32_t& height);
    /// Menu keys and focus changes; false for what the list box handles. A menu whose parent or bar was
    /// destroyed while it was linked to it closes (result 2) at its next event instead.
    bool ProcessMenuEvent(const NSystemEvent& event);
    /// "link" with items, "no" without.
    NStdCursor GetMenuCursor() const;
    /// Paints the arrow of an item with a sub-menu into the right column; the rectangle left for the
    /// content (the whole row while no item has a sub-menu).
    NRect PaintSubmenuArrow(NDrawer& drawer, const NRect& rectangle, int32_t index);
    /// `OpenAtCursor`, then the modal show: 2 when nothing was chosen (chosen id -1), else 1.
    int32_t ShowMenuModal(NWindowOwner invoker);
    /// `OpenAtCursor`, then the modeless show.
    void ShowMenu(NWindowOwner invoker);
    /// The chosen item's address when it is still at the chosen index of a live chosen menu; else null.
    const void* GetChosenItemAddress() const;

private:
    NControl& Control() const noexcept;
    /// Measures for the work area at `point`, and moves there within it.
    void PlaceAt(NPoint point);
    void ForgetChoice() noexcept;
    /// Sets the root's chosen menu, item, index and id to the item at `index` and posts its events.
    void ReportChoice(int32_t index);
    /// Clears the parent's open-sub-menu link to this menu and this menu's parent link.
    void LeaveParent() noexcept;
    /// Forgets every link (the open chain below is hidden first).
    void Unlink();
    /// A link that was set and whose control is gone.
    bool LostLink() const noexcept;
    /// Whether `menu` is this menu or one of its parents.
    bool IsInChainAbove(const NMenuCore* menu) const noexcept;
    /// Whether `window` is the window of a menu of this chain, above or below this one.
    bool IsChainWindow(const NControl* window) const noexcept;

    NListBoxCore& list_;
    int32_t chosenId_ = -1;
    int32_t chosenIndex_ = -1;
    NControlWatch chosenMenu_;
    const void* chosenItem_ = nullptr;
    bool hasSubmenus_ = false;
    int32_t arrowGap_ = kDefaultArrowGap;
    NRect workArea_{0, 0, 0, 0};
    NControlWatch openSubmenu_;
    NControlWatch parentMenu_;
    NControlWatch menuBar_;
    bool hadParent_ = false;
    bool hadMenuBar_ = false;
};
