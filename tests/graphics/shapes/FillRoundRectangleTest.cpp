#include "ShapeRules.h"
#include "ShapeTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace shapes_test;

namespace {

using Coverages = std::map<std::pair<int, int>, int>;

Coverages Box(int left, int top, int right, int bottom) {
    Coverages box;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            box[{x, y}] = 255;
        }
    }
    return box;
}

/// A corner row's half-width: the quarter disc's half-width at the row's edge nearer the centre, rounded up
/// unless within 0.01 above a whole pixel.
int CornerHalfWidth(int radius, int dy) {
    const long double edge = std::abs(dy) - 0.5L;
    return (int)std::floor(std::sqrt((long double)radius * radius - edge * edge) + 0.99L);
}

} // namespace

TEST(FillRoundRectangleT, SmallRadiiSoftenTheCorners) {
    struct Case {
        int radius;
        std::vector<std::pair<std::pair<int, int>, int>> corner;
    };
    const Case cases[] = {
        {1, {{{0, 0}, 149}}},
        {2, {{{0, 0}, 43}, {{1, 0}, 194}, {{0, 1}, 194}}},
        {3, {{{0, 0}, -1}, {{1, 0}, 100}, {{0, 1}, 100}, {{2, 0}, 213}, {{0, 2}, 213}}},
        // Not symmetric under the diagonal: (0, 1) is stepped with coverage 0, (1, 0) is not stepped.
        {4,
         {{{0, 0}, -1},
          {{1, 0}, -1},
          {{0, 1}, 0},
          {{2, 0}, 134},
          {{0, 2}, 134},
          {{3, 0}, 223},
          {{0, 3}, 223}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        const Trace trace(RoundBox(2, 3, 17, 14, c.radius), 20, 18);
        EXPECT_EQ(trace.Touched(), WithCorners(Box(2, 3, 17, 14), 2, 3, 17, 14, c.corner));
        EXPECT_EQ(trace.MaxCount(), 1);
    }
}

TEST(FillRoundRectangleT, ThinRectanglesLimitedRadiiAndRadiusZeroFillPlainly) {
    const NRect cases[] = {{3, 2, 3, 2}, {1, 4, 9, 4}, {5, 0, 5, 7},
                           {2, 2, 3, 8}, {0, 3, 9, 4}, {1, 1, 8, 6}};
    for (const NRect& r : cases) {
        for (int radius : {0, -3, 1, 6}) {
            const bool thin = r.right - r.left <= 2 || r.bottom - r.top <= 2;
            if (!thin && radius > 0) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom
                                            << " radius " << radius);
            const Trace trace(RoundBox(r.left, r.top, r.right, r.bottom, radius), 10, 9);
            EXPECT_EQ(trace.Touched(), Box(r.left, r.top, r.right, r.bottom));
            EXPECT_EQ(trace.MaxCount(), 1);
        }
    }
    EXPECT_EQ(Trace(RoundBox(0, 0, 11, 9, 100), 12, 10).Touched(),
              Trace(RoundBox(0, 0, 11, 9, 4), 12, 10).Touched());
    EXPECT_TRUE(Trace(RoundBox(6, 2, 5, 7, 1), 10, 9).Touched().empty());
    EXPECT_TRUE(Trace(RoundBox(2, 6, 5, 5, 0), 10, 9).Touched().empty());
}

// Against the rule in long double, corner by corner: each corner row spans out to the rounded-up half-width
// and only its outermost pixel is weighed, the top and bottom rows are weighed pixel by pixel; everything
// else of the rectangle has full coverage and nothing outside it is stepped.
TEST(FillRoundRectangleT, CornerSpansAndCoveragesFollowTheQuarterDiscs) {
    for (int radius : {5, 8, 16, 33, 70}) {
        SCOPED_TRACE(radius);
        const int left = 2, top = 3, right = left + 2 * radius + 9, bottom = top + 2 * radius + 4;
        const int l = left + radius, t = top + radius, r = right - radius, b = bottom - radius;
        const Trace trace(RoundBox(left, top, right, bottom, radius), right + 3, bottom + 3);
        EXPECT_EQ(trace.MaxCount(), 1);
        for (int y = 0; y < trace.Height(); ++y) {
            for (int x = 0; x < trace.Width(); ++x) {
                const int coverage = trace.Coverage(x, y);
                const bool inRectangle = left <= x && x <= right && top <= y && y <= bottom;
                // Corner squares: left and upper ones stop short of their centre, right and lower include it.
                const bool inCorner = (x < l || x >= r) && (y < t || y >= b);
                const int cx = x < l ? l : r;
                const int cy = y < t ? t : b;
                if (!inRectangle) {
                    ASSERT_EQ(coverage, -1) << x << ", " << y;
                } else if (!inCorner) {
                    ASSERT_EQ(coverage, 255) << x << ", " << y;
                } else {
                    const int dx = x - cx, dy = y - cy;
                    const int w = CornerHalfWidth(radius, dy);
                    const bool endRow = y == top || y == bottom;
                    if (std::abs(dx) > w) {
                        ASSERT_EQ(coverage, -1) << x << ", " << y;
                    } else if (endRow || std::abs(dx) == w) {
                        ASSERT_NEAR(coverage, SoftEdgeCoverage(radius, dx, dy), 1) << x << ", " << y;
                    } else {
                        ASSERT_EQ(coverage, 255) << x << ", " << y;
                    }
                }
            }
        }
    }
}

// The corners cut the area of quarter discs of radius r + 1/2 from the box, within a tenth of a pixel
// along each arc.
TEST(FillRoundRectangleT, CoverageAddsUpToTheRoundedArea) {
    for (int radius : {4, 12, 40, 90}) {
        SCOPED_TRACE(radius);
        const int width = 3 * radius + 7, height = 2 * radius + 5;
        const Trace trace(RoundBox(1, 1, width, height, radius), width + 2, height + 2);
        long double area = 0;
        for (const auto& [position, coverage] : trace.Touched()) {
            area += coverage / 255.0L;
        }
        const long double pi = std::numbers::pi_v<long double>;
        const long double expected =
            (long double)width * height - (4 - pi) * (radius + 0.5L) * (radius + 0.5L);
        EXPECT_NEAR(area, expected, 0.1L * 2 * pi * radius + 0.5L);
    }
}

// Byte for byte against the corner-row and soft-edge arithmetic, pixel by pixel: every radius up to 40 on
// rectangles of odd and even sides, one clipped, and the top-left corner of large radii through small
// windows. Radii 2501 and 3681 have rows whose half-width lies just within 0.01 above a whole pixel
// (50.0099983 on the top row, 250.009995 on the row 8 below it), which the single-precision 0.99 added in
// double precision does not round up; added in single precision it would.
TEST(FillRoundRectangleT, CoveragesAreExactlyThoseOfTheCornerRowAndEdgeArithmetic) {
    const NRect all{0, 0, INT32_MAX, INT32_MAX};
    for (int radius = 0; radius <= 40; ++radius) {
        for (int extra : {0, 1, 6}) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << " extra " << extra);
            const int right = 2 + 2 * radius + extra;
            const int bottom = 3 + 2 * radius + 5;
            EXPECT_EQ(Trace(RoundBox(2, 3, right, bottom, radius), right + 3, bottom + 2).Touched(),
                      rule::FillRoundRectangle(2, 3, right, bottom, radius, right + 3, bottom + 2, all));
        }
    }
    const NRect clip{7, 5, 31, 22};
    EXPECT_EQ(Trace(RoundBox(3, 2, 36, 30, 11), 40, 34, clip).Touched(),
              rule::FillRoundRectangle(3, 2, 36, 30, 11, 40, 34, clip));
    struct Window {
        int radius;
        /// Where the top-left corner's centre column and the rectangle's top row lie.
        int arcLeft;
        int top;
    };
    std::vector<Window> windows = {{2501, 60, 5}, {3681, 280, 5}};
    for (const rule::RimPoint& p : rule::LargeRimPoints()) {
        // The corner's edge (-dx, -dy) from its centre lands near pixel (32, 24).
        windows.push_back({p.radius, 32 + p.dx, 24 + p.dy - p.radius});
    }
    for (const Window& w : windows) {
        SCOPED_TRACE(testing::Message() << "radius " << w.radius << " centre column " << w.arcLeft);
        const int left = w.arcLeft - w.radius;
        const int right = left + 2 * w.radius + 9;
        const int bottom = w.top + 2 * w.radius + 4;
        EXPECT_EQ(Trace(RoundBox(left, w.top, right, bottom, w.radius), 64, 48).Touched(),
                  rule::FillRoundRectangle(left, w.top, right, bottom, w.radius, 64, 48, all));
    }
}
