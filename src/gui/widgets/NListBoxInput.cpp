/*
 * Turns system events into changes of the current item, the marks, the check boxes and the item
 * order. ProcessKeyboardEvent receives mouse events as well as keys and hands each kind to its own
 * handler; presses, wheel steps and navigation keys then meet in SelectFromEvent. A press, the
 * drag moves after it and the release share buttonHeld_ and itemsMoved_, so they rely on arriving
 * in that order. Handlers hold a ListGuard while they read or change items and call each other
 * under it, so guards must be able to nest on one thread. SelectFromEvent is entered without a
 * guard from here.
 */
#include "gui/controls/NGeometry.h"
#include "gui/widgets/NListBoxCore.h"
#include "gui/widgets/NScrollBar.h"

#include <algorithm>

// Mouse and keyboard input of the list box core: presses, releases, drags, the wheel and keys.

namespace {

constexpr uint32_t kKeySpace = 32;
constexpr uint32_t kKeyPageUp = 33;
constexpr uint32_t kKeyPageDown = 34;
constexpr uint32_t kKeyEnd = 35;
constexpr uint32_t kKeyHome = 36;
constexpr uint32_t kKeyA = 65;

} // namespace

// Tests the whole client rectangle, so blank space below the last item counts as inside.
bool NListBoxCore::IsInsideItems(int32_t x, int32_t y) const noexcept {
    return NRectContainsPoint(GetClientRectangle(), {x, y});
}

bool NListBoxCore::ProcessKeyboardEvent(const NSystemEvent& event) {
    // With no items the base control handles the event, so the handlers below may rely on at least
    // one item; End, for example, computes the count minus 1.
    if (GetItemCount() == 0)
        return NControl::ProcessKeyboardEvent(event);
    const int32_t x = event.x - GetWindowX();
    const int32_t y = event.y - GetWindowY();
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
        return ProcessPress(event, x, y);
    case NSystemEventType::LeftButtonUp: {
        buttonHeld_ = false;
        // The flag is cleared before the post, and the post comes before the inside test, so a
        // drag that ends outside the list is still reported, once.
        if (itemsMoved_) {
            itemsMoved_ = false;
            OnItemsMoved.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
        }
        if (!IsInsideItems(x, y))
            return NControl::ProcessKeyboardEvent(event);
        int32_t index = -1;
        {
            const ListGuard guard(*this, true);
            index = GetItemAt(x, y);
            // A release counts for the item that is current; on another item it is consumed
            // without further effect.
            if (!IsValidIndex(index) || index != currentIndex_)
                return true;
        }
        // Unlocked, as every call of it: a menu chooses here and its close handlers may delete it.
        SelectFromEvent(event, index);
        return true;
    }
    case NSystemEventType::MouseMove:
        if (HasOption(kSelectOnMove))
            return ProcessPress(event, x, y);
        // A move drags items when a press inside the list has set buttonHeld_ and the list allows
        // reordering; otherwise it is consumed.
        if (buttonHeld_ && HasOption(kItemsMovable))
            return ProcessDragMove(x, y);
        return true;
    case NSystemEventType::MouseWheel:
        return ProcessWheel(event);
    case NSystemEventType::KeyDown:
        return ProcessKeyDown(event);
    case NSystemEventType::KeyUp:
        return ProcessKeyUp(event);
    default:
        return NControl::ProcessKeyboardEvent(event);
    }
}

bool NListBoxCore::ProcessPress(const NSystemEvent& event, int32_t x, int32_t y) {
    itemsMoved_ = false;
    // A press outside is consumed before buttonHeld_ is set, so it cannot begin a drag.
    if (!IsInsideItems(x, y))
        return true;
    int32_t index = -1;
    {
        const ListGuard guard(*this, true);
        buttonHeld_ = true;
        index = GetItemAt(x, y);
        if (!IsValidIndex(index))
            return true;
        const uint8_t flags = ReadItemFlags(index);
        // A move standing in for a press (select on move) never toggles a check.
        if (event.type == NSystemEventType::LeftButtonDown && HasOption(kItemChecks) &&
            (flags & NItemFlags::kHasCheckBox) != 0 &&
            NRectContainsPoint(GetCheckBoxRectangle(index), {x, y})) {
            ToggleItemCheck(index, true);
            return true;
        }
        // Tested after the check box, so with this option a disabled item cannot be selected, yet
        // a press on its box still reaches ToggleItemCheck.
        if (HasOption(kEnabledItemsOnly) && (flags & NItemFlags::kEnabled) == 0)
            return true;
    }
    // Unlocked: a menu opens its sub-menu here, which moves the focus.
    SelectFromEvent(event, index);
    return true;
}

bool NListBoxCore::ProcessDragMove(int32_t x, int32_t y) {
    const ListGuard guard(*this, true);
    // GetItemAt also answers for points above and below the view, so dragging past an edge yields
    // an item out of view, which MakeItemVisible then scrolls to.
    const int32_t index = GetItemAt(x, y);
    if (!IsValidIndex(index) || index == currentIndex_)
        return true;
    // Must run before currentIndex_ changes: the distance is measured from the old current item,
    // and in single selection that is the item to be moved.
    MoveSelectionBy(index - currentIndex_);
    currentIndex_ = index;
    anchorIndex_ = index;
    MakeItemVisible(index);
    InvalidateInWindow();
    OnItemsMoving.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
    itemsMoved_ = true;
    return true;
}

