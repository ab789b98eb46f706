/*
 * Keeps a curve as a list of separately allocated points together with its ranges and graph
 * settings. Edits change the list directly and check neither order nor range; `CorrectPoints`
 * restores both, and the span and segment queries count on points ordered by x. Reordering moves
 * the owning pointers and not the records, so addresses of surviving points hold. Copies, swaps
 * and moves carry points and settings but leave the lent lock and the event handlers where they
 * are. Nothing here takes that lock, so guarding a shared envelope is up to the caller.
 */
#include "dsp/envelope/NEnvelope.h"

#include "dsp/envelope/NEnvelopeComputer.h"
#include "foundation/NNumericConstants.h"
#include "foundation/containers/NListStorage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// How far the spacing correction moves a point from its neighbour.
constexpr double kPointSpacing = 1e-10;
// Close to the largest double, so that any real half-distance is smaller in the `std::min` of
// `GetPointSpan`.
constexpr double kUnbounded = 1.7e308;

/// `value` limited to minimum..maximum; NaN becomes the minimum.
double ClampInto(double value, double minimum, double maximum) noexcept {
    // Written as a negated test because every comparison with NaN is false; `value < minimum`
    // would let a NaN through.
    if (!(value >= minimum))
        return minimum;
    return value > maximum ? maximum : value;
}

// The order `SortPoints` works by. At equal x a point fixed in both axes goes before one that is
// not; any other tie counts as ordered, which keeps the sort stable.
bool OutOfOrder(const NEnvelopePoint& earlier, const NEnvelopePoint& later) noexcept {
    const double difference = earlier.x - later.x;
    if (difference > kNegligible)
        return true;
    return std::fabs(difference) <= kNegligible && later.IsFixedInBothAxes() && !earlier.IsFixedInBothAxes();
}

double Midpoint(double a, double b) noexcept {
    return a + (b - a) * 0.5;
}

} // namespace

NEnvelope::NEnvelope() = default;

NEnvelope::NEnvelope(const NEnvelope& other) : NObject(other) {
    AppendPoints(other);
    CopySettingsFrom(other);
}

NEnvelope& NEnvelope::operator=(const NEnvelope& other) {
    if (this == &other)
        return *this;
    // The new list is complete before the old one is touched, so running out of memory leaves this
    // envelope as it was. The old records are freed, unlike in `CopyFrom`, and pointers to them
    // end here.
    std::vector<std::unique_ptr<NEnvelopePoint>> points;
    points.reserve(other.points_.size());
    for (const auto& point : other.points_)
        points.push_back(std::make_unique<NEnvelopePoint>(*point));
    points_ = std::move(points);
    CopySettingsFrom(other);
    return *this;
}

void NEnvelope::CopyFrom(const NEnvelope& other) {
    if (this == &other)
        return;
    const size_t count = other.points_.size();
    const size_t reused = std::min(count, points_.size());
    // The records beyond this envelope's are made first, so that a failure changes nothing.
    std::vector<std::unique_ptr<NEnvelopePoint>> made;
    // Taking 5 points into an envelope of 3 overwrites three records and makes two; taking 3 into
    // one of 5 makes none and frees two.
    if (count > reused) {
        made.reserve(count - reused);
        for (size_t i = reused; i < count; ++i)
            made.push_back(std::make_unique<NEnvelopePoint>(*other.points_[i]));
        // With the room reserved, the `push_back` calls below cannot reallocate and so cannot fail
        // after records have been overwritten.
        points_.reserve(count);
    }
    for (size_t i = 0; i < reused; ++i)
        *points_[i] = *other.points_[i];
    points_.resize(reused);
    for (auto& point : made)
        points_.push_back(std::move(point));
    CopySettingsFrom(other);
}

// The members still hold their defaults at this point, so the exchange leaves `other` empty with
// default ranges and settings.
NEnvelope::NEnvelope(NEnvelope&& other) noexcept : NObject(other) {
    Swap(other);
}

NEnvelope& NEnvelope::operator=(NEnvelope&& other) noexcept {
    Swap(other);
    return *this;
}

