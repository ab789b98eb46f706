/*
 * Runs a menu on top of a list box: it opens, measures and closes the window, takes the user's
 * choice and links sub-menus into a chain. Each menu watches its parent, its open sub-menu and the
 * bar it was dropped from, and owns none of them. A choice made anywhere in the chain is stored in
 * the root that GetRootMenu finds, and the root is then closed. Opening first forgets the old
 * choice and links, then places and shows the window; CloseMenu either closes the window or tells
 * the bar. Showing, hiding and activating windows can run handlers that delete menus, so the code
 * takes watches beforehand and tests them before it touches a menu again.
 */
#include "gui/widgets/NMenuCore.h"

#include "foundation/events/NEventProcessor.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NWindowSystem.h"
#include "gui/widgets/NListBoxCore.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NMenuItem.h"
#include "gui/widgets/NScrollBar.h"

#include <algorithm>

namespace {

/// Space chooses like Enter.
constexpr uint32_t kKeySpace = 0x20;

/// The menu behind a watched menu control; null once it is gone.
NMenuCore* MenuOf(const NControlWatch& watch) noexcept {
    return dynamic_cast<NMenuCore*>(watch.Get());
}

/// Width and height of an inclusive rectangle, at least 1.
int32_t SpanX(const NRect& area) noexcept {
    return std::max<int32_t>(1, area.right - area.left + 1);
}
int32_t SpanY(const NRect& area) noexcept {
    return std::max<int32_t>(1, area.bottom - area.top + 1);
}

/// The style's sub-menu arrow; null without a style or drawer.
NBitmap* ArrowIcon(NDrawer& drawer) {
    return drawer.GetStdIconElement(static_cast<int32_t>(NStdIcon::Right));
}

} // namespace

// Keeps a reference to the list, which therefore has to outlive this object's use. The window
// starts as 1 x 1 at the origin, since PlaceAt sizes and moves it at each opening.
NMenuCore::NMenuCore(NListBoxCore& list, NControl* owner) : list_(list) {
    list.CreateTopLevelWindow(owner, NString(), false, {0, 0}, {1, 1});
    NControlState& state = list.EditState();
    state.resizableX = false;
    state.resizableY = false;
    state.autoDetectMinimalSize = false;
    state.moveToScreenCenter = false;
    state.autoSaveState = false;
    state.hoverWhileInactive = true;
    state.closeOnFocusLoss = true;
    if (NTopLevelWindow* top = list.GetTopLevel())
        top->resizeBorder = 0;
    list.SetCaptionFlags(kCaptionClose);
    list.SetCaptionType(NCaptionType::None);
    list.SetControlType(NControlType::Menu);
    list.SetOption(NListBoxCore::kEnabledItemsOnly, true);
    // Selection follows the pointer, and the change arrives in OnSelectionChanged, which opens the
    // sub-menu of the row pointed at.
    list.SetOption(NListBoxCore::kSelectOnMove, true);
    // A long menu does not scroll by a bar: MeasureMenu spreads its rows over several columns.
    list.GetScrollBar().EditState().visible = false;
    list.ApplyDefaultSize();
    list.SetMinimalClientSize(0, 0);
}

NMenuCore::~NMenuCore() = default;

NControl& NMenuCore::Control() const noexcept {
    return list_;
}

// The gap is part of the arrow column in both MeasureMenu and PaintSubmenuArrow. Painting uses a
// new value at once, the menu's width only after the next measuring.
void NMenuCore::SetArrowGap(int32_t gap) noexcept {
    arrowGap_ = std::clamp<int32_t>(gap, 0, NListBoxCore::kMaximalDescriptionNumber);
}

// ---- Opening.

void NMenuCore::ForgetChoice() noexcept {
    // ShowMenuModal recognises a cancelled menu by this -1, so the ids of items have to differ
    // from it.
    chosenId_ = -1;
    chosenIndex_ = -1;
    chosenItem_ = nullptr;
    chosenMenu_ = {};
}

// Frees the menu from the chain or bar of its last opening, so that it can start as a root or be
// linked anew. The sub-menu is hidden first, while openSubmenu_ still leads to it.
void NMenuCore::Unlink() {
    if (NMenuCore* open = GetOpenSubmenu())
        open->HideSubmenuChain();
    openSubmenu_ = {};
    parentMenu_ = {};
    menuBar_ = {};
    // Cleared together with the watches: a flag left set beside an empty watch would look to
    // LostLink like a parent or bar that was destroyed.
    hadParent_ = false;
    hadMenuBar_ = false;
}

