/*
 * Places the items in the client rectangle, keeps the scroll state in step with them and paints
 * them. Grid mode computes places from one row height and fills row by row; measured mode fills
 * columns from top to bottom with items of differing heights, and WalkMeasured is the one routine
 * that decides those places for scrolling, hit tests and painting alike. Actualise settles the
 * current item and the columns first, then UpdateScrolling derives firstVisible_ and the visible
 * counts, on which the geometry methods depend. Coordinates are computed in 64 bits and narrowed
 * by clamping.
 */
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "gui/controls/NGeometry.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NListBoxCore.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NScrollBar.h"

#include <algorithm>
#include <limits>
#include <optional>

// Geometry, measuring, scrolling, actualising and painting of the list box core.

namespace {

int32_t ClampToInt32(int64_t value) noexcept {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Rectangles include their last row and column, hence the + 1: top 0 and bottom 19 make 20 rows,
// and bottom = top - 1 makes an empty height of 0.
int32_t Height(const NRect& rectangle) noexcept {
    return ClampToInt32(int64_t{rectangle.bottom} - rectangle.top + 1);
}

int32_t Width(const NRect& rectangle) noexcept {
    return ClampToInt32(int64_t{rectangle.right} - rectangle.left + 1);
}

NCheckBoxState CheckStateOf(uint8_t flags) noexcept {
    // Any masked value other than 0 and 2 reads as checked.
    switch (flags & NItemFlags::kCheckState) {
    case 0:
        return NCheckBoxState::Off;
    case 2:
        return NCheckBoxState::Grayed;
    default:
        return NCheckBoxState::On;
    }
}

/// The side of an item's check box in pixels: the style reads its metric as written, so it is scaled here,
/// once, as the row height is.
int32_t CheckBoxSize(const NControl& control) {
    NStyle* style = control.GetStyle();
    // Without a style the side is 0, which gives an empty box.
    if (style == nullptr)
        return 0;
    // Clamped both before and after scaling, so a negative metric counts as 0 and the scaled side
    // stays within bounds too.
    const int32_t size = std::clamp(style->GetMetric(NStdMetric::ListBoxItemCheckBoxSize), 0, 32767);
    return std::clamp(NStyleConvertSizeY(&control, size), 0, 32767);
}

/// The check box square of an item's rectangle: `margin` pixels in from its left, centred down its height.
NRect CheckBoxWithin(const NControl& control, const NRect& item, int32_t margin) {
    const int32_t size = CheckBoxSize(control);
    const int64_t left = int64_t{item.left} + margin;
    // For an item with top 100 and height 20 and a box of 13, the top is 100 + 10 - 6 = 104 and
    // the bottom 116.
    const int64_t top = int64_t{item.top} + Height(item) / 2 - size / 2;
    return {ClampToInt32(left), ClampToInt32(top), ClampToInt32(left + size - 1),
            ClampToInt32(top + size - 1)};
}

} // namespace

/// Lends one drawer to every measurement of a layout walk, so that a walk asks the renderer once.
class NListBoxCore::MeasuringScope {
public:
    explicit MeasuringScope(NListBoxCore& list) : list_(list) {
        // A scope inside another one, or one in grid mode, leaves drawer_ empty and so lends
        // nothing.
        if (list.measuringDrawer_ != nullptr || !list.IsMeasuredMode())
            return;
        drawer_.emplace(list);
        list.measuringDrawer_ = drawer_->Get();
    }
    // The scope that lent the drawer is the one that takes it back. The pointer is cleared in the
    // body, before drawer_ itself is destroyed, so the list is not left with a dangling pointer.
    ~MeasuringScope() {
        if (drawer_)
            list_.measuringDrawer_ = nullptr;
    }
    MeasuringScope(const MeasuringScope&) = delete;
    MeasuringScope& operator=(const MeasuringScope&) = delete;

private:
    NListBoxCore& list_;
    std::optional<NMeasuringDrawer> drawer_;
};

/// One item placed by a measured-mode walk: its column and its band (the bottom may lie below the items'
/// area for the cut item of the last column).
struct NListBoxCore::MeasuredPlace {
    int32_t index = 0;
    int32_t column = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    bool cut = false;
};

/// The counts of a measured-mode walk: `next` is the first item it did not place, `endY` the row below
/// the last placed item of the last column used.
struct NListBoxCore::MeasuredLayout {
    int32_t visible = 0;
    // Leaves out the cut item; paging and MakeItemVisible count by this number.
    int32_t fullyVisible = 0;
    int32_t next = 0;
    int64_t endY = 0;
    bool cut = false;
};

// Places items from `first` on, column by column, and calls `visit` for each. With rows 0..99, 2
// columns and five items of height 40, items 0 and 1 fill the first column, since item 2 would end
// at 119; items 2 and 3 follow in the second, and item 4 is placed there at 80..119, cut. The
// result is visible 5, fullyVisible 4, next 5 and endY 120.
NListBoxCore::MeasuredLayout
NListBoxCore::WalkMeasured(int32_t first, const std::function<bool(const MeasuredPlace&)>& visit) {
    const MeasuringScope scope(*this);
    const NRect area = GetClientRectangle();
    const int32_t count = GetItemCount();
    MeasuredLayout layout;
    layout.next = std::max(first, 0);
    layout.endY = area.top;
    // An area without height places nothing: `next` stays at the starting item and both counts at
    // 0.
    if (area.bottom < area.top)
        return layout;
    int32_t i = layout.next;
    for (int32_t column = 0; column < columnCount_ && i < count; ++column) {
        const bool lastColumn = column == columnCount_ - 1;
        int64_t y = area.top;
        while (i < count) {
            // An item taller than the whole area fails this test in each column but the last, so
            // it ends up there, cut.
            const int64_t bottom = y + MeasureItem(i) - 1;
            // An item that does not fit wholly starts the next column; the last column shows it cut.
            if (!lastColumn && bottom > area.bottom)
                break;
            const MeasuredPlace place{i, column, ClampToInt32(y), ClampToInt32(bottom), bottom > area.bottom};
            ++layout.visible;
            if (!place.cut)
                ++layout.fullyVisible;
            ++i;
            y = bottom + 1;
            layout.endY = y;
            // A visitor stops the walk by returning false. The item it was shown is already
            // counted, and `next` is the one after it.
            if (visit && !visit(place)) {
                layout.next = i;
                return layout;
            }
            if (place.cut) {
                layout.cut = true;
                break;
            }
            // The column is filled exactly to its last row, so the next item belongs to the next
            // column.
            if (y > area.bottom)
                break;
        }
    }
    layout.next = i;
    return layout;
}

// Returns the height of one item in pixels. Own and content heights are at least 1, so that a walk
// moves on and GetItemAt can divide by them.
int32_t NListBoxCore::MeasureItem(int32_t index) {
    const ListGuard guard(*this, false);
    if (!HasItems())
        return 0;
    if (!IsValidIndex(index))
        return 1;
    switch (GetItemHeightMode()) {
    case NListItemHeight::StyleMetric:
        return GetStyleItemHeight();
    case NListItemHeight::Own:
    case NListItemHeight::Content:
        break;
    }
    int64_t width = Width(GetClientRectangle());
    const uint8_t flags = ReadItemFlags(index);
    // The content is laid out beside the check box, so the box's column is taken off the width
    // before the content is asked for its height.
    if (HasOption(kItemChecks) && (flags & NItemFlags::kHasCheckBox) != 0)
        width -= GetCheckBoxColumnWidth();
    const int32_t contentWidth = ClampToInt32(width);
    if (GetItemHeightMode() == NListItemHeight::Own)
        return std::max(MeasureOwnItem(index, contentWidth), 1);
    const NContentRef content = ReadItemContent(index, flags);
    if (!content)
        return 1;
    std::optional<NMeasuringDrawer> ownDrawer;
    NDrawer* drawer = measuringDrawer_;
    // Within a walk the drawer is lent by MeasuringScope; single calls, such as those of GetItemAt
    // or the backward fill in UpdateMeasuredScrolling, make their own for this one item.
    if (drawer == nullptr) {
        ownDrawer.emplace(*this);
        drawer = ownDrawer->Get();
    }
    if (drawer == nullptr)
        return 1;
    // When the check box column leaves no width, the content is asked for its own needed height
    // instead.
    const int32_t height = contentWidth > 0 ? content->GetSizeForWidth(*drawer, contentWidth)
                                            : content->GetNeededHeight(*drawer);
    return std::max(height, 1);
}

// ---- Scrolling.

void NListBoxCore::UpdateScrolling() {
    const ListGuard guard(*this, true);
    const int32_t count = GetItemCount();
    // The early return also keeps the clamp at the end valid, as its upper bound is the count
    // minus 1.
    if (count == 0) {
        visibleCount_ = 0;
        fullyVisibleCount_ = 0;
        visibleRows_ = 0;
        firstVisible_ = 0;
        scrollBar_->SetRange(0, 0, 0, 1, false);
        scrollBar_->SetEnabled(false);
        return;
    }
    int64_t maximum = count - 1;
    if (IsMeasuredMode()) {
        UpdateMeasuredScrolling(count);
    } else {
        const int32_t height = Height(GetClientRectangle());
        const int32_t rowHeight = GetItemHeight();
        // With a height of 105, rows of 20 and 3 columns there are 5 whole rows, so 15 items are
        // fully visible; the remaining 5 pixels show part of another row, which makes
        // visibleCount_ 18.
        visibleRows_ = std::max(0, height / rowHeight);
        fullyVisibleCount_ = ClampToInt32(int64_t{visibleRows_} * columnCount_);
        visibleCount_ = fullyVisibleCount_;
        if (height > 0 && height % rowHeight != 0)
            visibleCount_ = ClampToInt32(int64_t{visibleCount_} + columnCount_);
        // In a grid the range is rounded up to whole rows: 10 items in 3 columns give 3 * (12 / 3)
        // = 12.
        if (columnCount_ >= 2)
            maximum = columnCount_ * ((int64_t{columnCount_} + count - 1) / columnCount_);
    }
    // A list without room for a whole row still pages by one item, and shows an item of the list on top.
    scrollBar_->SetRange(0, ClampToInt32(maximum), firstVisible_, std::max(fullyVisibleCount_, 1), false);
    // The position is read back from the scroll bar after its range is set, so both agree on it,
    // and then held within the list.
    firstVisible_ = std::clamp(scrollBar_->GetPosition(), 0, count - 1);
}

// Derives the visible counts by walking from firstVisible_, and may move firstVisible_ back when
// the list ends within the view.
void NListBoxCore::UpdateMeasuredScrolling(int32_t count) {
    MeasuredLayout layout = WalkMeasured(firstVisible_, nullptr);
    if (layout.next >= count && firstVisible_ > 0) {
        // The end of the list is in view: fill the view backwards so that no room is left at the bottom.
        const NRect area = GetClientRectangle();
        // In one column an earlier start just adds heights, so no new walk is needed. With the
        // area ending at row 99 and endY at 70, an item of height 30 still fits, as 70 + 30 - 1 =
        // 99; the next one does not.
        if (columnCount_ == 1) {
            for (int32_t k = firstVisible_ - 1; k >= 0; --k) {
                const int64_t height = MeasureItem(k);
                if (layout.endY + height - 1 > area.bottom)
                    break;
                layout.endY += height;
                ++layout.visible;
                ++layout.fullyVisible;
                firstVisible_ = k;
            }
        } else {
            // With several columns an earlier start can shift each column break, so every
            // candidate is walked anew. It is accepted while the last item remains wholly in view,
            // and the first failure ends the search.
            for (int32_t k = firstVisible_ - 1; k >= 0; --k) {
                const MeasuredLayout earlier = WalkMeasured(k, nullptr);
                if (earlier.cut || earlier.next < count)
                    break;
                firstVisible_ = k;
                layout = earlier;
            }
        }
    }
    visibleRows_ = 0;
    // At least one item counts as fully visible even if it is cut, so paging still advances.
    fullyVisibleCount_ = std::max(layout.fullyVisible, 1);
    visibleCount_ = std::max(layout.visible, fullyVisibleCount_);
}

void NListBoxCore::SetFirstVisible(int32_t index) {
    {
        const ListGuard guard(*this, true);
        const int64_t count = GetItemCount();
        if (count == 0)
            return;
        int64_t first = index;
        const int64_t fully = fullyVisibleCount_;
        const int64_t columns = columnCount_;
        if (!IsMeasuredMode() && columns >= 2) {
            // A grid scrolls by whole rows, so the index is rounded down to the start of its row,
            // and a start too close to the end is pulled back. With 10 items, 3 columns and 6
            // fully visible, index 9 gives 13 < 15 and becomes 3 * (7 / 3) = 6.
            first = columns * (first / columns);
            if (count + columns < fully + first)
                first = columns * ((columns + count - fully) / columns);
        } else if (count < first + fully) {
            first = count - fully;
        }
        // Needed when more items fit than the list has, because the subtraction above then goes
        // below 0.
        first = std::clamp<int64_t>(first, 0, count - 1);
        // An unchanged first item ends here without repainting or posting OnScroll, which also
        // stops a scroll bar that reports the position it was just given.
        if (first == firstVisible_)
            return;
        firstVisible_ = static_cast<int32_t>(first);
        InvalidateInWindow();
        // Runs after firstVisible_ is set, because it passes that value to the scroll bar and may
        // still adjust it.
        UpdateScrolling();
    }
    OnScroll.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

void NListBoxCore::MakeItemVisible(int32_t index) {
    const ListGuard guard(*this, true);
    const int32_t count = GetItemCount();
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    // No whole row fits, so the item is simply put on top.
    if (fullyVisibleCount_ == 0) {
        SetFirstVisible(index);
        return;
    }
    if (index < firstVisible_) {
        SetFirstVisible(index);
        InvalidateInWindow();
        return;
    }
    if (int64_t{index} < int64_t{firstVisible_} + fullyVisibleCount_)
        return;
    // Scrolls just far enough to make the item the last fully visible one: with 5 fully visible,
    // index 12 gives a first item of 8. In a grid the rounding to a row can fall short: with 3
    // columns and 6 fully visible in a long list, index 10 asks for 5 and gets 3, which shows 3 to
    // 8, and the loop adds one more row.
    SetFirstVisible(index - fullyVisibleCount_ + 1);
    // In measured mode the counts change with the heights of the items that come into view.
    while (fullyVisibleCount_ > 0 && int64_t{index} >= int64_t{firstVisible_} + fullyVisibleCount_) {
        const int32_t before = firstVisible_;
        SetFirstVisible(IsMeasuredMode() ? before + 1 : before + columnCount_);
        // SetFirstVisible may refuse to go further at the end of the list; without this test the
        // loop would not end.
        if (firstVisible_ <= before)
            break;
    }
    InvalidateInWindow();
}

void NListBoxCore::OnScrollBarChange(NOnNotifyParams&) {
    const ListGuard guard(*this, true);
    SetFirstVisible(scrollBar_->GetPosition());
}

// ---- Actualising and placement.

void NListBoxCore::Actualise() {
    const ListGuard guard(*this, true);
    if (HasItems()) {
        const int32_t count = CountItems();
        currentIndex_ = std::max(currentIndex_, 0);
        if (currentIndex_ >= count) {
            currentIndex_ = count - 1;
        } else if (HasOption(kEnabledItemsOnly)) {
            // Looks forward for an enabled item. If there is none up to the end, the last item
            // becomes current although it is disabled: with 5 items and 3 and 4 disabled, current
            // item 3 runs on to 5 and is set to 4.
            while (currentIndex_ < count && (ReadItemFlags(currentIndex_) & NItemFlags::kEnabled) == 0)
                ++currentIndex_;
            if (currentIndex_ == count)
                currentIndex_ = count - 1;
        }
        // An empty list gives count - 1 = -1 above; the current index is kept at 0 instead.
        currentIndex_ = std::max(currentIndex_, 0);
        // A Shift range starts at the anchor, which must lie in the list as well.
        anchorIndex_ = std::clamp(anchorIndex_, 0, std::max(count - 1, 0));
        const int32_t width = Width(GetClientRectangle());
        // Either the count follows from the width or the width from the count: 320 pixels with
        // columns of 100 give 3 columns, while a fixed count of 3 gives columns of 106. Both stay
        // at 1 or more because they serve as divisors.
        if (HasOption(kComputeColumnCount))
            columnCount_ = std::clamp(width / columnWidth_, 1, kMaximalDescriptionNumber);
        else
            columnWidth_ = std::max(width / columnCount_, 1);
        UpdateScrolling();
        // In multiple selection a list with items has at least one marked item, so the current one
        // is marked when none is.
        if (HasOption(kMultiSelect) && GetFirstMarked() < 0 && IsValidIndex(currentIndex_)) {
            WriteItemFlagsButCheck(currentIndex_,
                                   static_cast<uint8_t>(ReadItemFlags(currentIndex_) | NItemFlags::kMarked));
            InvalidateItem(currentIndex_);
        }
    } else {
        visibleCount_ = 0;
        fullyVisibleCount_ = 0;
        firstVisible_ = 0;
        scrollBar_->SetRange(0, 0, 0, 1, false);
        scrollBar_->SetEnabled(false);
    }
    InvalidateInWindow();
}

void NListBoxCore::OnPlacementChanged() {
    const ListGuard guard(*this, true);
    NControl::OnPlacementChanged();
    // Column sizes, page size and scroll range all depend on the client rectangle, so they are
    // derived again after the base control has handled the change.
    Actualise();
}

int32_t NListBoxCore::CheckBoxMarginPixels() const {
    return std::clamp(NStyleConvertSizeX(this, checkBoxMargin_), 0, kMaximalDescriptionNumber);
}

int32_t NListBoxCore::GetCheckBoxColumnWidth() const {
    // The margin counts on both sides of the box: a box of 13 with a margin of 2 takes 17 pixels.
    return CheckBoxSize(*this) + 2 * CheckBoxMarginPixels();
}

void NListBoxCore::GetMinimalContentSize(int32_t& width, int32_t& height) {
    const ListGuard guard(*this, false);
    // Reserves room for a check box in each column and for minimalVisibleRows_ rows of the common
    // item height.
    width = ClampToInt32(int64_t{GetCheckBoxColumnWidth()} * columnCount_);
    height = ClampToInt32(int64_t{GetItemHeight()} * minimalVisibleRows_);
}

uint8_t NListBoxCore::GetPlasticDirections() {
    return kPlasticWidth | kPlasticHeight;
}

// ---- Geometry.

NRect NListBoxCore::GetItemRectangle(int32_t index) {
    const ListGuard guard(*this, false);
    const int32_t count = GetItemCount();
    if (count == 0 || index < firstVisible_ || int64_t{index} >= int64_t{firstVisible_} + visibleCount_ ||
        index >= count)
        return kEmptyRect;
    const NRect area = GetClientRectangle();
    if (!IsMeasuredMode()) {
        // Counted from the first visible item: with firstVisible_ 6 and 3 columns, index 10 gives
        // k = 4, which is column 1 of row 1.
        const int64_t k = index - firstVisible_;
        const int64_t left = area.left + (k % columnCount_) * columnWidth_;
        const int64_t top = area.top + (k / columnCount_) * GetItemHeight();
        return {ClampToInt32(left), ClampToInt32(top), ClampToInt32(left + columnWidth_ - 1),
                ClampToInt32(top + GetItemHeight() - 1)};
    }
    NRect found = kEmptyRect;
    // Heights differ, so the place is known after walking the items before it; the walk stops at
    // the one sought.
    WalkMeasured(firstVisible_, [&](const MeasuredPlace& place) {
        if (place.index != index)
            return true;
        const int64_t left = area.left + int64_t{place.column} * columnWidth_;
        found = {ClampToInt32(left), place.top, ClampToInt32(left + columnWidth_ - 1), place.bottom};
        return false;
    });
    return found;
}

NRect NListBoxCore::GetCheckBoxRectangle(int32_t index) {
    const ListGuard guard(*this, false);
    const NRect item = GetItemRectangle(index);
    return NRectIsEmpty(item) ? item : CheckBoxWithin(*this, item, CheckBoxMarginPixels());
}

// Returns the nearest item for any point and -1 for an empty list alone, so a caller that needs a
// real hit must test the rectangle itself, as the press handler does with IsInsideItems.
int32_t NListBoxCore::GetItemAt(int32_t x, int32_t y) {
    const ListGuard guard(*this, false);
    const int32_t count = GetItemCount();
    if (count == 0)
        return -1;
    const NRect area = GetClientRectangle();
    const int32_t column =
        ClampToInt32(std::clamp<int64_t>((int64_t{x} - area.left) / columnWidth_, 0, columnCount_ - 1));
    const int64_t dy = int64_t{y} - area.top;
    int64_t index = 0;
    if (!IsMeasuredMode()) {
        // With rows of 20, 3 columns and firstVisible_ 6, a point 45 pixels down in column 1 gives
        // 2 * 3 + 1 + 6 = 13. A point above the area gives a negative row and so an earlier item,
        // which lets a drag scroll upwards.
        index = (dy / GetItemHeight()) * columnCount_ + column + firstVisible_;
    } else {
        const int64_t span = int64_t{area.bottom} - area.top;
        if (dy < 0) {
            // Outside the view the heights of the items passed are not measured; the first visible
            // item's height serves as the step. At 45 pixels above with a height of 20 this gives
            // two items before the first.
            index = firstVisible_ + dy / MeasureItem(firstVisible_);
        } else if (dy > span) {
            index = (dy - span) / MeasureItem(firstVisible_) + visibleCount_ + firstVisible_;
        } else {
            // The item whose band holds the point; below the items of a column, the next column's first.
            index = -1;
            const MeasuredLayout layout = WalkMeasured(firstVisible_, [&](const MeasuredPlace& place) {
                if (place.column > column || (place.column == column && y <= place.bottom)) {
                    index = place.index;
                    return false;
                }
                return true;
            });
            // The point lies below everything placed, so the first item not placed is taken; the
            // clamp below turns that into the last item at the end of the list.
            if (index < 0)
                index = layout.next;
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(index, 0, count - 1));
}

void NListBoxCore::InvalidateItem(int32_t index) {
    const ListGuard guard(*this, false);
    if (!IsValidIndex(index))
        return;
    const NRect rectangle = GetItemRectangle(index);
    if (!NRectIsEmpty(rectangle))
        InvalidatePart(rectangle);
}

// ---- Painting.

void NListBoxCore::Paint(NDrawer& drawer) {
    const ListGuard guard(*this, false);
    if (!HasItems() || CountItems() == 0)
        return;
    const NDrawerClipGuard clipGuard(drawer, drawer.GetClipRect());
    // Taken from the saved clip, because paintOne narrows the drawer's clip for each item;
    // otherwise one item's clip would cut off the next.
    const NRect area = NRectIntersection(GetClientRectangle(), clipGuard.SavedClipRect());
    if (NRectIsEmpty(area))
        return;
    const auto paintOne = [&](const NRect& rectangle, int32_t index) {
        const NRect clip = NRectIntersection(rectangle, area);
        if (NRectIsEmpty(clip))
            return;
        drawer.SetClipRect(clip);
        // The item gets its full rectangle, not the clipped part, so its layout is the same
        // however little of it shows.
        PaintItem(drawer, rectangle, index);
    };
    if (IsMeasuredMode()) {
        const int32_t left = GetClientRectangle().left;
        WalkMeasured(firstVisible_, [&](const MeasuredPlace& place) {
            const int64_t x = left + int64_t{place.column} * columnWidth_;
            paintOne({ClampToInt32(x), place.top, ClampToInt32(x + columnWidth_ - 1), place.bottom},
                     place.index);
            return true;
        });
        return;
    }
    const int32_t count = CountItems();
    for (int32_t i = 0; i < visibleCount_; ++i) {
        const int64_t index = int64_t{firstVisible_} + i;
        if (index >= count)
            break;
        const NRect rectangle = GetItemRectangle(static_cast<int32_t>(index));
        // Tops do not decrease with the index in a grid, so the first item below the area ends the
        // loop.
        if (rectangle.top > area.bottom)
            break;
        paintOne(rectangle, static_cast<int32_t>(index));
    }
}

void NListBoxCore::PaintItem(NDrawer& drawer, const NRect& rectangle, int32_t index) {
    const ListGuard guard(*this, false);
    NStyle* style = GetStyle();
    if (style == nullptr || !IsValidIndex(index))
        return;
    const uint8_t flags = ReadItemFlags(index);
    const bool current = index == currentIndex_;
    uint8_t state = flags;
    // In single selection the current item is drawn as marked, whatever its stored flags say.
    if (current && !HasOption(kMultiSelect))
        state |= NItemFlags::kMarked;
    uint8_t drawState = GetDrawState();
    // A disabled item is drawn as disabled even when the list itself is enabled.
    if ((flags & NItemFlags::kEnabled) == 0)
        drawState = static_cast<uint8_t>(drawState & ~kDrawEnabled);
    const NDrawStateScope stateScope(drawer, drawState);
    NRect content = rectangle;
    // The style paints the item first; the check icon and the content then go on top of it.
    style->PaintListItem(*this, drawer, rectangle, state, current);
    if (HasOption(kItemChecks) && (flags & NItemFlags::kHasCheckBox) != 0) {
        const int32_t margin = CheckBoxMarginPixels();
        const NRect box = CheckBoxWithin(*this, rectangle, margin);
        style->PaintCheckIcon(*this, drawer, CheckStateOf(state), box);
        // The content starts after the box and its right margin, matching the column that
        // MeasureItem takes off the width.
        content.left = ClampToInt32(int64_t{box.right} + margin);
    }
    // Reads with the drawn state rather than the stored flags, so the content is asked for with
    // the mark that is shown.
    const NContentRef data = ReadItemContent(index, state);
    if (data)
        PaintItemContent(drawer, *data, content, drawState, index);
}

void NListBoxCore::PaintItemContent(NDrawer& drawer, const NContentData& content, const NRect& rectangle,
                                    uint8_t drawState, int32_t) {
    // Two pixels stay free at the left and right: 10..109 becomes 12..107. The height is left as
    // it is.
    const NRect inset{rectangle.left + 2, rectangle.top, rectangle.right - 2, rectangle.bottom};
    const NDrawStateScope stateScope(drawer, drawState);
    content.Paint(drawer, inset);
}
