#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace NRaster {

/// Where the rim of a circle of radius r crosses the pixel column (or row) at offset i from its centre, on
/// the two-pixel rule of the antialiased outlines: `outer` is the first pixel beyond the rim (o, so that
/// o - 1 is the last one inside it), `coverage` the share of the outer pixel; the inner pixel gets
/// 255 - `coverage`, so that the pair weighs one pixel.
struct NCircleRimStep {
    int64_t outer;
    /// 0 to 254: floor(255 x the fractional part of the rim's position); 0 when the rim falls exactly on
    /// the inner pixel.
    uint8_t coverage;
};

/// The rim step at offset i (0 <= i <= r) for squaredRadius = r x r. The rim's position is the square root
/// taken in double precision and rounded to single precision, so that every build gives the same bytes.
inline NCircleRimStep NCircleRimAt(int64_t squaredRadius, int64_t i) noexcept {
    const float rim = static_cast<float>(std::sqrt(static_cast<double>(squaredRadius - i * i)));
    const auto outer = static_cast<int64_t>(static_cast<double>(rim) + 1.0);
    const float gap = static_cast<float>(static_cast<double>(outer) - static_cast<double>(rim));
    return {outer, static_cast<uint8_t>(255.0 - 255.0 * static_cast<double>(gap))};
}

namespace Detail {

/// The first offset i in 1..r at which the rim step no longer lies clearly before the diagonal
/// (outer <= i + 1); every radius of 1 or more has one, as the step at i = r has outer = 1. The outer pixel
/// falls as i grows, so a bisection finds it.
inline int64_t CircleRimClosingOffset(int64_t squaredRadius, int64_t radius) noexcept {
    int64_t low = 1;
    int64_t high = radius;
    while (low < high) {
        const int64_t middle = low + (high - low) / 2;
        if (NCircleRimAt(squaredRadius, middle).outer <= middle + 1) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

/// The octant steps of an antialiased circle outline of radius `radius` >= 1, with each point moved to the
/// centre of its own quadrant: a positive x offset counts from `right`, a negative one from `left`, a
/// positive y offset from `bottom`, a negative one from `top`. A circle has all four centres equal; a
/// rounded rectangle puts them a radius in from its corners. The axis points are the caller's.
///
/// For i = 1, 2, ... up to the diagonal each step plots the eight outer pixels and then the eight inner
/// ones; the closing step at the diagonal plots only what no earlier step and no mirror image has plotted,
/// so that no pixel is plotted twice. Offsets whose pixels all lie outside the clip rectangle are skipped
/// without computing them, so the work is bounded by the clip rectangle's size and not by the radius.
///
/// `plotter` is an `NCirclePlotter` (clip rectangle and per-pixel clipped `Plot`).
template <class Plotter>
void PlotCircleRim(const Plotter& plotter, int64_t left, int64_t top, int64_t right, int64_t bottom,
                   int64_t radius) noexcept {
    const int64_t squaredRadius = radius * radius;
    const auto plotOuter = [&](int64_t i, int64_t o, uint8_t a) {
        plotter.Plot(right + i, bottom + o, a);
        plotter.Plot(right + i, top - o, a);
        plotter.Plot(left - i, bottom + o, a);
        plotter.Plot(left - i, top - o, a);
        plotter.Plot(right + o, bottom + i, a);
        plotter.Plot(right + o, top - i, a);
        plotter.Plot(left - o, bottom + i, a);
        plotter.Plot(left - o, top - i, a);
    };
    const auto plotInnerOnColumns = [&](int64_t i, int64_t o, uint8_t a) {
        plotter.Plot(right + i, bottom + o - 1, a);
        plotter.Plot(right + i, top - o + 1, a);
        plotter.Plot(left - i, bottom + o - 1, a);
        plotter.Plot(left - i, top - o + 1, a);
    };
    const auto plotInnerOnRows = [&](int64_t i, int64_t o, uint8_t a) {
        plotter.Plot(right + o - 1, bottom + i, a);
        plotter.Plot(right + o - 1, top - i, a);
        plotter.Plot(left - o + 1, bottom + i, a);
        plotter.Plot(left - o + 1, top - i, a);
    };

    // The offsets at which a step can reach the clip rectangle: its column (right + i or left - i) lies
    // in the clip columns, or its row (bottom + i or top - i) in the clip rows.
    struct Range {
        int64_t first;
        int64_t last;
    };
    std::array<Range, 4> ranges{{{plotter.Left() - right, plotter.Right() - right},
                                 {left - plotter.Right(), left - plotter.Left()},
                                 {plotter.Top() - bottom, plotter.Bottom() - bottom},
                                 {top - plotter.Bottom(), top - plotter.Top()}}};
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.first < b.first; });

    const int64_t closing = CircleRimClosingOffset(squaredRadius, radius);
    int64_t next = 1;
    for (const Range& range : ranges) {
        const int64_t last = std::min(range.last, closing - 1);
        for (int64_t i = std::max(range.first, next); i <= last; ++i) {
            const NCircleRimStep step = NCircleRimAt(squaredRadius, i);
            plotOuter(i, step.outer, step.coverage);
            const auto inner = static_cast<uint8_t>(255 - step.coverage);
            plotInnerOnColumns(i, step.outer, inner);
            plotInnerOnRows(i, step.outer, inner);
        }
        next = std::max(next, last + 1);
    }

    // At the diagonal the outer pixel is either i itself, whose inner neighbours the step before plotted,
    // or i + 1, whose inner pixels on the columns are the diagonal pixels and those on the rows their
    // mirror images.
    const NCircleRimStep step = NCircleRimAt(squaredRadius, closing);
    if (step.outer - 1 < closing) {
        plotter.Plot(right + closing, bottom + step.outer, step.coverage);
        plotter.Plot(right + closing, top - step.outer, step.coverage);
        plotter.Plot(left - closing, bottom + step.outer, step.coverage);
        plotter.Plot(left - closing, top - step.outer, step.coverage);
    } else {
        plotOuter(closing, step.outer, step.coverage);
        plotInnerOnColumns(closing, step.outer, static_cast<uint8_t>(255 - step.coverage));
    }
}

} // namespace Detail
} // namespace NRaster
