#include "ShapeRules.h"
#include "ShapeTrace.h"

#include <gtest/gtest.h>

#include <vector>

using namespace shapes_test;

namespace {

using Coverages = std::map<std::pair<int, int>, int>;

/// The plain one-pixel frame of the rectangle at full coverage.
Coverages Frame(int left, int top, int right, int bottom) {
    Coverages frame;
    for (int x = left; x <= right; ++x) {
        frame[{x, top}] = 255;
        frame[{x, bottom}] = 255;
    }
    for (int y = top; y <= bottom; ++y) {
        frame[{left, y}] = 255;
        frame[{right, y}] = 255;
    }
    return frame;
}

} // namespace

TEST(RoundRectangleT, SmallRadiiGiveQuarterRimsAtTheCorners) {
    struct Case {
        int radius;
        std::vector<std::pair<std::pair<int, int>, int>> corner;
    };
    const Case cases[] = {
        {1, {{{0, 0}, 0}}},
        {2, {{{0, 0}, -1}, {{1, 0}, 186}, {{0, 1}, 186}, {{1, 1}, 69}}},
        {3,
         {{{0, 0}, -1},
          {{1, 0}, 60},
          {{0, 1}, 60},
          {{2, 0}, 211},
          {{0, 2}, 211},
          {{1, 1}, 195},
          {{2, 1}, 44},
          {{1, 2}, 44}}},
        {4,
         {{{0, 0}, -1},
          {{1, 0}, -1},
          {{0, 1}, -1},
          {{2, 0}, 118},
          {{0, 2}, 118},
          {{3, 0}, 222},
          {{0, 3}, 222},
          {{1, 1}, 164},
          {{2, 1}, 137},
          {{1, 2}, 137},
          {{3, 1}, 33},
          {{1, 3}, 33}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        const Trace trace(RoundFrame(2, 3, 17, 14, c.radius), 20, 18);
        EXPECT_EQ(trace.Touched(), WithCorners(Frame(2, 3, 17, 14), 2, 3, 17, 14, c.corner));
        EXPECT_EQ(trace.MaxCount(), 1);
    }
}

TEST(RoundRectangleT, RadiusIsLimitedToHalfTheShorterSide) {
    const Trace limited(RoundFrame(0, 0, 11, 9, 100), 12, 10);
    const Trace four(RoundFrame(0, 0, 11, 9, 4), 12, 10);
    EXPECT_EQ(limited.Touched(), four.Touched());
    // The side columns keep full coverage only in rows 4 (the side) and 5 (the arc end).
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(limited.Coverage(0, y) == 255, y == 4 || y == 5) << y;
    }
}

TEST(RoundRectangleT, ThinRectanglesAndRadiusZeroAreThePlainFrame) {
    const NRect cases[] = {{3, 2, 3, 2}, {1, 4, 9, 4}, {5, 0, 5, 7},
                           {2, 2, 3, 8}, {0, 3, 9, 4}, {1, 1, 8, 6}};
    for (const NRect& r : cases) {
        for (int radius : {0, -5, 1, 7}) {
            const bool thin = r.right - r.left <= 2 || r.bottom - r.top <= 2;
            if (!thin && radius > 0) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom
                                            << " radius " << radius);
            const Trace trace(RoundFrame(r.left, r.top, r.right, r.bottom, radius), 10, 9);
            EXPECT_EQ(trace.Touched(), Frame(r.left, r.top, r.right, r.bottom));
            EXPECT_EQ(trace.MaxCount(), 1);
        }
    }
    EXPECT_TRUE(Trace(RoundFrame(6, 2, 5, 7, 1), 10, 9).Touched().empty());
    EXPECT_TRUE(Trace(RoundFrame(2, 6, 5, 5, 0), 10, 9).Touched().empty());
}

// Each corner, up to its arc's centre row and column, is the circle outline of the radius around that
// centre; the rest of the outline is the straight sides at full coverage.
TEST(RoundRectangleT, CornersAreQuartersOfTheCircleOutline) {
    for (int radius : {5, 9, 17, 30}) {
        SCOPED_TRACE(radius);
        const int left = 3, top = 4, right = 3 + 2 * radius + 7, bottom = 4 + 2 * radius + 5;
        const int l = left + radius, t = top + radius, r = right - radius, b = bottom - radius;
        const int width = right + 4, height = bottom + 4;
        const Trace frame(RoundFrame(left, top, right, bottom, radius), width, height);
        EXPECT_EQ(frame.MaxCount(), 1);
        struct Corner {
            int cx;
            int cy;
            int sx;
            int sy;
        };
        const Corner corners[] = {{l, t, -1, -1}, {r, t, 1, -1}, {l, b, -1, 1}, {r, b, 1, 1}};
        Coverages expected = Frame(left, top, right, bottom);
        for (const Corner& corner : corners) {
            const Trace circle(CircleAt(corner.cx, corner.cy, radius), width, height);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if ((x - corner.cx) * corner.sx >= 0 && (y - corner.cy) * corner.sy >= 0) {
                        expected.erase({x, y});
                        if (circle.Count(x, y) != 0) {
                            expected[{x, y}] = circle.Coverage(x, y);
                        }
                    }
                }
            }
        }
        EXPECT_EQ(frame.Touched(), expected);
    }
}

// Byte for byte against the sides and the rim arithmetic walked step by step: every radius up to 40 on
// rectangles of odd and even sides, one clipped, and the top-left corner of large radii through a small
// window near the corner's end and at its diagonal.
TEST(RoundRectangleT, CoveragesAreExactlyThoseOfTheSidesAndTheRimArithmetic) {
    const NRect all{0, 0, INT32_MAX, INT32_MAX};
    for (int radius = 0; radius <= 40; ++radius) {
        for (int extra : {0, 1, 6}) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << " extra " << extra);
            const int right = 2 + 2 * radius + extra;
            const int bottom = 3 + 2 * radius + 5;
            EXPECT_EQ(Trace(RoundFrame(2, 3, right, bottom, radius), right + 3, bottom + 2).Touched(),
                      rule::RoundRectangle(2, 3, right, bottom, radius, right + 3, bottom + 2, all));
        }
    }
    const NRect clip{7, 5, 31, 22};
    EXPECT_EQ(Trace(RoundFrame(3, 2, 36, 30, 11), 40, 34, clip).Touched(),
              rule::RoundRectangle(3, 2, 36, 30, 11, 40, 34, clip));
    for (const rule::RimPoint& p : rule::LargeRimPoints()) {
        SCOPED_TRACE(testing::Message() << "radius " << p.radius << " offset " << p.dx);
        // The top-left arc's point (-dx, -dy) from its centre lands on pixel (32, 24).
        const int left = 32 + p.dx - p.radius;
        const int top = 24 + p.dy - p.radius;
        const int right = left + 2 * p.radius + 7;
        const int bottom = top + 2 * p.radius + 5;
        const Trace trace(RoundFrame(left, top, right, bottom, p.radius), 64, 48);
        EXPECT_EQ(trace.MaxCount(), 1);
        EXPECT_EQ(trace.Touched(), rule::RoundRectangle(left, top, right, bottom, p.radius, 64, 48, all));
    }
}
