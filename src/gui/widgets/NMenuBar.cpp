/*
 * Lays out and paints a row of titles and turns pointer, key, focus and menu-closed events into an
 * active title and its drop-down. Events enter through ProcessKeyboardEvent, and changes of title
 * go through SetActiveItem, which hides the old drop-down, stores the index and asks OpenItemMenu
 * for the new one. Two fields steer this: activeItem_, -1 for none, and menuMode_, without which
 * no drop-down opens. A closing menu reports back by a MenuClosed event, on which the bar leaves
 * menu mode and, unless the menu was cancelled, posts its report. The rectangles used for painting
 * and hit tests rest on the widths that MeasureItems stored last.
 */
#include "gui/widgets/NMenuBar.h"

#include "foundation/events/NEventProcessor.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NMeasuringDrawer.h"

#include <algorithm>

namespace {

// Horizontal measures of the style in pixels. They stay 0 for a bar without style, whose titles
// then lie edge to edge at their bare content width.
struct BarMetrics {
    int32_t left = 0;
    int32_t right = 0;
    int32_t overlap = 0;
};

BarMetrics MetricsOf(const NControl& bar) {
    BarMetrics metrics;
    if (NStyle* style = bar.GetStyle()) {
        metrics.left = style->GetMetric(NStdMetric::MenuBarLeftSize);
        metrics.right = style->GetMetric(NStdMetric::MenuBarRightSize);
        metrics.overlap = style->GetMetric(NStdMetric::MenuBarOverlapSize);
    }
    return metrics;
}

} // namespace

// ---- Items.

NMenuBarItem::NMenuBarItem(NContentRef content, bool enabled)
    : content(std::move(content)), enabled(enabled) {}

NMenuBarItem::NMenuBarItem(NContentRef content, std::unique_ptr<NControl> menu, bool enabled)
    : content(std::move(content)), enabled(enabled), ownedMenu_(std::move(menu)) {
    // An owned menu is watched too, so that GetMenuControl can read menu_ alone, whoever owns the
    // menu.
    if (ownedMenu_ != nullptr)
        menu_ = ownedMenu_->Watch();
}

NMenuBarItem::~NMenuBarItem() = default;

// Null covers three cases at once: no menu, a menu already destroyed, and a control that is not an
// NMenuCore.
NMenuCore* NMenuBarItem::GetMenu() const noexcept {
    return dynamic_cast<NMenuCore*>(menu_.Get());
}

void NMenuBarItem::LendMenu(NControl& menu) {
    // Lending the menu that the title already owns changes nothing: the reset below would delete
    // the very control that `menu` refers to.
    if (ownedMenu_.get() == &menu)
        return;
    ownedMenu_.reset();
    menu_ = menu.Watch();
}

// ---- The bar.

NMenuBarCore::NMenuBarCore(NControl* parent, NString id) : NControl(parent, std::move(id)) {
    SetControlType(NControlType::MenuBar);
    ApplyDefaultSize();
}

// The body runs while items_ still exists; the titles and their owned menus go only afterwards,
// with the members.
NMenuBarCore::~NMenuBarCore() {
    // A dropped-down menu that the bar does not own must not stay open without its bar.
    HideActiveMenu();
}

NMenuBarItem& NMenuBarCore::AddItem(std::unique_ptr<NMenuBarItem> item) {
    NControlWriteLock lock(*this);
    // Taken before the move leaves `item` null. The argument must not be null itself.
    NMenuBarItem& added = *item;
    items_.Add(std::move(item));
    // For a bar not placed yet the measuring is left to OnPlacementChanged and
    // GetMinimalContentSize, which both measure all titles.
    if (GetState().placed)
        MeasureItems(GetHeight());
    InvalidateInWindow();
    return added;
}

NMenuBarItem* NMenuBarCore::GetItem(int32_t index) const noexcept {
    return IsValidIndex(index) ? items_[index] : nullptr;
}

void NMenuBarCore::HideActiveMenu() {
    if (NMenuBarItem* item = GetItem(activeItem_); item != nullptr && item->enabled)
        if (NMenuCore* menu = item->GetMenu())
            menu->HideSubmenuChain();
}