void NMenuCore::PlaceAt(NPoint point) {
    NWindowSystem* system = NControlWindowSystem();
    // Stored before the size is computed, because MeasureMenu wraps its columns by this area. The
    // move comes last, as it needs the final size to keep the window inside.
    workArea_ = system != nullptr ? system->GetWorkArea(&point) : NGetWorkAreaForControl(nullptr);
    Control().ComputeOwnMinimalSize();
    Control().MoveWithinWorkArea(point);
}

// Prepares and places the menu without showing it, which ShowMenu and ShowMenuModal do next.
// Without a window system the menu goes to (0, 0).
void NMenuCore::OpenAtCursor(NWindowOwner invoker) {
    if (!invoker.KeepsOwner())
        Control().UseStyleOf(invoker.GetControl());
    ForgetChoice();
    Unlink();
    NWindowSystem* system = NControlWindowSystem();
    PlaceAt(system != nullptr ? system->GetCursorPos() : NPoint{0, 0});
}

void NMenuCore::OpenAt(NPoint point, NControl& invoker, NControl& menuBar) {
    Control().UseStyleOf(&invoker);
    ForgetChoice();
    Unlink();
    // Set after Unlink, which clears both fields. The flag outlives the bar, and that is how
    // LostLink notices that the bar is gone.
    menuBar_ = menuBar.Watch();
    hadMenuBar_ = true;
    PlaceAt(point);
    // Each of the three window calls below may run handlers that delete the menu, hence a test
    // before each further one.
    const NControlWatch self = Control().Watch();
    Control().ShowWindow();
    if (self.IsAlive())
        Control().ActivateWindow();
    if (self.IsAlive())
        Control().UpdateWindowNow();
}

// ---- Choosing and closing.

void NMenuCore::ChooseCurrent() {
    int32_t index = -1;
    {
        NControlReadLock lock(Control());
        index = list_.GetCurrentIndex();
        if (!list_.IsValidIndex(index))
            return;
        // A row with a sub-menu is never a choice itself. Its index is kept, which tells the
        // unlocked part below to open the sub-menu; after a reported choice the index becomes -1
        // and the root is closed instead. A disabled row does neither, and the menu stays open.
        if (GetItemSubmenu(index) == nullptr) {
            if ((list_.GetItemFlags(index) & NItemFlags::kEnabled) == 0)
                return;
            ReportChoice(index);
            index = -1;
        }
    }
    // Unlocked: opening a sub-menu moves the focus, closing runs the close handlers, and either may delete
    // this menu.
    if (index >= 0)
        OpenSubmenuOf(index);
    else
        GetRootMenu().CloseMenu(kModalAccepted);
}

// Writes the choice into the root, so that whoever opened the root finds it there even when it was
// made several sub-menus down. Index and address are both kept, because GetChosenItemAddress
// checks one against the other. The events are posted and therefore handled after this call.
void NMenuCore::ReportChoice(int32_t index) {
    NMenuCore& root = GetRootMenu();
    root.chosenMenu_ = Control().Watch();
    root.chosenItem_ = GetItemAddress(index);
    root.chosenIndex_ = index;
    root.chosenId_ = GetItemId(index);
    PostItemChosen(index);
    root.OnChosen.Post(&gEventProcessor, NOnNotifyParams{nullptr, &root.Control()});
}

void NMenuCore::Cancel() {
    chosenId_ = -1;
    NMenuCore& root = GetRootMenu();
    // The choice is cleared before closing, since ShowMenuModal reads chosenId_ once its modal run
    // ends. Closing comes last, as its handlers may delete this menu and the root.
    root.ForgetChoice();
    root.CloseMenu(kModalCancelled);
}

void NMenuCore::CloseMenu(int32_t result) {
    const NControlWatch self = Control().Watch();
    // A sub-menu closed on its own leaves its parent, which stays open without it.
    LeaveParent();
    // Null stands for "no sub-menu": this hides the open one together with everything below it.
    OpenSubmenu(nullptr, -1);
    if (!self.IsAlive())
        return;
    // A menu dropped from a bar leaves its own hiding to the bar, which does it while handling
    // this event. The handling may delete the menu, so nothing is touched after the call.
    if (NControl* bar = menuBar_.Get()) {
        NSystemEvent event;
        event.type = NSystemEventType::MenuClosed;
        event.menu = &Control();
        event.menuResult = result;
        bar->RouteSystemEvent(event);
        return;
    }
    Control().CloseWindow(result);
}

