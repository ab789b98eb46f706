#include "ShapeRules.h"
#include "ShapeTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace shapes_test;

namespace {

/// The half-width of row dy: the disc's half-width at the row's edge nearer the centre, rounded half up.
int RowHalfWidth(int radius, int dy) {
    const long double edge = std::abs(dy) - 0.5L;
    return (int)std::floor(std::sqrt((long double)radius * radius - edge * edge) + 0.5L);
}

} // namespace

TEST(FillCircleT, SmallRadiiFillTheirBlocksWithSoftCorners) {
    struct Case {
        int radius;
        std::vector<std::pair<std::pair<int, int>, int>> octant;
    };
    const Case cases[] = {
        {1, {{{0, 0}, 255}, {{0, 1}, 255}, {{1, 1}, 149}}},
        {2, {{{0, 0}, 255}, {{0, 1}, 255}, {{1, 1}, 255}, {{0, 2}, 255}, {{1, 2}, 194}}},
        {3,
         {{{0, 0}, 255},
          {{0, 1}, 255},
          {{1, 1}, 255},
          {{0, 2}, 255},
          {{1, 2}, 255},
          {{2, 2}, 255},
          {{0, 3}, 255},
          {{1, 3}, 213},
          {{2, 3}, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        const Trace trace(DiscAt(5, 4, c.radius), 11, 9);
        EXPECT_EQ(trace.Touched(), MirroredOctant(5, 4, c.octant));
        EXPECT_EQ(trace.MaxCount(), 1);
    }
    EXPECT_TRUE(Trace(DiscAt(5, 4, 0), 11, 9).Touched().empty());

    const Trace ten(DiscAt(12, 12, 10), 25, 25);
    std::vector<int> top;
    for (int x = 0; x < 25; ++x) {
        if (ten.Count(x, 2) != 0) {
            top.push_back(ten.Coverage(x, 2));
        }
    }
    EXPECT_EQ(top, (std::vector<int>{142, 204, 242, 255, 242, 204, 142}));
    EXPECT_EQ(ten.Coverage(6, 3), -1);
    EXPECT_EQ(ten.Coverage(7, 3), 179);
    EXPECT_EQ(ten.Coverage(8, 3), 255);
    EXPECT_EQ(ten.Coverage(17, 3), 179);
}

// Against the rule in long double: row dy spans -W..W, W = sqrt(r^2 - (|dy| - 0.5)^2) rounded half up; the
// top and bottom rows are weighed pixel by pixel, the rows between only at their two ends. Coverages may
// differ by one where single precision truncates to the other side.
TEST(FillCircleT, SpansAndEdgeCoveragesFollowTheDiscInLongDouble) {
    for (int radius : {4, 7, 15, 31, 64, 127, 200}) {
        SCOPED_TRACE(radius);
        const int c = radius + 1;
        const Trace trace(DiscAt(c, c, radius), 2 * c + 1, 2 * c + 1);
        EXPECT_EQ(trace.MaxCount(), 1);
        EXPECT_EQ(trace.Count(c, 0), 0);
        EXPECT_EQ(trace.Count(c, 2 * c), 0);
        for (int dy = -radius; dy <= radius; ++dy) {
            const int w = RowHalfWidth(radius, dy);
            const bool weighedRow = dy == -radius || dy == radius;
            ASSERT_EQ(trace.Count(c - w - 1, c + dy), 0) << dy;
            ASSERT_EQ(trace.Count(c + w + 1, c + dy), 0) << dy;
            for (int dx = -w; dx <= w; ++dx) {
                const int coverage = trace.Coverage(c + dx, c + dy);
                if (weighedRow || dx == -w || dx == w) {
                    ASSERT_NEAR(coverage, SoftEdgeCoverage(radius, dx, dy), 1) << dx << ", " << dy;
                } else {
                    ASSERT_EQ(coverage, 255) << dx << ", " << dy;
                }
            }
        }
    }
}

// The soft edge is centred about half a pixel beyond the radius, where the coverage is one half, so the
// coverage adds up to the area of the disc of radius r + 1/2, within a tenth of a pixel along the rim.
TEST(FillCircleT, CoverageAddsUpToTheAreaOfTheDisc) {
    for (int radius : {3, 10, 25, 80, 150}) {
        SCOPED_TRACE(radius);
        const int c = radius + 1;
        const Trace trace(DiscAt(c, c, radius), 2 * c + 1, 2 * c + 1);
        long double area = 0;
        for (const auto& [position, coverage] : trace.Touched()) {
            area += coverage / 255.0L;
        }
        const long double disc = std::numbers::pi_v<long double> * (radius + 0.5L) * (radius + 0.5L);
        EXPECT_NEAR(area, disc, 0.1L * 2 * std::numbers::pi_v<long double> * radius + 0.5L);
    }
}

// A clip rectangle that cuts the disc at the side leaves the coverage of each visible pixel as it was: the
// first visible pixel is weighed by its own distance, not made an edge. A cut through the rows makes the
// last visible row (and a first one above the centre) weighed pixel by pixel.
TEST(FillCircleT, ClippedDiscKeepsEachVisiblePixelsCoverage) {
    const Trace whole(DiscAt(20, 20, 15), 41, 41);
    const NRect sideCuts[] = {{0, 0, 12, 40}, {27, 0, 40, 40}, {10, 0, 30, 40}, {35, 0, 40, 40}};
    for (const NRect& clip : sideCuts) {
        const Trace clipped(DiscAt(20, 20, 15), 41, 41, clip);
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 41; ++x) {
                const bool inside = NRectContainsPoint(clip, {x, y});
                ASSERT_EQ(clipped.Coverage(x, y), inside ? whole.Coverage(x, y) : -1) << x << ", " << y;
            }
        }
    }
    const NRect rowCuts[] = {{0, 9, 40, 40}, {0, 24, 40, 40}, {0, 0, 40, 14}, {0, 0, 40, 29}, {3, 8, 37, 31}};
    for (const NRect& clip : rowCuts) {
        const Trace clipped(DiscAt(20, 20, 15), 41, 41, clip);
        EXPECT_EQ(clipped.MaxCount(), 1);
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 41; ++x) {
                const int coverage = clipped.Coverage(x, y);
                if (!NRectContainsPoint(clip, {x, y})) {
                    ASSERT_EQ(coverage, -1);
                } else if (coverage != whole.Coverage(x, y)) {
                    ASSERT_TRUE(y == clip.top || y == clip.bottom) << x << ", " << y;
                    ASSERT_NEAR(coverage, SoftEdgeCoverage(15, x - 20, y - 20), 1) << x << ", " << y;
                }
            }
        }
    }
}

