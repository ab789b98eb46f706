/*
 * Maps pixel positions to envelope values, and finds the point, curvature circle, smoothing bar or
 * segment under a press. The searches convert stored values to whole pixels and compare there, so
 * the reach stays the same at any zoom. Each gives up with -1 or an empty hit when the graph is
 * not usable, and holds the envelope lock while it walks the points.
 */
#include "foundation/threads/NSynchronizer.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NGraphEditor.h"

#include <cmath>
#include <cstdlib>

namespace {

/// How far from a point, in pixels each way, a press still grabs it.
constexpr int32_t kPointReach = 5;
/// The same for a curvature circle.
constexpr int32_t kCircleReach = 4;
/// How many rows from its point a smoothing bar still takes a press.
constexpr int32_t kSmoothingRowReach = 5;
/// A smoothing bar reaches at least this far on each side of its point.
constexpr int32_t kBarMinimumHalfWidth = 8;
/// How many rows from the curve a press still grabs the segment.
constexpr int32_t kSegmentReach = 2;

// A value that has no pixel never matches. The difference is taken in 64 bits so that far-off
// pixels cannot overflow it.
bool Within(std::optional<int32_t> pixel, int32_t target, int32_t reach) noexcept {
    return pixel.has_value() && std::abs(static_cast<int64_t>(*pixel) - target) <= reach;
}

} // namespace

double NEnvelopeGraph::PixelToX(NGraphEditor& editor, double column, bool snap) const {
    double value = PixelToValueX(column);
    const double range = mapping_.maxX - mapping_.minX;
    // The editor snaps a fraction of the range, and an empty range would divide by zero. With a
    // range of 10 to 30, 17 becomes 0.35; if that snaps to 0.25, the result is 15.
    if (snap && range != 0.0)
        value = mapping_.minX + editor.SnapX((value - mapping_.minX) / range) * range;
    return value;
}

double NEnvelopeGraph::PixelToY(NGraphEditor& editor, double row, bool snap) const {
    double value = PixelToValueY(row);
    const double range = mapping_.maxY - mapping_.minY;
    if (snap && range != 0.0)
        value = mapping_.minY + editor.SnapY((value - mapping_.minY) / range) * range;
    return value;
}

int32_t NEnvelopeGraph::FindPointAt(int32_t x, int32_t y) const {
    if (!IsUsable())
        return -1;
    NSynchronizerLocker locker(GetEnvelopeLock());
    const NEnvelope& envelope = GetEnvelope();
    // Where points overlap, the lowest index wins.
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i) {
        const NEnvelopePoint& point = envelope.GetPoint(i);
        if (Within(ValueToPixelXInt(point.x), x, kPointReach) &&
            Within(ValueToPixelYInt(point.y), y, kPointReach))
            return i;
    }
    return -1;
}

int32_t NEnvelopeGraph::FindCurvatureHandleAt(int32_t x, int32_t y) const {
    if (!IsUsable())
        return -1;
    NSynchronizerLocker locker(GetEnvelopeLock());
    const NEnvelope& envelope = GetEnvelope();
    // The handle is computed from a point and its successor, so the last point has none.
    for (int32_t i = 0; i + 1 < envelope.GetPointCount(); ++i) {
        const NEnvelopePoint& p = envelope.GetPoint(i);
        if (!NEnvelopeTypeHasCurvatureCircle(p.type))
            continue;
        const NEnvelopeComputer::Vertex handle =
            NComputeCurvatureHandle(p, envelope.GetPoint(i + 1), evaluator_);
        if (Within(ValueToPixelXInt(handle.x), x, kCircleReach) &&
            Within(ValueToPixelYInt(handle.y), y, kCircleReach))
            return i;
    }
    return -1;
}

NEnvelopeSmoothingHit NEnvelopeGraph::FindSmoothingHandleAt(int32_t x, int32_t y) const {
    if (!IsUsable())
        return {};
    NSynchronizerLocker locker(GetEnvelopeLock());
    const NEnvelope& envelope = GetEnvelope();
    if (envelope.GetPointCount() < 2)
        return {};
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i) {
        const NEnvelopePoint& point = envelope.GetPoint(i);
        const std::optional<int32_t> column = ValueToPixelXInt(point.x);
        if (!column || !Within(ValueToPixelYInt(point.y), y, kSmoothingRowReach))
            continue;
        // Tested before the smoothing range, so a point whose bar is very short can still be
        // grabbed.
        bool hit = std::abs(static_cast<int64_t>(*column) - x) <= kBarMinimumHalfWidth;
        if (!hit) {
            const NEnvelopeSpan range = envelope.GetSmoothingRange(i);
            const std::optional<int32_t> left = ValueToPixelXInt(range.left);
            const std::optional<int32_t> right = ValueToPixelXInt(range.right);
            hit = left && right && *left <= x && x <= *right;
        }
        // The second value is true left of the point: for column 40, 39 gives true and 40 gives
        // false.
        if (hit)
            return {i, x < *column};
    }
    return {};
}

int32_t NEnvelopeGraph::FindSegmentAt(int32_t x, int32_t y) const {
    if (!IsUsable())
        return -1;
    const double value = PixelToValueX(x);
    // Written as a negated comparison so that NaN is rejected too.
    if (!(std::fabs(value) < NEnvelopeComputer::kUnbounded))
        return -1;
    evaluator_.SetPosition(value);
    // Only rows need comparing, since the curve is evaluated at the press's own column.
    if (!Within(ValueToPixelYInt(evaluator_.GetValue(value)), y, kSegmentReach))
        return -1;
    NSynchronizerLocker locker(GetEnvelopeLock());
    const NEnvelope& envelope = GetEnvelope();
    const int32_t segment = envelope.FindSegment(value);
    // The last point starts no segment: with 4 points, index 3 becomes -1.
    return segment >= 0 && segment < envelope.GetPointCount() - 1 ? segment : -1;
}
