#include "gui/widgets/NScrollBar.h"

#include "data/xml/NXMLItem.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/styles/NStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

/// The keys the bar answers besides the arrows (`NVirtualKey`).
constexpr uint32_t kKeyPageUp = 33;
constexpr uint32_t kKeyPageDown = 34;
constexpr uint32_t kKeyEnd = 35;
constexpr uint32_t kKeyHome = 36;

constexpr int32_t ClampTo32(int64_t value) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

/// A real taken to an integer within what a 64-bit sum with a 32-bit field can hold; NaN gives 0.
int64_t ToDelta(double value) noexcept {
    constexpr double kLimit = 4294967296.0 * 4.0;
    return std::isnan(value) ? 0 : static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

/// Halves up, as the thumb and the wheel round.
double RoundHalfUp(double value) noexcept {
    return std::floor(value + 0.5);
}

/// A decimal attribute of a state item held within 32 bits; `fallback` when absent. Digits beyond what 64
/// bits hold would wrap around in the integer reading, so such a number is held at the end it lies beyond.
int32_t ReadInteger(const NXMLItem& item, const char* name, int32_t fallback) {
    const NAttribute* attribute = item.FindAttribute(name);
    if (attribute == nullptr)
        return fallback;
    constexpr int32_t kSafeDigits = 18;
    int32_t used = 0;
    const int64_t value = attribute->value.ToInteger(10, &used);
    const bool negative = !attribute->value.IsEmpty() && attribute->value[0] == u'-';
    if (used - (negative ? 1 : 0) <= kSafeDigits)
        return ClampTo32(value);
    const double magnitude = attribute->value.ToDouble();
    return std::isnan(magnitude) ? 0 : ClampTo32(static_cast<int64_t>(std::clamp(magnitude, -4e9, 4e9)));
}

} // namespace

NScrollBar::NScrollBar(NControl* parent, NString id, Direction direction, int32_t minimum, int32_t maximum,
                       int32_t position, int32_t pageSize, int32_t increase)
    : NControl(parent, std::move(id)), increase_(increase) {
    NControlState& state = EditState();
    state.tabStop = false;
    state.showsMouseState = true;
    state.ignoresScrollOffset = true;
    state.useParentHelp = true;
    SetDirection(direction);
    SetRange(minimum, maximum, position, pageSize, false);
}

NScrollBar::~NScrollBar() = default;

// ---- Range and position.

NScrollBar::Direction NScrollBar::GetDirection() const noexcept {
    return GetControlType() == NControlType::HScrollBar ? Direction::Horizontal : Direction::Vertical;
}

void NScrollBar::SetDirection(Direction direction) {
    NControlWriteLock lock(*this);
    const bool across = direction == Direction::Horizontal;
    SetControlType(across ? NControlType::HScrollBar : NControlType::VScrollBar);
    SetLayoutRatio(across ? 100 : 0, across ? 0 : 100);
    ApplyDefaultSize();
}

int32_t NScrollBar::Limit(int64_t position) const noexcept {
    const int64_t last = int64_t{maximum_} - pageSize_ + 1;
    return ClampTo32(std::max<int64_t>(std::min(position, last), minimum_));
}

void NScrollBar::SetRange(int32_t minimum, int32_t maximum, int32_t position, int32_t pageSize, bool notify) {
    NControlWriteLock lock(*this);
    minimum_ = minimum;
    maximum_ = maximum;
    const int64_t count = int64_t{maximum} - minimum + 1;
    pageSize_ = ClampTo32(std::clamp<int64_t>(pageSize, 0, std::max<int64_t>(count, 0)));
    position_ = Limit(position);
    // A bar with nothing left to scroll takes no input, so its drag ends here.
    if (count <= pageSize_)
        EndDrag();
    SetEnabled(count > pageSize_);
    InvalidateInWindow();
    if (notify)
        PostChange();
}

void NScrollBar::SetPosition(int64_t position, bool notify) {
    NControlWriteLock lock(*this);
    const int32_t limited = Limit(position);
    if (limited == position_)
        return;
    position_ = limited;
    InvalidateInWindow();
    if (notify)
        PostChange();
}

void NScrollBar::SetIncrease(int32_t increase) {
    NControlWriteLock lock(*this);
    increase_ = increase;
}

void NScrollBar::MoveBy(int64_t delta, bool notify) {
    NControlWriteLock lock(*this);
    SetPosition(int64_t{position_} + delta, notify);
}

void NScrollBar::LineUp(bool notify) {
    MoveBy(-int64_t{increase_}, notify);
}

void NScrollBar::LineDown(bool notify) {
    MoveBy(increase_, notify);
}