// Calling this with the active index is meaningful. Out of menu mode it hides the drop-down and
// keeps the highlight; in menu mode it opens the menu again without hiding it first. Example: a
// press on the open title 2 makes OnPointer clear menuMode_, and SetActiveItem(2) then takes the
// menu up.
void NMenuBarCore::SetActiveItem(int32_t index) {
    NControlWriteLock lock(*this);
    bool hidden = false;
    if (index != activeItem_ || !menuMode_) {
        NMenuBarItem* item = GetItem(activeItem_);
        if (NMenuCore* menu = item != nullptr && item->enabled ? item->GetMenu() : nullptr) {
            // Has to be read before the chain is hidden, since the focus decision at the end needs
            // to know what was on screen.
            hidden = menu->GetList().IsWindowVisible();
            menu->HideSubmenuChain();
            // Undoes what OpenItemMenu set for the time a drop-down's window is the active one.
            EditState().inputWhileInactive = false;
        }
    }
    if (index != activeItem_) {
        // An invalid index is stored as -1, so "no title" has one value: with three titles, 7
        // becomes -1.
        activeItem_ = IsValidIndex(index) ? index : -1;
        InvalidateInWindow();
        PostChange();
    }
    // Passes the stored index, not the argument, so that an invalid one opens nothing.
    OpenItemMenu(activeItem_);
    // The hidden drop-down had the keyboard: without a new one it returns to the bar's window.
    const NMenuBarItem* active = GetItem(activeItem_);
    const NMenuCore* opened = active != nullptr && active->enabled ? active->GetMenu() : nullptr;
    if (hidden && (opened == nullptr || !opened->GetList().IsWindowVisible()))
        GetWindow()->ActivateWindow();
}

void NMenuBarCore::OpenItemMenu(int32_t index) {
    NMenuBarItem* item = GetItem(index);
    if (!menuMode_ || item == nullptr || !item->enabled)
        return;
    NMenuCore* menu = item->GetMenu();
    if (menu == nullptr)
        return;
    NControl* window = GetWindow();
    const NPoint origin = window->GetScreenPosition();
    const NRect title = GetItemRectangle(index);
    // Set before the menu opens, because OpenAt activates the menu's window and the bar's own
    // window is then inactive.
    EditState().inputWhileInactive = true;
    // The point is the title's left edge in the first row below the bar, in screen coordinates.
    // Example: window at (100, 50), bar at (0, 20) in it and 24 high, title left 60 gives (160,
    // 94). The bar passes itself twice: as invoker, which lends its style, and as the bar that
    // hears of the closing.
    menu->OpenAt({origin.x + GetWindowX() + title.left, origin.y + GetWindowY() + GetHeight()}, *this, *this);
}

void NMenuBarCore::MeasureItems(int32_t heightLimit) {
    NControlWriteLock lock(*this);
    NMeasuringDrawer measuring(*this);
    NDrawer* drawer = measuring.Get();
    for (NMenuBarItem* item : items_) {
        // Cleared first, so that a title without content, or every title when there is no drawer,
        // counts as 0 x 0 and not with an old size.
        item->width = 0;
        item->height = 0;
        if (!item->content || drawer == nullptr)
            continue;
        item->content.MakePrivate().SetAlignment(kAlignCenter);
        item->content->GetSize(*drawer, item->width, item->height);
        // Fitting to the bar's height never narrows a title. Example: limit 40, measured 50 x 30,
        // width for that height 35: the title becomes 50 x 40.
        if (item->height < heightLimit && item->content->IsMultiLine()) {
            item->width = std::max(item->width, item->content->GetWidthForHeight(*drawer, heightLimit));
            item->height = heightLimit;
        }
        item->width = std::max(0, item->width);
        item->height = std::max(0, item->height);
    }
}

// Bounds are inclusive. Example: margins 6 and 6, overlap 2, widths 40 and 30. Title 0 spans 0 to
// 51; title 1 starts at 6 + 6 + 40 - 2 = 50 and ends at 50 + 30 + 12 - 1 = 91, so the two share
// columns 50 and 51.
NRect NMenuBarCore::GetItemRectangle(int32_t index) const {
    NControlReadLock lock(*this);
    const NRect area{0, 0, GetWidth() - 1, GetHeight() - 1};
    if (!IsValidIndex(index))
        return area;
    const BarMetrics metrics = MetricsOf(*this);
    // Summed in 64 bits and clamped at the end, so that very wide titles cannot overflow the
    // coordinates.
    int64_t left = area.left;
    for (int32_t before = 0; before < index; ++before)
        left += int64_t{metrics.right} + metrics.left + items_[before]->width - metrics.overlap;
    const int64_t right = left + items_[index]->width + metrics.right + metrics.left - 1;
    return {static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)), area.top,
            static_cast<int32_t>(std::clamp<int64_t>(right, INT32_MIN, INT32_MAX)), area.bottom};
}

NRect NMenuBarCore::GetItemContentRectangle(int32_t index) const {
    NRect rectangle = GetItemRectangle(index);
    if (!IsValidIndex(index))
        return rectangle;
    const BarMetrics metrics = MetricsOf(*this);
    // What remains is the measured width: a title from 50 to 91 with margins of 6 gives 56 to 85,
    // 30 columns.
    rectangle.left += metrics.left;
    rectangle.right -= metrics.right;
    return rectangle;
}