// ---- The chain.

NMenuCore& NMenuCore::GetRootMenu() {
    NMenuCore* menu = this;
    // Links are made only towards menus that are not already above, so the walk ends.
    while (NMenuCore* parent = menu->GetParentMenu())
        menu = parent;
    return *menu;
}

NMenuCore* NMenuCore::GetParentMenu() const noexcept {
    return MenuOf(parentMenu_);
}

NMenuCore* NMenuCore::GetOpenSubmenu() const noexcept {
    return MenuOf(openSubmenu_);
}

NControl* NMenuCore::GetMenuBar() const noexcept {
    const NMenuCore* menu = this;
    // Only the menu opened by OpenAt holds the bar; sub-menus had theirs cleared when they were
    // linked, so they climb to the root for it.
    while (const NMenuCore* parent = menu->GetParentMenu())
        menu = parent;
    return menu->menuBar_.Get();
}

NMenuCore* NMenuCore::GetChosenMenu() const noexcept {
    return MenuOf(chosenMenu_);
}

// The stored address is compared and never followed. Null also comes back when the item still
// exists but has moved: if item 2 was chosen and item 0 is then removed, the chosen one lies at
// index 1, the check at index 2 fails, and the answer is null.
const void* NMenuCore::GetChosenItemAddress() const {
    const NMenuCore* menu = GetChosenMenu();
    if (menu == nullptr || chosenItem_ == nullptr)
        return nullptr;
    NControlReadLock lock(menu->Control());
    if (!menu->list_.IsValidIndex(chosenIndex_) || menu->GetItemAddress(chosenIndex_) != chosenItem_)
        return nullptr;
    return chosenItem_;
}

bool NMenuCore::IsInChainAbove(const NMenuCore* menu) const noexcept {
    // The walk starts with this menu, so a menu counts as above itself. OpenSubmenu relies on that
    // to refuse opening a menu inside itself.
    for (const NMenuCore* above = this; above != nullptr; above = above->GetParentMenu())
        if (above == menu)
            return true;
    return false;
}

bool NMenuCore::IsChainWindow(const NControl* window) const noexcept {
    // No window counts as outside the chain, so OnFocusMoved cancels the menu when the focus goes
    // to none.
    if (window == nullptr)
        return false;
    for (const NMenuCore* above = this; above != nullptr; above = above->GetParentMenu())
        if (&above->Control() == window)
            return true;
    // The test against this menu ends the walk should the links ever lead back to it.
    for (const NMenuCore* below = GetOpenSubmenu(); below != nullptr && below != this;
         below = below->GetOpenSubmenu())
        if (&below->Control() == window)
            return true;
    return false;
}

bool NMenuCore::LostLink() const noexcept {
    // The flags tell "never had one" from "had one that is gone". The bar is judged only in a menu
    // without parent, since a sub-menu hangs on its parent and not on the bar.
    return (hadParent_ && !parentMenu_.IsAlive()) ||
           (hadMenuBar_ && GetParentMenu() == nullptr && !menuBar_.IsAlive());
}

void NMenuCore::OpenSubmenuOf(int32_t index) {
    NMenuCore* submenu = nullptr;
    {
        NControlReadLock lock(Control());
        if (!list_.IsValidIndex(index))
            return;
        // For a disabled row or one without sub-menu the pointer stays null, and OpenSubmenu then
        // closes whatever is open. That is how moving on to a plain row takes the neighbour's
        // sub-menu away.
        if ((list_.GetItemFlags(index) & NItemFlags::kEnabled) != 0)
            submenu = GetItemSubmenu(index);
    }
    OpenSubmenu(submenu, index);
}