// A new data member has to be added here and in `CopySettingsFrom`, or moves and copies will
// silently drop it.
void NEnvelope::Swap(NEnvelope& other) noexcept {
    if (this == &other)
        return;
    points_.swap(other.points_);
    std::swap(minX_, other.minX_);
    std::swap(maxX_, other.maxX_);
    std::swap(minY_, other.minY_);
    std::swap(maxY_, other.maxY_);
    std::swap(drawingMode_, other.drawingMode_);
    std::swap(snapToGridX_, other.snapToGridX_);
    std::swap(snapToGridY_, other.snapToGridY_);
    std::swap(overrideUnitsX_, other.overrideUnitsX_);
    std::swap(overrideUnitsY_, other.overrideUnitsY_);
    std::swap(storeRanges_, other.storeRanges_);
}

NEnvelope::~NEnvelope() = default;

void NEnvelope::CopySettingsFrom(const NEnvelope& other) noexcept {
    minX_ = other.minX_;
    maxX_ = other.maxX_;
    minY_ = other.minY_;
    maxY_ = other.maxY_;
    drawingMode_ = other.drawingMode_;
    snapToGridX_ = other.snapToGridX_;
    snapToGridY_ = other.snapToGridY_;
    overrideUnitsX_ = other.overrideUnitsX_;
    overrideUnitsY_ = other.overrideUnitsY_;
    storeRanges_ = other.storeRanges_;
}

NEnvelopePoint& NEnvelope::GetPoint(int32_t index) {
    if (index < 0 || index >= GetPointCount())
        NThrowIndexOutOfRange();
    return *points_[static_cast<size_t>(index)];
}

const NEnvelopePoint& NEnvelope::GetPoint(int32_t index) const {
    if (index < 0 || index >= GetPointCount())
        NThrowIndexOutOfRange();
    return *points_[static_cast<size_t>(index)];
}

NEnvelopePoint& NEnvelope::AddPoint(const NEnvelopePoint& point) {
    return InsertPoint(GetPointCount(), point);
}

NEnvelopePoint& NEnvelope::AddPoint(double x, double y, double c) {
    NEnvelopePoint point;
    point.Set(x, y, c);
    return AddPoint(point);
}

NEnvelopePoint& NEnvelope::InsertPoint(int32_t index, const NEnvelopePoint& point) {
    index = std::clamp(index, 0, GetPointCount());
    // The copy is made before the list changes, so `point` may be a record of this same envelope.
    // The reference stays good after the move because only the pointer moves, not the record.
    auto record = std::make_unique<NEnvelopePoint>(point);
    NEnvelopePoint& inserted = *record;
    points_.insert(points_.begin() + index, std::move(record));
    return inserted;
}

void NEnvelope::RemovePointAt(int32_t index) {
    if (index < 0 || index >= GetPointCount())
        NThrowIndexOutOfRange();
    points_.erase(points_.begin() + index);
}

void NEnvelope::ClearPoints() noexcept {
    points_.clear();
}

void NEnvelope::AppendPoints(const NEnvelope& other) {
    const size_t count = other.points_.size();
    // Copying everything first lets an envelope be appended to itself: the count is fixed and the
    // source is read before the list grows.
    std::vector<std::unique_ptr<NEnvelopePoint>> copies;
    copies.reserve(count);
    for (size_t i = 0; i < count; ++i)
        copies.push_back(std::make_unique<NEnvelopePoint>(*other.points_[i]));
    points_.reserve(points_.size() + count);
    for (auto& copy : copies)
        points_.push_back(std::move(copy));
}

// Leaves the points where they are; those outside the new range stay there until `CorrectPoints`
// clamps them.
void NEnvelope::SetRangeX(double minimum, double maximum) noexcept {
    minX_ = minimum;
    maxX_ = maximum;
}

void NEnvelope::SetRangeY(double minimum, double maximum) noexcept {
    minY_ = minimum;
    maxY_ = maximum;
}

void NEnvelope::NotifyChanged(NEventProcessor* processor) {
    NOnNotifyParams record;
    record.sender = this;
    if (processor != nullptr)
        OnChange.Post(processor, record);
    else
        OnChange.Call(record);
}

