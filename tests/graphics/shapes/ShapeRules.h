#pragma once

#include "foundation/NRect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

// The round shapes' pixels and coverages, evaluated step by step in the arithmetic that the routines
// promise (which values are rounded to single precision, which sums are taken in double precision, what
// is truncated), written out plainly: the outlines as one sequential walk along the octant with every
// pixel clipped on its own, the fills pixel by pixel from their row and span rules. Tests compare the
// routines' bytes with these, not within a tolerance.
namespace shapes_test::rule {

using Coverages = std::map<std::pair<int, int>, int>;

/// The pixels that a walk plots inside a width x height bitmap and its clip rectangle. A pixel plotted
/// twice is recorded as -2, which no drawing matches.
class Plots {
public:
    Plots(int width, int height, NRect clip)
        : left_(std::max(0, clip.left)), top_(std::max(0, clip.top)), right_(std::min(width - 1, clip.right)),
          bottom_(std::min(height - 1, clip.bottom)) {}

    void Put(int64_t x, int64_t y, int coverage) {
        if (x < left_ || right_ < x || y < top_ || bottom_ < y) {
            return;
        }
        const auto [at, added] = coverages_.try_emplace({int(x), int(y)}, coverage);
        if (!added) {
            at->second = -2;
        }
    }

    int64_t Left() const { return left_; }
    int64_t Top() const { return top_; }
    int64_t Right() const { return right_; }
    int64_t Bottom() const { return bottom_; }
    const Coverages& Result() const { return coverages_; }

private:
    int64_t left_;
    int64_t top_;
    int64_t right_;
    int64_t bottom_;
    Coverages coverages_;
};

/// The rim of the outlines at offset i: m = sqrt(n - i^2) in double, rounded to single; o = m + 1.0
/// truncated; the outer pixel's coverage 255.0 - 255.0 x |o - m| (the difference rounded to single), in
/// double, truncated.
struct RimStep {
    int64_t outer;
    int coverage;
};
inline RimStep RimAt(int64_t n, int64_t i) {
    const float m = float(std::sqrt(double(n - i * i)));
    const auto o = int64_t(double(m) + 1.0);
    const float s = float(std::fabs(double(o) - double(m)));
    return {o, int(255.0 - 255.0 * double(s))};
}

/// The octant walk of the outlines, every offset from its own quadrant's centre: +x from r, -x from l,
/// +y from b, -y from t.
inline void OctantWalk(Plots& plots, int64_t l, int64_t t, int64_t r, int64_t b, int64_t radius) {
    const int64_t n = radius * radius;
    int64_t i = 1;
    RimStep step = RimAt(n, i);
    const auto outer = [&] {
        const int64_t o = step.outer;
        const int a = step.coverage;
        plots.Put(r + i, b + o, a);
        plots.Put(r + i, t - o, a);
        plots.Put(l - i, b + o, a);
        plots.Put(l - i, t - o, a);
        plots.Put(r + o, b + i, a);
        plots.Put(r + o, t - i, a);
        plots.Put(l - o, b + i, a);
        plots.Put(l - o, t - i, a);
    };
    const auto innerOnColumns = [&] {
        const int64_t o = step.outer;
        const int a = 255 - step.coverage;
        plots.Put(r + i, b + o - 1, a);
        plots.Put(r + i, t - o + 1, a);
        plots.Put(l - i, b + o - 1, a);
        plots.Put(l - i, t - o + 1, a);
    };
    const auto innerOnRows = [&] {
        const int64_t o = step.outer;
        const int a = 255 - step.coverage;
        plots.Put(r + o - 1, b + i, a);
        plots.Put(r + o - 1, t - i, a);
        plots.Put(l - o + 1, b + i, a);
        plots.Put(l - o + 1, t - i, a);
    };
    while (step.outer > i + 1) {
        outer();
        innerOnColumns();
        innerOnRows();
        ++i;
        step = RimAt(n, i);
    }
    if (step.outer - 1 < i) {
        plots.Put(r + i, b + step.outer, step.coverage);
        plots.Put(r + i, t - step.outer, step.coverage);
        plots.Put(l - i, b + step.outer, step.coverage);
        plots.Put(l - i, t - step.outer, step.coverage);
    } else {
        outer();
        innerOnColumns();
    }
}

/// The circle outline; radius 0 plots the centre once, a negative radius nothing.
inline Coverages Circle(int cx, int cy, int radius, int width, int height, NRect clip) {
    Plots plots(width, height, clip);
    const int64_t x = cx;
    const int64_t y = cy;
    const int64_t r = radius;
    if (r < 0 || clip.right < x - r || x + r < clip.left || clip.bottom < y - r || y + r < clip.top) {
        return {};
    }
    if (r == 0) {
        plots.Put(x, y, 255);
        return plots.Result();
    }
    plots.Put(x, y + r, 255);
    plots.Put(x, y - r, 255);
    plots.Put(x + r, y, 255);
    plots.Put(x - r, y, 255);
    OctantWalk(plots, x, y, x, y, r);
    return plots.Result();
}

/// The radius of a rounded rectangle after its limit to half the shorter side; a negative one is 0.
inline int64_t LimitedRadius(int left, int top, int right, int bottom, int radius) {
    const int64_t half = std::min((int64_t{right} - left) / 2, (int64_t{bottom} - top) / 2);
    return std::clamp<int64_t>(radius, 0, half);
}

/// The rounded rectangle's outline; a reversed rectangle plots nothing.
inline Coverages RoundRectangle(int left, int top, int right, int bottom, int radius, int width, int height,
                                NRect clip) {
    Plots plots(width, height, clip);
    if (right < left || bottom < top) {
        return {};
    }
    const int64_t r = LimitedRadius(left, top, right, bottom, radius);
    const auto row = [&](int64_t y, int64_t first, int64_t last) {
        for (int64_t x = std::max(first, plots.Left()); x <= std::min(last, plots.Right()); ++x) {
            plots.Put(x, y, 255);
        }
    };
    const auto column = [&](int64_t x, int64_t first, int64_t last) {
        for (int64_t y = std::max(first, plots.Top()); y <= std::min(last, plots.Bottom()); ++y) {
            plots.Put(x, y, 255);
        }
    };
    if (r == 0) {
        row(top, left, right);
        if (bottom != top) {
            row(bottom, left, right);
        }
        column(left, int64_t{top} + 1, int64_t{bottom} - 1);
        if (right != left) {
            column(right, int64_t{top} + 1, int64_t{bottom} - 1);
        }
        return plots.Result();
    }
    const int64_t l = left + r;
    const int64_t t = top + r;
    const int64_t rr = right - r;
    const int64_t b = bottom - r;
    row(top, l, rr - 1);
    row(bottom, l, rr - 1);
    column(left, t, b - 1);
    column(right, t, b - 1);
    plots.Put(rr, bottom, 255);
    plots.Put(rr, top, 255);
    plots.Put(right, b, 255);
    plots.Put(left, b, 255);
    OctantWalk(plots, l, t, rr, b, r);
    return plots.Result();
}

/// The soft edge of the fills: d = sqrt(dx^2 + dy^2) of the integer sum in double, rounded to single;
/// e = r - d with r in single, rounded to single; f = e + 1.0 in double, limited to 0..1; f x 255.0
/// truncated.
inline int SoftEdge(int64_t radius, int64_t dx, int64_t dy) {
    const float d = float(std::sqrt(double(dx * dx + dy * dy)));
    const float e = float(double(float(radius)) - double(d));
    return int(std::clamp(double(e) + 1.0, 0.0, 1.0) * 255.0);
}

/// The half-width of row dy of the disc: u = |dy| in single; n - (u - 0.5)^2 in double, rounded to single;
/// its square root in double, rounded to single; that + 0.5 truncated. -1 for no pixel.
inline int64_t DiscRowHalfWidth(int64_t radius, int64_t dy) {
    const float u = float(std::llabs(dy));
    const double edge = double(u) - 0.5;
    const float w = float(double(radius * radius) - edge * edge);
    if (w < 0) {
        return -1;
    }
    return int64_t(double(float(std::sqrt(double(w)))) + 0.5);
}

/// The filled circle, pixel by pixel. The first visible row is weighed whole when it lies above the
/// centre row, the last visible row always; the rows between only at the ends of their span cut to the
/// clip columns.
inline Coverages FillCircle(int cx, int cy, int radius, int width, int height, NRect clip) {
    Plots plots(width, height, clip);
    const int64_t r = radius;
    if (r <= 0 || clip.right < cx - r || cx + r < clip.left || clip.bottom < cy - r || cy + r < clip.top) {
        return {};
    }
    const int64_t firstRow = std::max(-r, int64_t{clip.top} - cy);
    const int64_t lastRow = std::min(r, int64_t{clip.bottom} - cy);
    for (int64_t y = plots.Top(); y <= plots.Bottom(); ++y) {
        const int64_t dy = y - cy;
        if (dy < firstRow || lastRow < dy) {
            continue;
        }
        const int64_t w = DiscRowHalfWidth(r, dy);
        const int64_t a = std::max(-w, int64_t{clip.left} - cx);
        const int64_t b = std::min(w, int64_t{clip.right} - cx);
        const bool weighedRow = (dy == firstRow && firstRow < 0) || dy == lastRow;
        for (int64_t x = plots.Left(); x <= plots.Right(); ++x) {
            const int64_t dx = x - cx;
            if (a <= dx && dx <= b) {
                plots.Put(x, y, weighedRow || dx == a || dx == b ? SoftEdge(r, dx, dy) : 255);
            }
        }
    }
    return plots.Result();
}

/// The half-width of a corner row dy rows from its centre: u = |dy| in single; u - 0.5, its square and n
/// minus that each rounded to single; the square root in double, rounded to single; that plus the
/// single-precision 0.99, in double, truncated.
inline int64_t CornerRowHalfWidth(int64_t radius, int64_t dy) {
    const float u = float(std::llabs(dy));
    const float edge = float(double(u) - 0.5);
    const float square = float(double(edge) * double(edge));
    const float w = float(double(radius * radius) - double(square));
    const float s = float(std::sqrt(double(w)));
    return int64_t(double(s) + double(0.99f));
}

/// The filled rounded rectangle, pixel by pixel: full coverage outside the corner squares (the left and
/// upper ones stop short of their centre's column and row); in a corner square a row spans out to its
/// half-width, weighed at its outermost pixel, and weighed whole on the rectangle's top and bottom rows.
inline Coverages FillRoundRectangle(int left, int top, int right, int bottom, int radius, int width,
                                    int height, NRect clip) {
    Plots plots(width, height, clip);
    if (right < left || bottom < top) {
        return {};
    }
    const int64_t r = LimitedRadius(left, top, right, bottom, radius);
    const int64_t l = left + r;
    const int64_t t = top + r;
    const int64_t rr = right - r;
    const int64_t b = bottom - r;
    for (int64_t y = std::max<int64_t>(top, plots.Top()); y <= std::min<int64_t>(bottom, plots.Bottom());
         ++y) {
        for (int64_t x = std::max<int64_t>(left, plots.Left()); x <= std::min<int64_t>(right, plots.Right());
             ++x) {
            const bool inCorner = r > 0 && (x < l || rr <= x) && (y < t || b <= y);
            if (!inCorner) {
                plots.Put(x, y, 255);
                continue;
            }
            const int64_t dx = x - (x < l ? l : rr);
            const int64_t dy = y - (y < t ? t : b);
            const int64_t h = CornerRowHalfWidth(r, dy);
            if (std::llabs(dx) > h) {
                continue;
            }
            const bool endRow = y == top || y == bottom;
            plots.Put(x, y, endRow || std::llabs(dx) == h ? SoftEdge(r, dx, dy) : 255);
        }
    }
    return plots.Result();
}

/// A point on the rim of a large radius, dx to the side of the centre and dy >= 0 above or below it, for
/// a look through a small window.
struct RimPoint {
    int radius;
    int dx;
    int dy;
};

/// Points near an axis and at the diagonal of large radii, some beyond 46340, whose squares overflow 32
/// bits.
inline std::vector<RimPoint> LargeRimPoints() {
    std::vector<RimPoint> points;
    for (int radius : {1000, 4097, 30001, 46340, 46341, 99991}) {
        for (int dx : {3, int(radius * 0.7071)}) {
            points.push_back({radius, dx, int(std::sqrt(double(radius) * radius - double(dx) * dx))});
        }
    }
    return points;
}

} // namespace shapes_test::rule