void NMenuCore::OpenSubmenu(NMenuCore* submenu, int32_t index) {
    NMenuCore* open = GetOpenSubmenu();
    // Covers the sub-menu that is open already, which stays as it is, and null while none is open.
    if (submenu == open)
        return;
    // Hiding and showing windows moves the focus, whose handlers may delete either menu.
    NControl& window = Control();
    const NControlWatch self = window.Watch();
    const NControlWatch wanted = submenu != nullptr ? submenu->Control().Watch() : NControlWatch();
    if (open != nullptr)
        open->HideSubmenuChain();
    if (!self.IsAlive())
        return;
    // The old link is dropped even if nothing new opens. A null `submenu` ends at the next test,
    // as its watch is empty; a deleted one is caught there too, before the pointer is followed.
    openSubmenu_ = {};
    // A menu never opens itself or a menu above it: the chain stays a chain.
    if (!wanted.IsAlive() || IsInChainAbove(submenu))
        return;
    NControl& child = submenu->Control();
    openSubmenu_ = wanted;
    // Owned by this menu's window, so that a modeless or modal root does not block it.
    child.SetOwner(&window);
    child.UseStyleOf(&window);
    // ForgetChoice and Unlink come before the new links, because Unlink would wipe parentMenu_ and
    // hadParent_ again.
    submenu->ForgetChoice();
    submenu->Unlink();
    submenu->parentMenu_ = self;
    submenu->hadParent_ = true;
    NPoint place;
    {
        NControlReadLock lock(window);
        const NRect row = list_.IsValidIndex(index) ? list_.GetItemRectangle(index) : NRect{0, 0, -1, -1};
        const NPoint origin = window.GetScreenPosition();
        // Right of this window, level with the row. Example: window at (200, 100) and 150 wide,
        // row top 40 gives (350, 140). For an invalid index the empty rectangle above leads to the
        // window's top instead.
        place = {origin.x + window.GetEffectiveSize().width,
                 origin.y + (row.bottom >= row.top ? row.top : 0)};
    }
    submenu->PlaceAt(place);
    child.ShowWindow();
    // The keyboard goes back to this menu, so Up and Down still move through its rows; Right is
    // what enters the sub-menu.
    if (self.IsAlive() && wanted.IsAlive())
        window.ActivateWindow();
}

void NMenuCore::LeaveParent() noexcept {
    // The parent may have opened another sub-menu meanwhile, and that link must stay.
    if (NMenuCore* parent = GetParentMenu(); parent != nullptr && parent->GetOpenSubmenu() == this)
        parent->openSubmenu_ = {};
    parentMenu_ = {};
    hadParent_ = false;
}

// Hides this menu too, then each sub-menu below it.
void NMenuCore::HideSubmenuChain() {
    NControlWatch current = Control().Watch();
    while (NMenuCore* menu = MenuOf(current)) {
        // The next menu is looked up and watched before this one is hidden, because the hide
        // handlers may delete this one and its link with it.
        NMenuCore* next = menu->GetOpenSubmenu();
        current = next != nullptr && next != this ? next->Control().Watch() : NControlWatch();
        menu->openSubmenu_ = {};
        NControl& window = menu->Control();
        {
            // Hidden for good: showing the owning menu again must not bring it back outside the chain.
            NControlWriteLock lock(window);
            window.EditState().openWithOwner = false;
        }
        // Hiding blocks clicks for a moment: a menu that is not shown is not hidden again. Its handlers may
        // delete menus of the chain, which the watch of the next one notices.
        if (window.IsWindowVisible())
            window.HideWindow();
    }
}

void NMenuCore::OnFocusMoved(NControl* window) {
    {
        NControlReadLock lock(Control());
        // Under a bar the drop-down is opened and hidden by the bar, so a focus change does not
        // cancel it. The flag also covers a bar already destroyed, which LostLink deals with at
        // the next event.
        if (GetMenuBar() != nullptr || GetRootMenu().hadMenuBar_)
            return;
        // The chain moves the focus among its own windows, for instance when OpenSubmenu activates
        // the parent again; that must not close it.
        if (IsChainWindow(window))
            return;
    }
    // Unlocked: the close handlers may delete this menu.
    Cancel();
}

void NMenuCore::OnSelectionChanged(NOnNotifyParams&) {
    // Posted: the menu may have closed since the pointer moved.
    if (!Control().IsWindowVisible())
        return;
    // Uses the row that is current now, not the one that was current when the event was posted.
    // Several waiting events thus lead to the same row, and OpenSubmenu ignores the repeats.
    OpenSubmenuOf(list_.GetCurrentIndex());
}

void NMenuCore::UpdateHasSubmenus() {
    NControlReadLock lock(Control());
    // One row with a sub-menu is enough, as all rows then reserve the arrow column.
    // PaintSubmenuArrow reads this result without searching again, so it reflects the last
    // measuring.
    hasSubmenus_ = false;
    const int32_t count = list_.GetItemCount();
    for (int32_t index = 0; index < count && !hasSubmenus_; ++index)
        hasSubmenus_ = GetItemSubmenu(index) != nullptr;
}

// ---- The operations of the menu's overrides.

