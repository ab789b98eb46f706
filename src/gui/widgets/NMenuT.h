#pragma once

#include "foundation/events/NEventProcessor.h"
#include "gui/widgets/NListBoxT.h"
#include "gui/widgets/NMenuCore.h"

#include <cstdint>

/// What a menu needs of an item type beyond the list box's row (`NListItemTraits`): its sub-menu, its id
/// and its choose event. The general row reads `GetSubmenu()`, a public `id` and posts `OnChoose` with the
/// item as sender; an item type without sub-menus or events (the combo edit's) specialises it.
template <class Item> struct NMenuItemTraits {
    /// Null for none.
    static NMenuCore* GetSubmenu(const Item& item) noexcept { return item.GetSubmenu(); }
    /// The id the menu reports for the item at `index`.
    static int32_t GetId(const Item& item, int32_t /*index*/) noexcept { return item.id; }
    static void PostChosen(Item& item) {
        item.OnChoose.Post(&gEventProcessor, NOnNotifyParams{nullptr, &item});
    }
};

/// A pop-up menu of the items of list type `L`: a list box (`NListBoxT<L>`) that is its own top-level
/// window without parent, owned by the window of `owner`.
///
/// The user points at an item (the enabled item under the pointer becomes current; disabled items such as
/// separators are skipped), which opens its sub-menu beside the menu and closes another one; releasing the
/// button over an item, Enter or Space chooses it (an item with a sub-menu opens that instead); Right opens
/// and enters the current item's sub-menu, Left leaves a sub-menu; Escape or activating a window outside
/// the chain cancels (not for a menu of a bar, which hands Left and Right on to its bar); the arrows, Page
/// Up, Page Down, Home and End move the current item. The wheel is ignored. The cursor is "link", "no" for
/// a menu without items.
///
/// A menu shows every item: it measures itself for the work area where it opens and spreads over as many
/// columns as that needs (never fewer than it had, never more than fit, at least one row per column); it
/// has no scroll bar and never leaves the work area. Row height is the tallest item + 2 pixels, final
/// pixels. Items with sub-menus show the style's "right" icon in a column on the right that every row
/// keeps free while any item has a sub-menu.
///
/// Window state: only the control's own; a restore that reaches a menu clears its items' marks and checks.
///
/// Lifetime: the menu owns its items (and through them the sub-menus they own); it outlives its closing,
/// so that callers read the choice after `ShowModal` and then delete it. Choices and events: `NMenuCore`.
///
/// GUI thread only; every operation takes the menu window's lock.
template <class L> class NMenuT : public NListBoxT<L>, public NMenuCore {
public:
    using Item = typename NListBoxT<L>::Item;
    using MenuTraits = NMenuItemTraits<Item>;

    /// An empty hidden menu whose window (1 x 1, no caption, not in the task bar, fixed in size, closing on
    /// focus loss, hovering while inactive) `owner`'s window owns; null: no owner.
    NMenuT(NControl* owner, NString id);
    ~NMenuT() override;

    /// The item chosen last in this chain (read it in the root); null after opening, after a cancel, or
    /// once the item left its menu.
    Item* GetChosenItem() const;

    // NControl.
    /// Measuring into columns (class comment).
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    /// The minimal sizes of the whole tree.
    void ComputeOwnMinimalSize() override;
    /// None: the window is exactly as large as its items need.
    uint8_t GetPlasticDirections() override;
    /// Menu keys and focus changes, the rest to the list box.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    /// Opens at the cursor and runs the modal loop: 1 when an item with an id other than -1 was chosen,
    /// else 2. `NWindowOwner::Keep()` takes over no style.
    int32_t ShowModal(NWindowOwner owner) override;
    /// Opens at the cursor, modeless; the choice reaches `closeEvent`'s and `OnChosen`'s handlers.
    void Show(NWindowOwner owner) override;

    // NListBoxCore.
    /// The sub-menu arrow column, then the content.
    void PaintItemContent(NDrawer& drawer, const NContentData& content, const NRect& rectangle,
                          uint8_t drawState, int32_t index) override;
    /// The list box's rules, then a release chooses the current item.
    void SelectFromEvent(const NSystemEvent& event, int32_t index) override;

protected:
    // NListBoxCore.
    /// A menu is built afresh for every use: its items' marks, checks and current item are not saved.
    NListWindowState GetWindowStateKind() const noexcept override { return NListWindowState::None; }

    NMenuCore* GetItemSubmenu(int32_t index) const override;
    int32_t GetItemId(int32_t index) const override;
    void PostItemChosen(int32_t index) override;
    const void* GetItemAddress(int32_t index) const noexcept override;
    NContentRef GetItemContent(int32_t index) override;

private:
    /// The list box's selection event, handed to `OnSelectionChanged`.
    void ForwardSelection(NOnNotifyParams& params);
};
