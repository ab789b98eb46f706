#include "ShapeRules.h"
#include "ShapeTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace shapes_test;

namespace {

struct SmallCircle {
    int radius;
    /// Offsets 0 <= dx <= dy with their coverages; mirrored into all eight octants.
    std::vector<std::pair<std::pair<int, int>, int>> octant;
};

/// The pixels of column `x` that the trace stepped in rows first..last, with their coverages.
std::vector<std::pair<int, int>> SteppedInColumn(const Trace& trace, int x, int first, int last) {
    std::vector<std::pair<int, int>> stepped;
    for (int y = first; y <= last; ++y) {
        if (trace.Count(x, y) != 0) {
            stepped.push_back({y, trace.Coverage(x, y)});
        }
    }
    return stepped;
}

} // namespace

TEST(CircleT, SmallRadiiStepTheirRimPixelsWithTheTwoPixelCoverages) {
    const SmallCircle cases[] = {
        {1, {{{0, 1}, 255}, {{1, 1}, 0}}},
        {2, {{{0, 2}, 255}, {{1, 2}, 186}, {{1, 1}, 69}}},
        {3, {{{0, 3}, 255}, {{1, 3}, 211}, {{1, 2}, 44}, {{2, 3}, 60}, {{2, 2}, 195}}},
        {4, {{{0, 4}, 255}, {{1, 4}, 222}, {{1, 3}, 33}, {{2, 4}, 118}, {{2, 3}, 137}, {{3, 3}, 164}}},
    };
    for (const SmallCircle& c : cases) {
        SCOPED_TRACE(c.radius);
        const Trace trace(CircleAt(6, 7, c.radius), 14, 15);
        EXPECT_EQ(trace.Touched(), MirroredOctant(6, 7, c.octant));
        EXPECT_EQ(trace.MaxCount(), 1);
    }
}

// The four axis points coincide; the pixel is stepped once, like every other pixel of an outline, so that
// an inverting or translucent colour shows on it.
TEST(CircleT, RadiusZeroStepsTheCentreOnce) {
    const Trace trace(CircleAt(3, 2, 0), 7, 5);
    EXPECT_EQ(trace.Touched(), (std::map<std::pair<int, int>, int>{{{3, 2}, 255}}));
    EXPECT_EQ(trace.Count(3, 2), 1);
}

// Each octant step shares one pixel of coverage between the two pixels that straddle the rim, so the pair's
// coverage-weighted position is the rim itself: inner + outer coverage / 255 lies within 1/255 below
// sqrt(r^2 - i^2). Checked against the square root in long double, on every column clearly before the
// diagonal, for the radii that any bitmap shows and for one whose square overflows 32 bits.
TEST(CircleT, EveryRimPairWeighsOnePixelCentredOnTheExactRim) {
    struct Case {
        int radius;
        int cx;
        int cy;
        int width;
        int height;
        int firstOffset;
        int lastOffset;
    };
    const Case cases[] = {
        {5, 8, 8, 17, 17, 1, 1},
        {12, 14, 14, 29, 29, 1, 6},
        {37, 40, 40, 81, 81, 1, 24},
        {99, 101, 101, 203, 203, 1, 68},
        {255, 257, 257, 515, 515, 1, 178},
        // The bottom of a circle of radius 50000 crosses a 40 x 40 bitmap.
        {50000, 20, 20 - 50000, 40, 40, -19, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        const Trace trace(CircleAt(c.cx, c.cy, c.radius), c.width, c.height);
        EXPECT_EQ(trace.MaxCount(), 1);
        const long double r = c.radius;
        for (int i = c.firstOffset; i <= c.lastOffset; ++i) {
            if (i == 0) {
                continue; // the axis point, a single pixel
            }
            const long double rim = std::sqrt(r * r - (long double)i * i);
            // The rim is placed in single precision.
            const long double slack = 1e-4L + rim * 0x1p-23L;
            // Rows beyond offset |i| + 1 below the centre hold only this column's pair.
            const int first = std::max(0, c.cy + std::abs(i) + 2);
            const auto pair = SteppedInColumn(trace, c.cx + i, first, c.height - 1);
            ASSERT_EQ(pair.size(), 2u) << "column offset " << i;
            EXPECT_EQ(pair[1].first, pair[0].first + 1);
            EXPECT_EQ(pair[0].second + pair[1].second, 255);
            const long double weighed = pair[0].first - c.cy + pair[1].second / 255.0L;
            EXPECT_LE(weighed, rim + slack) << "column offset " << i;
            EXPECT_GE(weighed, rim - 1.0L / 255 - slack) << "column offset " << i;
        }
    }
}

TEST(CircleT, OutlineIsSymmetricUnderTheEightReflections) {
    for (int radius = 1; radius <= 60; ++radius) {
        SCOPED_TRACE(radius);
        const int size = 2 * radius + 3;
        const int c = radius + 1;
        const Trace trace(CircleAt(c, c, radius), size, size);
        EXPECT_EQ(trace.MaxCount(), 1);
        for (const auto& [position, coverage] : trace.Touched()) {
            const int dx = position.first - c;
            const int dy = position.second - c;
            for (const auto& [mx, my] :
                 std::vector<std::pair<int, int>>{{-dx, dy}, {dx, -dy}, {dy, dx}, {-dy, -dx}}) {
                ASSERT_EQ(trace.Coverage(c + mx, c + my), coverage) << dx << ", " << dy;
            }
            // Every stepped pixel is one of a pair around the rim.
            const double distance = std::hypot(dx, dy);
            EXPECT_GT(distance, radius - 1.5);
            EXPECT_LT(distance, radius + 1.5);
        }
    }
}

// Byte for byte against the rim arithmetic walked step by step: every radius up to 64 whole, two clipped,
// and large radii, also beyond 46340 (whose square overflows 32 bits), through a small window on the rim
// near an axis and one at the diagonal.
TEST(CircleT, CoveragesAreExactlyThoseOfTheRimArithmetic) {
    const NRect all{0, 0, INT32_MAX, INT32_MAX};
    for (int radius = 0; radius <= 64; ++radius) {
        SCOPED_TRACE(radius);
        const int c = radius + 1;
        const int size = 2 * radius + 3;
        EXPECT_EQ(Trace(CircleAt(c, c, radius), size, size).Touched(),
                  rule::Circle(c, c, radius, size, size, all));
    }
    // A window, and one whose left edge only touches the circle's bounding square.
    for (const NRect& clip : {NRect{9, 4, 40, 27}, NRect{39, 0, 43, 35}}) {
        EXPECT_EQ(Trace(CircleAt(20, 17, 19), 44, 36, clip).Touched(),
                  rule::Circle(20, 17, 19, 44, 36, clip));
    }
    for (const rule::RimPoint& p : rule::LargeRimPoints()) {
        SCOPED_TRACE(testing::Message() << "radius " << p.radius << " offset " << p.dx);
        // The rim's point (dx, -dy) from the centre lands on pixel (32, 24).
        const int cx = 32 - p.dx;
        const int cy = 24 + p.dy;
        const Trace trace(CircleAt(cx, cy, p.radius), 64, 48);
        EXPECT_EQ(trace.MaxCount(), 1);
        EXPECT_EQ(trace.Touched(), rule::Circle(cx, cy, p.radius, 64, 48, all));
    }
}