int32_t NMenuBarCore::GetItemAt(int32_t x, int32_t y) const {
    NControlReadLock lock(*this);
    // Going upwards gives the columns shared by two neighbours to the left one, whichever of them
    // is active.
    for (int32_t index = 0; index < items_.GetCount(); ++index) {
        const NRect rectangle = GetItemRectangle(index);
        if (x >= rectangle.left && x <= rectangle.right && y >= rectangle.top && y <= rectangle.bottom)
            return index;
    }
    return -1;
}

void NMenuBarCore::GetMinimalContentSize(int32_t& width, int32_t& height) {
    NControlWriteLock lock(*this);
    width = 0;
    height = 0;
    // Must come before the overlap is subtracted: for no titles the factor below would be -1 and
    // the width one overlap instead of 0.
    if (items_.IsEmpty())
        return;
    MeasureItems(GetHeight());
    const BarMetrics metrics = MetricsOf(*this);
    int64_t total = 0;
    for (const NMenuBarItem* item : items_) {
        total += int64_t{metrics.right} + item->width + metrics.left;
        height = std::max(height, item->height);
    }
    // One overlap fewer than titles. With the widths 40 and 30, margins 6 and overlap 2: 52 + 42 -
    // 2 = 92, the right edge of the last title plus one.
    total -= int64_t{metrics.overlap} * (items_.GetCount() - 1);
    width = static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
}

void NMenuBarCore::OnPlacementChanged() {
    NControl::OnPlacementChanged();
    // The height decides how wide a multi-line title gets, and each width moves the titles after
    // it.
    MeasureItems(GetHeight());
}

void NMenuBarCore::Paint(NDrawer& drawer) {
    NControlReadLock lock(*this);
    if (items_.IsEmpty())
        return;
    NStyle* style = GetStyle();
    if (style == nullptr)
        return;
    const NRect clip = drawer.GetClipRect();
    const uint8_t drawState = GetDrawState();
    const int32_t bottom = GetEffectiveSize().height - 1;
    const NRect area{0, 0, GetWidth() - 1, GetHeight() - 1};
    auto paintTitle = [&](int32_t index) {
        const NRect title = GetItemRectangle(index);
        // Only the clip is cut down. Style and content still get the full title rectangle, so a
        // partly covered title keeps its layout.
        NRect paint = NRectIntersection(NRectIntersection(title, area), clip);
        paint.top = std::max(paint.top, 0);
        paint.bottom = std::min(paint.bottom, bottom);
        if (NRectIsEmpty(paint))
            return;
        drawer.SetClipRect(paint);
        const NMenuBarItem& item = *items_[index];
        style->PaintMenuBarItem(*this, drawer, {title.left, 0, title.right, bottom}, index == activeItem_,
                                item.enabled);
        PaintItem(drawer, index, GetItemContentRectangle(index), drawState);
    };
    for (int32_t index = 0; index < items_.GetCount(); ++index)
        if (index != activeItem_)
            paintTitle(index);
    if (IsValidIndex(activeItem_))
        paintTitle(activeItem_);
    // Each painted title left its own narrower clip behind.
    drawer.SetClipRect(clip);
}

void NMenuBarCore::PaintItem(NDrawer& drawer, int32_t index, const NRect& rectangle, uint8_t drawState) {
    const NMenuBarItem* item = GetItem(index);
    if (item == nullptr || !item->content)
        return;
    const uint8_t previous = drawer.GetDrawState();
    // Only the enabled bit is taken away, other states of the bar still apply. The old state is
    // restored below because the next title uses the same drawer.
    drawer.SetDrawState(item->enabled ? drawState : static_cast<uint8_t>(drawState & ~kDrawEnabled));
    item->content->Paint(drawer, rectangle);
    drawer.SetDrawState(previous);
}