// Byte for byte against the span and soft-edge arithmetic, pixel by pixel: every radius up to 64 whole,
// clip rectangles that cut the rows above and below the centre row and the spans at the sides, and large
// radii, also beyond 46340, through a small window on the edge near an axis and at the diagonal.
TEST(FillCircleT, CoveragesAreExactlyThoseOfTheSpanAndEdgeArithmetic) {
    const NRect all{0, 0, INT32_MAX, INT32_MAX};
    for (int radius = 0; radius <= 64; ++radius) {
        SCOPED_TRACE(radius);
        const int c = radius + 1;
        const int size = 2 * radius + 3;
        EXPECT_EQ(Trace(DiscAt(c, c, radius), size, size).Touched(),
                  rule::FillCircle(c, c, radius, size, size, all));
    }
    const NRect clips[] = {{0, 9, 40, 40}, {0, 24, 40, 40}, {0, 0, 40, 14},   {0, 0, 40, 29},
                           {3, 8, 37, 31}, {27, 0, 40, 40}, {10, 26, 30, 26}, {20, 5, 20, 35}};
    for (const NRect& clip : clips) {
        SCOPED_TRACE(testing::Message()
                     << "clip " << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom);
        EXPECT_EQ(Trace(DiscAt(20, 20, 15), 41, 41, clip).Touched(),
                  rule::FillCircle(20, 20, 15, 41, 41, clip));
    }
    for (const rule::RimPoint& p : rule::LargeRimPoints()) {
        SCOPED_TRACE(testing::Message() << "radius " << p.radius << " offset " << p.dx);
        const int cx = 32 - p.dx;
        const int cy = 24 + p.dy;
        EXPECT_EQ(Trace(DiscAt(cx, cy, p.radius), 64, 48).Touched(),
                  rule::FillCircle(cx, cy, p.radius, 64, 48, all));
    }
}