void NListBoxCore::MoveSelectionBy(int32_t delta) {
    const int32_t count = GetItemCount();
    const auto move = [&](int64_t from, int64_t to) {
        MoveItemInList(static_cast<int32_t>(std::clamp<int64_t>(from, 0, count - 1)),
                       static_cast<int32_t>(std::clamp<int64_t>(to, 0, count - 1)));
    };
    if (!HasOption(kMultiSelect)) {
        // The sum is 64-bit and clamped by `move`, so a distance past either end stops at the
        // first or last item.
        move(currentIndex_, int64_t{currentIndex_} + delta);
        return;
    }
    const auto marked = [&](int32_t index) { return (ReadItemFlags(index) & NItemFlags::kMarked) != 0; };
    if (delta < 0) {
        // From the top down; each marked item stops below the one moved before it, so a block that
        // reaches the top stays packed there in its order.
        int64_t next = 0;
        // With items 1 and 2 marked and a delta of -2, item 1 goes to max(0, -1) = 0 and next
        // becomes 1; item 2 goes to max(1, 0) = 1.
        for (int32_t j = 0; j < count; ++j) {
            if (!marked(j))
                continue;
            move(j, std::max(next, int64_t{j} + delta));
            next = std::max(next, int64_t{j} + delta) + 1;
        }
    } else {
        int64_t limit = count - 1;
        // The mirror case runs from the bottom up so that marked items do not pass each other. In
        // a list of 6 with 3 and 4 marked and a delta of 3, item 4 goes to min(5, 7) = 5, the
        // limit drops to 4, and item 3 goes to 4.
        for (int32_t j = count - 1; j >= 0; --j) {
            if (!marked(j))
                continue;
            move(j, std::min(limit, int64_t{j} + delta));
            limit = std::min(limit, int64_t{j} + delta) - 1;
        }
    }
}

bool NListBoxCore::ProcessWheel(const NSystemEvent& event) {
    if (HasOption(kSelectOnMove))
        return true;
    // A visible scroll bar takes the wheel and scrolls the view; without one the wheel moves the
    // selection instead.
    if (scrollBar_ != nullptr && scrollBar_->IsShownOnScreen()) {
        scrollBar_->ProcessKeyboardEvent(event);
        return true;
    }
    int64_t steps = event.GetWheelSteps();
    // In a grid one wheel step is a whole row, which keeps the column: with 3 columns, 2 steps
    // move by 6 items.
    if (!IsMeasuredMode())
        steps *= columnCount_;
    SelectFromEvent(event, static_cast<int32_t>(std::clamp<int64_t>(currentIndex_ - steps, -1, INT32_MAX)));
    return true;
}

// Tells whether Enter or Space has something to switch on the current item. ProcessKeyUp asks the
// same question as ProcessKeyDown, so a release is consumed when its press was.
bool NListBoxCore::HasToggleForKey(uint32_t key) const {
    const ListGuard guard(*this, false);
    if (key == kKeyEnter && HasOption(kMultiSelect))
        return true;
    return HasOption(kItemChecks) && (ReadFlags(currentIndex_) & NItemFlags::kHasCheckBox) != 0;
}