void NScrollBar::PageUp(bool notify) {
    MoveBy(-int64_t{pageSize_}, notify);
}

void NScrollBar::PageDown(bool notify) {
    MoveBy(pageSize_, notify);
}

void NScrollBar::ScrollToMinimum(bool notify) {
    SetPosition(INT64_MIN, notify);
}

void NScrollBar::ScrollToMaximum(bool notify) {
    SetPosition(INT64_MAX, notify);
}

void NScrollBar::Reset(bool notify) {
    NControlWriteLock lock(*this);
    EndDrag();
    SetRange(0, 100, 0, 100, notify);
    SetEnabled(false);
}

// ---- GUI descriptions.

void NScrollBar::LoadFromXml(const NXMLItem& element) {
    NControlWriteLock lock(*this);
    // The direction brings its control type, layout ratios and default size; set first, so that the sizes
    // and ratios the element gives win over them.
    bool vertical = true;
    NReadDescriptionBool(element, "vertical", vertical);
    SetDirection(vertical ? Direction::Vertical : Direction::Horizontal);
    NControl::LoadFromXml(element);
    // The control type is the direction, which the input and the painting follow; a "controltype" of the
    // element does not turn the bar.
    SetControlType(vertical ? NControlType::VScrollBar : NControlType::HScrollBar);
    // Read in this order, then brought into the bar's invariants as the range setter keeps them: a reversed
    // range is empty, the page lies within the range and the position within its last page.
    int32_t minimum = minimum_;
    int32_t maximum = maximum_;
    int32_t pageSize = pageSize_;
    int32_t increase = increase_;
    int32_t position = position_;
    NReadDescriptionInteger(element, "mmin", minimum);
    NReadDescriptionInteger(element, "mmax", maximum);
    NReadDescriptionInteger(element, "pagesize", pageSize);
    NReadDescriptionInteger(element, "increase", increase, 1, kLargestDescriptionNumber);
    NReadDescriptionInteger(element, "position", position);
    SetIncrease(increase);
    SetRange(minimum, maximum, position, pageSize, false);
}

// ---- Geometry.

int32_t NScrollBar::GetLength() const noexcept {
    const NSize size = GetEffectiveSize();
    return GetDirection() == Direction::Horizontal ? size.width : size.height;
}

int32_t NScrollBar::CoordinateOf(const NSystemEvent& event) const noexcept {
    return GetDirection() == Direction::Horizontal ? event.x - GetWindowX() : event.y - GetWindowY();
}

void NScrollBar::ComputeThumb(int32_t arrowSize, int32_t minimalThumb) {
    minimalThumb_ = minimalThumb;
    const int64_t count = int64_t{maximum_} - minimum_ + 1;
    double start = 0.0;
    double end = 1.0;
    if (count > 0) {
        const double units = static_cast<double>(count);
        start = std::clamp(static_cast<double>(int64_t{position_} - minimum_) / units, 0.0, 1.0);
        end = std::clamp(static_cast<double>(int64_t{position_} + pageSize_ - minimum_) / units, 0.0, 1.0);
    }
    // A bar shorter than its arrow zones has a track of no pixels; the thumb then sits at its start.
    const double track = std::max<double>(0.0, static_cast<double>(GetLength()) - 2.0 * arrowSize);
    start *= track;
    end *= track;
    const double shortBy = minimalThumb - (end - start + 1.0);
    if (shortBy > 0.0) {
        start -= shortBy / 2.0;
        end += shortBy / 2.0;
        if (start < 0.0) {
            end -= start;
            start = 0.0;
        }
        if (end > track) {
            start -= end - track;
            end = track;
        }
        start = std::max(start, 0.0);
    }
    thumbStart_ = ClampTo32(static_cast<int64_t>(RoundHalfUp(arrowSize + start)));
    thumbEnd_ = ClampTo32(static_cast<int64_t>(RoundHalfUp(arrowSize + end)));
}

// ---- Input.

void NScrollBar::EndDrag() noexcept {
    dragOffset_ = -1;
}