void NEnvelope::CorrectPoints() {
    bool outOfOrder = false;
    for (size_t i = 0; i < points_.size(); ++i) {
        NEnvelopePoint& point = *points_[i];
        // Clamping applies to fixed and locked points as well; only the spacing walk below passes
        // over them.
        point.x = ClampInto(point.x, minX_, maxX_);
        point.y = ClampInto(point.y, minY_, maxY_);
        if (i > 0 && point.x < points_[i - 1]->x)
            outOfOrder = true;
    }

    // One walk that keeps the surviving points at the front: a point's predecessor is the last one kept,
    // its successor the next one not yet looked at.
    const size_t count = points_.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        NEnvelopePoint& point = *points_[i];
        bool removed = false;
        if ((point.flags & (NEnvelopePoint::kFixedX | NEnvelopePoint::kLocked)) == 0) {
            // A free point at x = 1 listed after an end point at the maximum of 1 would move to 1
            // + 1e-10, past the range, and is dropped.
            if (kept > 0 && points_[kept - 1]->x >= point.x) {
                point.x = points_[kept - 1]->x + kPointSpacing;
                removed = point.x > maxX_;
            }
            // The successor is clamped but not yet moved. Free points at 0.5 and 0.3 are thus not
            // exchanged: the first goes to 0.3 - 1e-10. Of two free points at the minimum, the
            // first is removed.
            if (!removed && i + 1 < count && point.x >= points_[i + 1]->x) {
                point.x = points_[i + 1]->x - kPointSpacing;
                removed = point.x < minX_;
            }
        }
        if (!removed) {
            if (kept != i)
                points_[kept] = std::move(points_[i]);
            ++kept;
        }
    }
    // The slots from `kept` on hold removed points or pointers already moved forward, so cutting
    // them off loses no kept point.
    points_.resize(kept);

    // A free point squeezed between a fixed one and its successor can land before the fixed one.
    for (size_t i = 1; i < points_.size() && !outOfOrder; ++i)
        outOfOrder = points_[i]->x < points_[i - 1]->x;
    if (outOfOrder)
        SortPoints();
}

void NEnvelope::SortPoints() {
    // A stable merge sort by the neighbour rule; the result is what exchanging out-of-order neighbours
    // until none is left gives, in n log n steps however disordered the list is.
    const size_t count = points_.size();
    if (count < 2)
        return;
    // An ordered list, the usual result of small edits, returns without allocating the buffer.
    bool ordered = true;
    for (size_t i = 1; i < count && ordered; ++i)
        ordered = !OutOfOrder(*points_[i - 1], *points_[i]);
    if (ordered)
        return;

    std::vector<std::unique_ptr<NEnvelopePoint>> buffer(count);
    // Each pass merges neighbouring runs of `width` points into runs twice as long; five points
    // take passes of width 1, 2 and 4. `std::min` shortens the last run, which may have no partner
    // and is then just carried over.
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t start = 0; start < count; start += 2 * width) {
            const size_t middle = std::min(start + width, count);
            const size_t end = std::min(start + 2 * width, count);
            size_t left = start;
            size_t right = middle;
            size_t out = start;
            while (left < middle && right < end) {
                // The right run's point goes first only when strictly out of order, so equal
                // points keep their list order.
                if (OutOfOrder(*points_[left], *points_[right]))
                    buffer[out++] = std::move(points_[right++]);
                else
                    buffer[out++] = std::move(points_[left++]);
            }
            while (left < middle)
                buffer[out++] = std::move(points_[left++]);
            while (right < end)
                buffer[out++] = std::move(points_[right++]);
        }
        // After a pass the buffer owns all the points and `points_` holds only null pointers; the
        // swap makes the merged list the source of the next pass and the result after the last.
        points_.swap(buffer);
    }
}

// Compares with the last point kept, so a run of equal points shrinks to its first. Equal points
// that are not adjacent in the list both stay.
void NEnvelope::RemoveDuplicatePoints() {
    size_t kept = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (kept > 0) {
            const NEnvelopePoint& previous = *points_[kept - 1];
            const NEnvelopePoint& point = *points_[i];
            if (std::fabs(point.x - previous.x) <= kNegligible &&
                std::fabs(point.y - previous.y) <= kNegligible)
                continue;
        }
        if (kept != i)
            points_[kept] = std::move(points_[i]);
        ++kept;
    }
    points_.resize(kept);
}

void NEnvelope::FitPointsToRangeY() noexcept {
    if (points_.empty())
        return;
    double lowest = points_[0]->y;
    double highest = points_[0]->y;
    for (const auto& point : points_) {
        lowest = std::min(lowest, point->y);
        highest = std::max(highest, point->y);
    }
    // A flat curve has no height to stretch and would divide by zero below.
    if (!(highest > lowest + 1e-20))
        return;
    const double scale = (maxY_ - minY_) / (highest - lowest);
    // For levels 0.5, 1 and 0 with a y range of 0..0.5 the scale is 0.5: the later points become
    // 0.5 and 0, while the first stays at 0.5.
    for (size_t i = 1; i < points_.size(); ++i)
        points_[i]->y = (points_[i]->y - lowest + minY_) * scale;
}

