/*
 * Mixes several envelopes into one by sampling them all at a common set of x positions and
 * averaging the values by weight. The positions are gathered from every contributing curve,
 * clamped, sorted and made unique; each curve is then evaluated at all of them, the sums are
 * thinned to a point limit, and the rest become the points of a new envelope. Sorting and removing
 * duplicates must come before evaluation and thinning, since both rely on rising x. The result is
 * assigned last, so an exception while evaluating leaves it untouched.
 */
#include "dsp/envelope/NEnvelopeBlend.h"

#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeComputer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <vector>

namespace {

using Type = NEnvelopePointType;

/// Below this a curvature is none.
constexpr double kNoCurvature = 1e-12;

/// Whether the segment that starts at `start` is a straight line (or a level one) up to the next point.
bool IsStraight(const NEnvelopePoint& start, const NEnvelopePoint& end) noexcept {
    // The types not listed, such as stairs, pulses and the smooth ones, count as bent even between
    // points of equal y, so they are always sampled.
    switch (start.type) {
    case Type::Mode1:
    case Type::Mode2:
    case Type::Mode3:
    case Type::Double1:
        return std::fabs(start.c) < kNoCurvature || start.y == end.y;
    case Type::Free1:
        return (std::fabs(start.c) < kNoCurvature && std::fabs(start.cx) < kNoCurvature) || start.y == end.y;
    default:
        return false;
    }
}

// With the sides locked, the computer uses smoothX1 for both sides, so smoothX2 counts only when
// they are unlocked.
bool IsRounded(const NEnvelopePoint& point) noexcept {
    return point.smoothX1 > 0.0 || ((point.flags & NEnvelopePoint::kLockSides) == 0 && point.smoothX2 > 0.0);
}

/// Appends the inner positions that split a .. b into steps no longer than `step`.
void Subdivide(std::vector<double>& positions, double a, double b, double step) {
    // Written as negations so that a NaN also returns here; a zero step, from an empty x range,
    // would otherwise divide by zero.
    if (!(b > a) || !(step > 0.0))
        return;
    // For a = 0, b = 1 and step = 0.3 this gives 4 steps and the inner positions 0.25, 0.5 and
    // 0.75; the caller adds a and b itself.
    const double steps = std::ceil((b - a) / step);
    // The cap is applied while the count is still a double, because casting a quotient too large
    // for int32_t is undefined.
    const auto n = static_cast<int32_t>(std::min(steps, static_cast<double>(kEnvelopeBlendBendSteps)));
    for (int32_t j = 1; j < n; ++j)
        positions.push_back(a + (b - a) * j / n);
}

/// Where the blend of `curve` needs a point: its points, the ends of its rounded corners, and the samples
/// of its bent stretches.
void AddPositions(std::vector<double>& positions, const NEnvelope& curve, double step) {
    const int32_t count = curve.GetPointCount();
    for (int32_t i = 0; i < count; ++i) {
        const NEnvelopePoint& point = curve.GetPoint(i);
        positions.push_back(point.x);
        if (count > 1 && IsRounded(point)) {
            const NEnvelopeSpan corner = curve.GetSmoothingRange(i);
            positions.push_back(corner.left);
            positions.push_back(corner.right);
            Subdivide(positions, corner.left, corner.right, step);
        }
        if (i + 1 < count && !IsStraight(point, curve.GetPoint(i + 1)))
            Subdivide(positions, point.x, curve.GetPoint(i + 1).x, step);
    }
}

/// Leaves at most `limit` of the points (`xs` rising strictly, `ys` their values), the ends always: each
/// round drops the inner point that its neighbours' straight line misses by the least.
void Thin(std::vector<double>& xs, std::vector<double>& ys, size_t limit) {
    const size_t n = xs.size();
    if (n <= limit || limit < 2)
        return;
    // prev and next link the points still kept, so dropping one takes constant time and the arrays
    // stay in place until the end.
    std::vector<size_t> prev(n);
    std::vector<size_t> next(n);
    std::vector<uint32_t> version(n, 0);
    std::vector<bool> gone(n, false);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = i == 0 ? 0 : i - 1;
        next[i] = i + 1 == n ? i : i + 1;
    }
    // The vertical distance from point i to the line between its current neighbours. For (0,0),
    // (1,3), (2,2) the line passes y = 1 at x = 1, so the miss is 2. Strictly rising xs keep the
    // divisor above zero.
    const auto miss = [&](size_t i) {
        const size_t a = prev[i];
        const size_t b = next[i];
        const double t = (xs[i] - xs[a]) / (xs[b] - xs[a]);
        return std::fabs(ys[i] - (ys[a] + t * (ys[b] - ys[a])));
    };
    struct Entry {
        double miss;
        size_t index;
        uint32_t version;
        bool operator>(const Entry& other) const noexcept {
            // Equal misses are ordered by index, so the lower one goes first and the outcome is
            // repeatable.
            return miss != other.miss ? miss > other.miss : index > other.index;
        }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    // The two ends are never queued, which is what guarantees that they stay.
    for (size_t i = 1; i + 1 < n; ++i)
        queue.push({miss(i), i, 0});
    for (size_t left = n; left > limit && !queue.empty();) {
        const Entry entry = queue.top();
        queue.pop();
        // The queue cannot update an entry in place, so outdated ones remain in it and are skipped
        // here, recognised by an older version number.
        if (gone[entry.index] || entry.version != version[entry.index])
            continue;
        const size_t i = entry.index;
        gone[i] = true;
        --left;
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
        // Only the two neighbours of the dropped point now have a different line to be measured
        // against; raising their version invalidates their earlier entries.
        for (const size_t neighbour : {prev[i], next[i]})
            if (neighbour != 0 && neighbour + 1 != n)
                queue.push({miss(neighbour), neighbour, ++version[neighbour]});
    }
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
        if (!gone[i]) {
            // kept never exceeds i, so compacting in place overwrites no value still to be read.
            xs[kept] = xs[i];
            ys[kept] = ys[i];
            ++kept;
        }
    xs.resize(kept);
    ys.resize(kept);
}

bool SamePoint(const NEnvelopePoint& a, const NEnvelopePoint& b) noexcept {
    // Selection is masked out, so selecting a point does not make two curves differ.
    constexpr uint8_t kCompared = static_cast<uint8_t>(~NEnvelopePoint::kSelected);
    return a.x == b.x && a.y == b.y && a.c == b.c && a.cx == b.cx && a.smoothX1 == b.smoothX1 &&
           a.smoothX2 == b.smoothX2 && a.type == b.type && a.smoothingType == b.smoothingType &&
           (a.flags & kCompared) == (b.flags & kCompared);
}

/// The flags a blend's end point at `x` takes: those of the heaviest curve's point `index` when it
/// stands on that end (a locked or vertically fixed end stays so), otherwise a new point's. An end
/// point is always fixed horizontally; selection is never carried over.
uint8_t EndFlags(const NEnvelope& heaviest, int32_t index, double x) noexcept {
    uint8_t flags = NEnvelopePoint{}.flags;
    // An envelope without points gives index -1 for its last point, which the range check turns
    // into a new point's flags.
    if (index >= 0 && index < heaviest.GetPointCount() && heaviest.GetPoint(index).x == x)
        flags = static_cast<uint8_t>(heaviest.GetPoint(index).flags & ~NEnvelopePoint::kSelected);
    return static_cast<uint8_t>(flags | NEnvelopePoint::kFixedX);
}

} // namespace