bool NListBoxCore::ProcessKeyDown(const NSystemEvent& event) {
    const auto select = [&](int64_t index) {
        // Clamping to -1 rather than 0 keeps a step before the first item an invalid index, which
        // SelectFromEvent ignores, and the narrowing cannot wrap round.
        SelectFromEvent(event, static_cast<int32_t>(std::clamp<int64_t>(index, -1, INT32_MAX)));
        return true;
    };
    const int64_t current = currentIndex_;
    const int64_t step = IsMeasuredMode() ? 1 : columnCount_;
    switch (event.key) {
    case kKeyEnter:
        // Enter has an order of meanings: toggle the mark in multiple selection, else toggle the
        // check box, else post OnEnter. The base control sees the key when OnEnter has no handler.
        if (HasOption(kMultiSelect)) {
            SetMarked(currentIndex_, (ReadFlags(currentIndex_) & NItemFlags::kMarked) == 0, true);
            return true;
        }
        if (HasToggleForKey(kKeyEnter)) {
            ToggleItemCheck(currentIndex_, true);
            return true;
        }
        OnEnter.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
        return OnEnter.GetHandlerCount() > 0 || NControl::ProcessKeyboardEvent(event);
    case kKeySpace:
        // Space checks as the usage help says: the current item, or every marked item with it.
        if (!HasToggleForKey(kKeySpace))
            return NControl::ProcessKeyboardEvent(event);
        ToggleItemCheck(currentIndex_, true);
        return true;
    case kKeyPageUp:
        return select(current - visibleCount_);
    case kKeyPageDown:
        return select(current + visibleCount_);
    case kKeyEnd:
        return select(GetItemCount() - 1);
    case kKeyHome:
        return select(0);
    case kKeyUp:
        return select(current - step);
    case kKeyDown:
        return select(current + step);
    case kKeyLeft:
    case kKeyRight:
        if (columnCount_ < 2)
            return true;
        // A grid is filled row by row, so the neighbours to the left and right are the previous
        // and next index.
        if (!IsMeasuredMode())
            return select(event.key == kKeyLeft ? current - 1 : current + 1);
        {
            const NRect area = GetClientRectangle();
            const NRect item = GetItemRectangle(currentIndex_);
            // Measured columns are filled from top to bottom, so the sideways neighbour is found
            // by position: a point one column width from the item's middle, level with its top.
            // With columns 100 wide, an item at 100..199 has its middle at 149, and Left probes x
            // = 49.
            const int32_t middle = static_cast<int32_t>((int64_t{item.left} + item.right) / 2);
            if (event.key == kKeyLeft) {
                // In the leftmost column there is nothing further left to probe, so Left goes to
                // the first visible item; Right in the last column likewise goes to the last
                // visible one.
                if (int64_t{item.left} < int64_t{area.left} + columnWidth_)
                    return select(firstVisible_);
                return select(GetItemAt(middle - columnWidth_, item.top));
            }
            if (int64_t{item.right} > int64_t{area.right} - columnWidth_)
                return select(int64_t{firstVisible_} + visibleCount_ - 1);
            return select(GetItemAt(middle + columnWidth_, item.top));
        }
    case kKeyA:
        if (HasOption(kMultiSelect) && (event.modifiers & kModCtrl) != 0) {
            SelectAll(true, true);
            return true;
        }
        return NControl::ProcessKeyboardEvent(event);
    default:
        return NControl::ProcessKeyboardEvent(event);
    }
}

bool NListBoxCore::ProcessKeyUp(const NSystemEvent& event) {
    switch (event.key) {
    case kKeyEnter:
        if (HasToggleForKey(kKeyEnter) || OnEnter.GetHandlerCount() > 0)
            return true;
        return NControl::ProcessKeyboardEvent(event);
    case kKeySpace:
        return HasToggleForKey(kKeySpace) || NControl::ProcessKeyboardEvent(event);
    // Releases of navigation keys are consumed because ProcessKeyDown consumes their presses.
    case kKeyPageUp:
    case kKeyPageDown:
    case kKeyEnd:
    case kKeyHome:
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown:
        return true;
    default:
        return NControl::ProcessKeyboardEvent(event);
    }
}

void NListBoxCore::SelectFromEvent(const NSystemEvent& event, int32_t index) {
    // A release selects nothing in this implementation, since the press has already done it.
    if (event.type == NSystemEventType::LeftButtonUp || !IsValidIndex(index))
        return;
    if (!HasOption(kMultiSelect)) {
        SetSelected(index, true);
        return;
    }
    {
        const ListGuard guard(*this, true);
        const bool ctrl = (event.modifiers & kModCtrl) != 0;
        const bool shift = (event.modifiers & kModShift) != 0;
        // Without Ctrl, choosing another item drops the old marks first. Choosing the current item
        // again keeps them, so a group of marked items can be dragged by it.
        if (index != currentIndex_ && !ctrl)
            SelectAll(false, false);
        if (shift) {
            // The range from the anchor, which `Actualise` keeps in the list.
            const int32_t anchor = std::clamp(anchorIndex_, 0, GetItemCount() - 1);
            // Both ends are included and the anchor is left alone, so later ranges start at the
            // same place. With the anchor at 2, Shift on item 5 marks 2 to 5; Shift on item 1 then
            // clears those and marks 1 to 2.
            for (int32_t k = std::min(index, anchor); k <= std::max(index, anchor); ++k)
                SetMarked(k, true, false);
            InvalidateItem(index);
            InvalidateItem(currentIndex_);
            currentIndex_ = index;
            // Shown, so that Shift with Down or Page Down extends the range below the view visibly.
            MakeItemVisible(index);
        } else {
            if (ctrl)
                SetMarked(index, (ReadItemFlags(index) & NItemFlags::kMarked) == 0, false);
            else if (index != currentIndex_)
                SetMarked(index, true, false);
            InvalidateItem(index);
            SetSelected(index, false);
        }
    }
    // Posted after the guard's block has ended, and once for the whole change however many marks
    // it touched.
    OnSelect.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

NStdCursor NListBoxCore::GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) {
    {
        const ListGuard guard(*this, false);
        const int32_t index = GetItemAt(x, y);
        if (IsValidIndex(index) && HasOption(kItemChecks)) {
            const uint8_t flags = ReadItemFlags(index);
            // Over a check box the cursor shows whether the item is enabled. Elsewhere the base
            // control decides, after the guard is released.
            if ((flags & NItemFlags::kHasCheckBox) != 0 &&
                NRectContainsPoint(GetCheckBoxRectangle(index), {x, y}))
                return (flags & NItemFlags::kEnabled) != 0 ? NStdCursor::Link : NStdCursor::No;
        }
    }
    return NControl::GetCursorAt(x, y, cursor);
}