// Both points go to the end of the list, so on an envelope that already has points the one at the
// minimum is out of order until the points are sorted.
void NEnvelope::AddEndPoints(double atMinimum, double atMaximum) {
    NEnvelopePoint point;
    point.flags = NEnvelopePoint::kFixedX | NEnvelopePoint::kLockSides | NEnvelopePoint::kProportional;
    point.x = minX_;
    point.y = atMinimum;
    AddPoint(point);
    point.x = maxX_;
    point.y = atMaximum;
    AddPoint(point);
}

NEnvelopeSpan NEnvelope::GetPointSpan(int32_t index) const {
    const NEnvelopePoint& point = GetPoint(index);
    const double x = point.x;
    const int32_t last = GetPointCount() - 1;
    if (last == 0)
        return {x, x};
    const auto at = [this](int32_t i) { return points_[static_cast<size_t>(i)]->x; };
    // For points at 0, 0.2 and 1 the middle one spans 0.1..0.3 when proportional, as the nearer
    // neighbour sets both sides, and 0.1..0.6 otherwise.
    if ((point.flags & NEnvelopePoint::kProportional) != 0) {
        double half = index > 0 ? (x - at(index - 1)) * 0.5 : kUnbounded;
        if (index < last)
            half = std::min(half, (at(index + 1) - x) * 0.5);
        return {x - half, x + half};
    }
    // The 0.0 is a placeholder for the side without a neighbour and is replaced below by the
    // mirrored half. At least two points exist here, so no point lacks both neighbours.
    double left = index > 0 ? Midpoint(at(index - 1), x) : 0.0;
    double right = index < last ? Midpoint(x, at(index + 1)) : 0.0;
    if (index == 0)
        left = x - (right - x);
    if (index == last)
        right = x + (x - left);
    return {left, right};
}

NEnvelopeSpan NEnvelope::GetSmoothingRange(int32_t index) const {
    const NEnvelopeSpan span = GetPointSpan(index);
    const NEnvelopePoint& point = GetPoint(index);
    const double w1 = point.smoothX1;
    const double w2 = (point.flags & NEnvelopePoint::kLockSides) != 0 ? point.smoothX1 : point.smoothX2;
    return {(1.0 - w1) * point.x + w1 * span.left, (1.0 - w2) * point.x + w2 * span.right};
}

// For points at 0, 0.2 and 1, x = 0.2 gives 1, x = -1 gives -1 and x = 1 gives 3. The last two are
// not point indexes, so check the result before passing it to `GetPoint`.
int32_t NEnvelope::FindSegment(double x) const noexcept {
    const int32_t count = GetPointCount();
    for (int32_t i = 0; i < count; ++i) {
        if (points_[static_cast<size_t>(i)]->x > x)
            return i - 1;
    }
    return count;
}

bool NEnvelope::IsFlatAt(double value) const noexcept {
    return std::all_of(points_.begin(), points_.end(),
                       [value](const auto& point) { return std::fabs(point->y - value) <= kNegligible; });
}

// Builds a computer for the whole curve on each call; to read many values, keep one
// `NEnvelopeComputer` and ask that.
double NEnvelope::GetValueAt(double x) const {
    NEnvelopeComputer computer(*this);
    return computer.GetValue(x);
}

int32_t NEnvelope::CountSelected() const noexcept {
    return static_cast<int32_t>(
        std::count_if(points_.begin(), points_.end(), [](const auto& point) { return point->IsSelected(); }));
}

void NEnvelope::SelectAll() noexcept {
    for (auto& point : points_)
        point->flags |= NEnvelopePoint::kSelected;
}

void NEnvelope::DeselectAll() noexcept {
    for (auto& point : points_)
        point->flags &= static_cast<uint8_t>(~NEnvelopePoint::kSelected);
}

void NEnvelope::DeleteSelected() {
    // A selected point with even one fixed axis survives, and stays selected.
    std::erase_if(points_, [](const auto& point) {
        return point->IsSelected() &&
               (point->flags & (NEnvelopePoint::kFixedX | NEnvelopePoint::kFixedY)) == 0;
    });
}

// The corners must come in ascending order; with x0 well above x1 no point matches.
bool NEnvelopePointInRect(double x0, double y0, double x1, double y1, const NEnvelopePoint& point) noexcept {
    return x0 - kNegligible <= point.x && point.x <= x1 + kNegligible && y0 - kNegligible <= point.y &&
           point.y <= y1 + kNegligible;
}