bool NMenuBarCore::OnPointer(const NSystemEvent& event) {
    const int32_t x = event.x - GetWindowX();
    const bool press = event.type == NSystemEventType::LeftButtonDown;
    // The system also reports a move when a drop-down appears or goes under a resting pointer: only a
    // pointer that really moved slides to another title, or Left and Right would snap back to it.
    const NPoint pointer{event.x, event.y};
    const bool moved = pointer.x != lastPointer_.x || pointer.y != lastPointer_.y;
    lastPointer_ = pointer;
    if (!press && !moved)
        return true;
    const NControlWatch self = Watch();
    int32_t index = -1;
    {
        NControlWriteLock lock(*this);
        if (press)
            menuMode_ = !menuMode_;
        // Only the column counts: the test is made at half the bar's height, whatever row the
        // pointer is in.
        index = GetItemAt(x, GetHeight() / 2);
        NMenuBarItem* item = GetItem(index);
        if (press && item != nullptr && item->GetMenuControl() == nullptr) {
            if (item->enabled) {
                item->OnClick.Post(&gEventProcessor, NOnNotifyParams{nullptr, item});
                PostReport(nullptr, index);
            }
            // A disabled plain title gets here too: its press posts nothing but still ends menu
            // mode and the highlight.
            menuMode_ = false;
            SetActiveItem(-1);
            return true;
        }
    }
    if (self.IsAlive())
        SetActiveItem(index);
    return true;
}

bool NMenuBarCore::OnKeyDown(const NSystemEvent& event) {
    switch (event.key) {
    case kKeyEnter:
        menuMode_ = true;
        OpenItemMenu(activeItem_);
        return true;
    case kKeyLeft:
        SetActiveItem(std::max(0, activeItem_ - 1));
        return true;
    case kKeyRight:
        // Stops at the last title. Without an active title -1 + 1 gives the first one, and on an
        // empty bar the bound itself is -1.
        SetActiveItem(std::min(GetItemCount() - 1, activeItem_ + 1));
        return true;
    default:
        if (activeItem_ < 0 && GetItemCount() > 0)
            SetActiveItem(0);
        return NControl::ProcessKeyboardEvent(event);
    }
}

// A menu under a bar does not hide itself: NMenuCore::CloseMenu just sends this event, and the
// SetActiveItem calls below take the window down.
void NMenuBarCore::OnMenuClosed(const NSystemEvent& event) {
    NMenuCore* menu = dynamic_cast<NMenuCore*>(event.menu);
    // Only the drop-down of the active title speaks for the bar; one taken up before reports nothing.
    const NMenuBarItem* active = GetItem(activeItem_);
    if (menu == nullptr || active == nullptr || active->GetMenu() != menu)
        return;
    const NControlWatch self = Watch();
    // Cleared before SetActiveItem, which in menu mode would open the cancelled menu again instead
    // of hiding it.
    menuMode_ = false;
    if (event.menuResult == kModalCancelled) {
        SetActiveItem(activeItem_);
    } else {
        // Kept for the report, since SetActiveItem(-1) clears activeItem_.
        const int32_t index = activeItem_;
        SetActiveItem(-1);
        if (self.IsAlive())
            PostReport(menu, index);
    }
    if (self.IsAlive())
        GetWindow()->ActivateWindow();
}

bool NMenuBarCore::ProcessKeyboardEvent(const NSystemEvent& event) {
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
    case NSystemEventType::MouseMove:
        if (items_.IsEmpty())
            return NControl::ProcessKeyboardEvent(event);
        return OnPointer(event);
    case NSystemEventType::MouseLeave:
        // No real position equals this one, so the first event after a return counts as a move
        // even at the same spot.
        lastPointer_ = {INT32_MIN, INT32_MIN};
        // In menu mode the highlight stays, as the pointer may just have gone down into the menu.
        if (!HasFocus() && !menuMode_)
            SetActiveItem(-1);
        return NControl::ProcessKeyboardEvent(event);
    case NSystemEventType::KeyDown:
        return OnKeyDown(event);
    case NSystemEventType::KeyUp:
        // The presses of these keys were handled in OnKeyDown, so their releases must not reach
        // the base class alone.
        if (event.key == kKeyEnter || event.key == kKeyLeft || event.key == kKeyRight)
            return true;
        if (activeItem_ < 0 && GetItemCount() > 0)
            SetActiveItem(0);
        return NControl::ProcessKeyboardEvent(event);
    case NSystemEventType::FocusGained:
        if (activeItem_ < 0 && GetItemCount() > 0)
            SetActiveItem(0);
        return NControl::ProcessKeyboardEvent(event);
    case NSystemEventType::FocusLost:
        SetActiveItem(-1);
        return NControl::ProcessKeyboardEvent(event);
    case NSystemEventType::MenuClosed:
        OnMenuClosed(event);
        return true;
    default:
        return NControl::ProcessKeyboardEvent(event);
    }
}

NStdCursor NMenuBarCore::GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) {
    // GetItem accepts the -1 of a miss. Unlike in OnPointer, the real row counts here.
    const NMenuBarItem* item = GetItem(GetItemAt(x, y));
    if (item != nullptr && item->enabled)
        return NStdCursor::Link;
    return NControl::GetCursorAt(x, y, cursor);
}