void NMenuCore::MeasureMenu(int32_t& width, int32_t& height) {
    // Tries one column first, with each row at its own height, and otherwise wraps rows of equal
    // height into columns. The chosen row height and column count are set in the list on the way.
    // `width` and `height` are only ever raised, so the caller's values act as lower bounds.
    NListBoxCore& list = list_;
    NControlWriteLock lock(list);
    NStyle* style = list.GetStyle();
    NMeasuringDrawer measuring(list);
    NDrawer* drawer = measuring.Get();
    if (style == nullptr || drawer == nullptr)
        return;
    NRect area = workArea_;
    // No area has been stored until PlaceAt ran once.
    if (NRectIsEmpty(area))
        area = NGetWorkAreaForControl(&list);
    // The menu's frame lies inside the work area too.
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    // The outer size of an empty client area is the frame alone.
    style->ClientToOuterSize(list, 0, 0, frameWidth, frameHeight);
    const int32_t availableWidth = std::max(1, SpanX(area) - std::max(0, frameWidth));
    const int32_t availableHeight = std::max(1, SpanY(area) - std::max(0, frameHeight));

    UpdateHasSubmenus();
    int32_t reserve = 0;
    if (hasSubmenus_) {
        NBitmap* arrow = ArrowIcon(*drawer);
        // Must equal the column that PaintSubmenuArrow cuts off, or captions would not fit beside
        // the arrows.
        reserve += (arrow != nullptr ? arrow->Width() : 0) + arrowGap_;
    }
    if (list.HasOption(NListBoxCore::kItemChecks))
        reserve += list.GetCheckBoxColumnWidth();

    // A uniform row from the style's item height unless an item needs more.
    const int32_t styleRowHeight = list.IsMeasuredMode() ? 1 : std::max(1, list.GetItemHeight());
    int32_t itemWidth = reserve + 1;
    int32_t tallest = 1;
    // Stays above `tallest` when no item has content, which rules out the branch for rows of
    // different heights.
    int32_t lowest = INT32_MAX;
    int32_t totalHeight = 0;
    const int32_t count = list.GetItemCount();
    const int32_t contentWidth = std::max(1, availableWidth - reserve);
    for (int32_t index = 0; index < count; ++index) {
        const NContentRef content = GetItemContent(index);
        if (!content)
            continue;
        int32_t needed = 0;
        // Measured at the full width available, so the height already includes the lines of a
        // caption that has to wrap.
        const int32_t itemHeight = content->GetSizeForWidth(*drawer, contentWidth, &needed);
        itemWidth = std::max(itemWidth, needed + reserve);
        tallest = std::max(tallest, itemHeight);
        lowest = std::min(lowest, itemHeight);
        totalHeight += itemHeight + NMenuItem::kRowGap;
    }
    itemWidth += 4;
    list.SetOption(NListBoxCore::kHeightUnscaled, true);
    // Rows of different heights (the rules between groups) keep their own heights while one column holds
    // them all, unless the menu was given more columns: those need rows of one height.
    if (count > 0 && lowest < tallest && totalHeight <= availableHeight && list.GetColumnCount() <= 1) {
        list.SetItemHeight(0);
        list.SetColumnCount(1);
        width = std::max(width, itemWidth);
        height = std::max(height, totalHeight);
        return;
    }
    const int32_t rowHeight = std::max(styleRowHeight, tallest + NMenuItem::kRowGap);
    list.SetItemHeight(rowHeight);

    // At least one row per column, even for a row taller than the work area.
    const int32_t rowsPerColumn = std::max(1, availableHeight / rowHeight);
    // Rounds up. Example: 60 items, rows 24 high, 600 available: 25 rows per column, (59 + 25) /
    // 25 = 3 columns, then (59 + 3) / 3 = 20 rows, 480 high. An empty menu ends with 0 rows.
    int32_t columns = (count - 1 + rowsPerColumn) / rowsPerColumn;
    columns = std::max(columns, list.GetColumnCount());
    columns = std::min(columns, availableWidth / itemWidth);
    // An item wider than the area makes the division above 0; one column must remain, as the next
    // line divides by the count.
    columns = std::max(columns, 1);
    const int32_t rows = std::max(0, (count - 1 + columns) / columns);
    list.SetColumnCount(columns);
    width = std::max(width, itemWidth * columns);
    height = std::max(height, rowHeight * rows);
}