int32_t NScrollBar::ProcessMouse(int32_t arrowSize, const NSystemEvent& event) {
    NControlWriteLock lock(*this);
    // A bar disabled during a drag (by code, or with its parent) may still hold the capture; it moves no
    // more, as if the button had come up.
    if (!TakesInput()) {
        EndDrag();
        return position_;
    }
    const int32_t length = GetLength();
    if (length <= 0)
        return position_;
    // The thumb where the bar shows it now: code may have moved or resized the bar since the last paint.
    ComputeThumb(arrowSize, minimalThumb_);
    const int64_t track = int64_t{length} - 2 * int64_t{arrowSize};
    const bool hasTrack = track >= 1;
    const int32_t c = std::clamp(CoordinateOf(event), 0, length - 1);
    const bool press = event.type == NSystemEventType::LeftButtonDown;
    // A press begins afresh: a drag whose release never came (capture taken away) is over.
    if (press)
        EndDrag();
    if (!IsDragging()) {
        if (hasTrack && c < arrowSize) {
            LineUp(true);
            return position_;
        }
        if (hasTrack && c > length - arrowSize) {
            LineDown(true);
            return position_;
        }
        if (c < thumbStart_ || c > thumbEnd_) {
            if (c < thumbStart_)
                PageUp(true);
            else
                PageDown(true);
            EndDrag();
            return position_;
        }
    }
    if (press) {
        if (hasTrack)
            dragOffset_ = c - thumbStart_;
    } else if (event.type == NSystemEventType::LeftButtonUp) {
        EndDrag();
    } else if (IsDragging() && hasTrack) {
        const double units = static_cast<double>(int64_t{maximum_} - minimum_ + 1);
        const double along = static_cast<double>(int64_t{c} - dragOffset_ - arrowSize);
        SetPosition(int64_t{minimum_} + ToDelta(std::trunc(units * along / static_cast<double>(track))),
                    true);
    }
    return position_;
}

bool NScrollBar::Wheel(const NSystemEvent& event) {
    NControlWriteLock lock(*this);
    const int32_t delta = event.wheelDelta;
    const double notches = delta >= 120 || delta <= -120 ? delta / 120.0 : (delta > 0) - (delta < 0);
    const int64_t step = ToDelta(RoundHalfUp(notches * increase_));
    MoveBy(GetDirection() == Direction::Horizontal ? step : -step, true);
    return true;
}

bool NScrollBar::Key(const NSystemEvent& event) {
    const uint32_t key = event.key;
    if (key < kKeyPageUp || key > kKeyDown)
        return false;
    if (event.type == NSystemEventType::KeyUp)
        return true;
    switch (key) {
    case kKeyPageUp:
        PageUp(true);
        break;
    case kKeyPageDown:
        PageDown(true);
        break;
    case kKeyEnd:
        ScrollToMaximum(true);
        break;
    case kKeyHome:
        ScrollToMinimum(true);
        break;
    case kKeyLeft:
    case kKeyDown:
        LineDown(true);
        break;
    default:
        LineUp(true);
        break;
    }
    return true;
}

bool NScrollBar::ProcessKeyboardEvent(const NSystemEvent& event) {
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
    case NSystemEventType::LeftButtonUp:
        if (NStyle* style = GetStyle())
            style->ProcessScrollBarMouse(*this, event);
        return true;
    case NSystemEventType::MouseMove:
        // A press whose release went elsewhere (the window lost the activation and the capture) leaves
        // the pressed flag behind; a move without the button ends it.
        if (GetState().leftPressed && (event.modifiers & kModLeftButton) != 0) {
            if (NStyle* style = GetStyle())
                style->ProcessScrollBarMouse(*this, event);
            return true;
        }
        EndDrag();
        break;
    case NSystemEventType::MouseWheel:
        return Wheel(event);
    case NSystemEventType::KeyDown:
    case NSystemEventType::KeyUp:
        if (Key(event))
            return true;
        break;
    case NSystemEventType::Hiding:
        EndDrag();
        break;
    default:
        break;
    }
    return NControl::ProcessKeyboardEvent(event);
}

NStdCursor NScrollBar::GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) {
    NControlReadLock lock(*this);
    NStyle* style = GetStyle();
    return style != nullptr ? style->GetScrollBarCursor(*this, x, y) : NControl::GetCursorAt(x, y, cursor);
}

// ---- State.

bool NScrollBar::SaveState(NXMLItem& item) {
    NControlReadLock lock(*this);
    NControl::SaveState(item);
    item.SetAttributeInt("mmin", minimum_);
    item.SetAttributeInt("mmax", maximum_);
    item.SetAttributeInt("pos", position_);
    item.SetAttributeInt("pagesize", pageSize_);
    return true;
}

void NScrollBar::LoadState(const NXMLItem& item) {
    NControlWriteLock lock(*this);
    NControl::LoadState(item);
    const int32_t pageSize = ReadInteger(item, "pagesize", pageSize_);
    const int32_t position = ReadInteger(item, "pos", position_);
    const int32_t maximum = ReadInteger(item, "mmax", maximum_);
    const int32_t minimum = ReadInteger(item, "mmin", minimum_);
    SetRange(minimum, maximum, position, pageSize, false);
}