void NBlendEnvelopes(std::span<const NEnvelope* const> curves, std::span<const double> weights,
                     NEnvelope& result) {
    struct Part {
        const NEnvelope* curve;
        double weight;
    };
    std::vector<Part> parts;
    double total = 0.0;
    const size_t n = std::min(curves.size(), weights.size());
    // A NaN weight fails the comparison too, so it cannot spoil the total.
    for (size_t k = 0; k < n; ++k)
        if (curves[k] != nullptr && weights[k] > 0.0) {
            parts.push_back({curves[k], weights[k]});
            total += weights[k];
        }
    if (parts.empty())
        return;
    // On a tie the earliest curve wins, and with it its ranges, settings and end flags.
    const Part& heaviest = *std::max_element(
        parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.weight < b.weight; });
    const bool alike = std::all_of(parts.begin(), parts.end(), [&](const Part& part) {
        return NEnvelopesEqual(*part.curve, *heaviest.curve);
    });
    // Copying keeps curvatures and point types that sampling would replace by straight pieces; a
    // single remaining curve always equals itself in the usual case of finite values.
    if (alike) {
        result.CopyFrom(*heaviest.curve);
        return;
    }

    NEnvelope blend(*heaviest.curve);
    blend.ClearPoints();
    const double minX = blend.GetMinX();
    const double maxX = blend.GetMaxX();
    const double step = (maxX - minX) / kEnvelopeBlendBendSteps;
    std::vector<double> positions{minX, maxX};
    for (const Part& part : parts)
        AddPositions(positions, *part.curve, step);
    // Curves may have wider ranges than the heaviest one; their outlying positions collapse onto
    // its ends, and the duplicates are removed below.
    for (double& x : positions)
        x = std::clamp(x, minX, maxX);
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    size_t largest = 0;
    for (const Part& part : parts)
        largest = std::max(largest, static_cast<size_t>(part.curve->GetPointCount()));
    std::vector<double> sum(positions.size(), 0.0);
    std::vector<double> values(positions.size());
    for (const Part& part : parts) {
        NEnvelopeComputer computer(*part.curve);
        computer.GetValues(positions.data(), values.data(), static_cast<int32_t>(positions.size()));
        // Weights 1 and 3 give shares 0.25 and 0.75, so values 0.2 and 0.6 blend to 0.5.
        const double share = part.weight / total;
        for (size_t j = 0; j < positions.size(); ++j)
            sum[j] += share * values[j];
    }
    // Curves of 5 and 9 points may yield up to 128 points, curves of 40 and 200 up to 200.
    Thin(positions, sum, std::max(largest, static_cast<size_t>(kEnvelopeBlendLeastPoints)));
    const uint8_t firstFlags = EndFlags(*heaviest.curve, 0, minX);
    const uint8_t lastFlags = EndFlags(*heaviest.curve, heaviest.curve->GetPointCount() - 1, maxX);
    for (size_t j = 0; j < positions.size(); ++j) {
        NEnvelopePoint& point = blend.AddPoint(positions[j], sum[j], 0.0);
        if (j == 0)
            point.flags = firstFlags;
        else if (j + 1 == positions.size())
            point.flags = lastFlags;
    }
    result.CopyFrom(blend);
}

bool NEnvelopesEqual(const NEnvelope& a, const NEnvelope& b) noexcept {
    if (a.GetPointCount() != b.GetPointCount() || a.GetMinX() != b.GetMinX() || a.GetMaxX() != b.GetMaxX() ||
        a.GetMinY() != b.GetMinY() || a.GetMaxY() != b.GetMaxY() ||
        a.GetStoreRanges() != b.GetStoreRanges() || a.GetDrawingMode() != b.GetDrawingMode() ||
        a.GetSnapToGridX() != b.GetSnapToGridX() || a.GetSnapToGridY() != b.GetSnapToGridY() ||
        a.GetOverrideUnitsX() != b.GetOverrideUnitsX() || a.GetOverrideUnitsY() != b.GetOverrideUnitsY())
        return false;
    // The counts were compared first, so i is a valid index in both curves.
    for (int32_t i = 0; i < a.GetPointCount(); ++i)
        if (!SamePoint(a.GetPoint(i), b.GetPoint(i)))
            return false;
    return true;
}