// True means the event is dealt with here. Up, Down and other keys return false.
bool NMenuCore::ProcessMenuEvent(const NSystemEvent& event) {
    if (LostLink()) {
        // The parent or the bar went away under the open chain: the chain ends here.
        Unlink();
        // Unlink has reset the flags by now, so events that arrive during the closing do not enter
        // this branch again.
        Control().CloseWindow(kModalCancelled);
        return true;
    }
    switch (event.type) {
    case NSystemEventType::KeyDown:
        switch (event.key) {
        case kKeyEnter:
        case kKeySpace:
            ChooseCurrent();
            return true;
        case kKeyEscape:
            Cancel();
            return true;
        case kKeyLeft:
            if (NMenuCore* parent = GetParentMenu()) {
                const NControlWatch self = Control().Watch();
                // The parent is activated while the link still stands: the focus then moves inside
                // the chain and OnFocusMoved does not cancel everything.
                parent->Control().ActivateWindow();
                if (self.IsAlive()) {
                    LeaveParent();
                    HideSubmenuChain();
                }
            } else if (NControl* bar = GetMenuBar()) {
                // Reached in a menu without parent: the bar's OnKeyDown then moves to the
                // neighbouring title.
                Control().PassSystemEventTo(bar, event);
            }
            return true;
        case kKeyRight: {
            const int32_t index = list_.GetCurrentIndex();
            if (list_.IsValidIndex(index) && GetItemSubmenu(index) != nullptr) {
                const NControlWatch self = Control().Watch();
                // Opening leaves the keyboard in this menu, so the sub-menu is activated in a
                // second step. It is looked up again, as a disabled row opens nothing and handlers
                // may have deleted it.
                OpenSubmenuOf(index);
                NMenuCore* open = self.IsAlive() ? GetOpenSubmenu() : nullptr;
                if (open != nullptr)
                    open->Control().ActivateWindow();
            } else if (NControl* bar = GetMenuBar()) {
                Control().PassSystemEventTo(bar, event);
            }
            return true;
        }
        default:
            return false;
        }
    case NSystemEventType::KeyUp:
        // The presses of these keys were taken above, so their releases are taken as well.
        return event.key == kKeyEnter || event.key == kKeyEscape || event.key == kKeySpace ||
               event.key == kKeyLeft || event.key == kKeyRight;
    case NSystemEventType::WindowFocus:
        // A focus loss that arrives when the window is already hidden must not cancel the menu
        // once more.
        if (!event.windowGainedFocus && Control().IsWindowVisible())
            OnFocusMoved(event.otherWindow);
        // The menu decides about closing itself: the window's close on focus loss must not run too.
        return !event.windowGainedFocus;
    default:
        return false;
    }
}

NStdCursor NMenuCore::GetMenuCursor() const {
    return list_.GetItemCount() > 0 ? NStdCursor::Link : NStdCursor::No;
}

NRect NMenuCore::PaintSubmenuArrow(NDrawer& drawer, const NRect& rectangle, int32_t index) {
    if (!hasSubmenus_)
        return rectangle;
    NBitmap* arrow = ArrowIcon(drawer);
    const int32_t arrowWidth = arrow != nullptr ? arrow->Width() : 0;
    // Cut from every row, with or without arrow, so that contents line up. Example: row from 0 to
    // 99, arrow 8 wide, gap 4: the column is 12, the arrow lies in 88 to 99 and the content keeps
    // 0 to 87.
    const int32_t column = arrowWidth + arrowGap_;
    if (arrow != nullptr && arrowWidth > 0 && arrow->Height() > 0 && GetItemSubmenu(index) != nullptr)
        drawer.DrawBitmapFitted(rectangle.right - column + 1, rectangle.top, rectangle.right,
                                rectangle.bottom, arrow, 0, 0, arrowWidth - 1, arrow->Height() - 1, kFitLeft,
                                255, NColorOp::Alphablend);
    NRect left = rectangle;
    left.right -= column;
    return left;
}

int32_t NMenuCore::ShowMenuModal(NWindowOwner invoker) {
    OpenAtCursor(invoker);
    const NControlWatch self = Control().Watch();
    // The qualified name calls the version of NControl directly, passing over overrides of
    // ShowModal.
    Control().NControl::ShowModal(invoker);
    // The menu may have been deleted during the modal run; its fields must then not be read, and
    // the result counts as cancelled.
    if (!self.IsAlive())
        return kModalCancelled;
    return chosenId_ == -1 ? kModalCancelled : kModalAccepted;
}

// Gives no result of its own: the choice is announced by the item's event and the root's OnChosen.
void NMenuCore::ShowMenu(NWindowOwner invoker) {
    OpenAtCursor(invoker);
    Control().NControl::Show(invoker);
}
