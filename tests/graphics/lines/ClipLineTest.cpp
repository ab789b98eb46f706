/*
 * Exercises the integer and double segment clippers, which report whether a segment meets a
 * rectangle and move its ends in place. Tables pin chosen inputs to exact results. Random and huge
 * inputs are checked against an independent long double model instead: Inside decides visibility,
 * and DistanceToLine measures how far a moved end has strayed from the original line. Since the
 * clippers overwrite the points they get, the tests keep the originals apart and compare against
 * those. A last test runs the overload that takes a bitmap and its clip rectangle.
 */
#include "graphics/raster/NClipLine.h"

#include "LineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

namespace {

// clippedA and clippedB are what a and b must hold after the call, in that order. Rows that expect
// a rejection repeat the input there, because a rejected segment must come back unchanged.
struct IntClipCase {
    const char* what;
    NRect clip;
    NPoint a, b;
    bool visible;
    NPoint clippedA, clippedB;
};

TEST(ClipLineInt, ClipsAsTheTableSays) {
    // All four sides belong to the box, so x = 10 and y = 10 are still inside. The first row
    // relies on that: its line is y = x + 10, which meets the box in (0, 10) alone, so both ends
    // collapse onto that pixel and the segment still counts as visible.
    const NRect box{0, 0, 10, 10};
    const IntClipCase cases[] = {
        {"touches the corner only", box, {-10, 0}, {20, 30}, true, {0, 10}, {0, 10}},
        {"wholly left", box, {-5, 2}, {-1, 8}, false, {-5, 2}, {-1, 8}},
        {"wholly above", box, {2, -5}, {8, -1}, false, {2, -5}, {8, -1}},
        {"right to left comes back left to right", box, {8, 3}, {2, 5}, true, {2, 5}, {8, 3}},
        {"vertical, clipped in y only", box, {4, -3}, {4, 15}, true, {4, 0}, {4, 10}},
        {"vertical keeps its order", box, {4, 15}, {4, -3}, true, {4, 10}, {4, 0}},
        {"horizontal, clipped in x only", box, {-7, 6}, {30, 6}, true, {0, 6}, {10, 6}},
        // y = 0 + 10 × 5 / 20 = 2 on the left, then 10 - (10 - 2) × 5 / 15 = 8 on the right (truncated).
        {"crosses left and right", box, {-5, 0}, {15, 10}, true, {0, 2}, {10, 8}},
        // x = 0 + 4 × 8 / 16 = 2 at the top, then 8 - (8 - 2) × 2 / 12 = 7 at the bottom.
        {"crosses top and bottom", box, {0, -4}, {8, 12}, true, {2, 0}, {7, 10}},
        {"one column is a rectangle", NRect{5, 0, 5, 10}, {0, 0}, {10, 10}, true, {5, 5}, {5, 5}},
        {"empty rectangle", NRect{5, 5, 4, 9}, {0, 0}, {10, 10}, false, {0, 0}, {10, 10}},
        // Products of the differences take 64 bits and more.
        {"the diagonal of the whole 32-bit plane",
         NRect{1000, -5000, 2000, 5000},
         {INT32_MIN, INT32_MIN},
         {INT32_MAX, INT32_MAX},
         true,
         {1000, 1000},
         {2000, 2000}},
        {"passes beside the corner", box, {-10, 5}, {5, -12}, false, {-10, 5}, {5, -12}},
    };
    for (const IntClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        NPoint a = c.a;
        NPoint b = c.b;
        EXPECT_EQ(NClipLineInt(c.clip, a, b), c.visible);
        EXPECT_EQ(a, c.clippedA);
        EXPECT_EQ(b, c.clippedB);
    }
}

/// The part of the segment inside the rectangle as parameters t0 <= t1 along a -> b (Liang-Barsky in long
/// double), or nothing.
std::optional<std::pair<long double, long double>> Inside(long double ax, long double ay, long double bx,
                                                          long double by, long double left, long double top,
                                                          long double right, long double bottom) {
    // The interval starts as the whole segment, and each side of the rectangle can only shrink it.
    long double t0 = 0;
    long double t1 = 1;
    const long double dx = bx - ax;
    const long double dy = by - ay;
    // Being inside side k means t × p[k] <= q[k], in the order left, right, top, bottom. For x
    // from -5 to 15 against 0 to 10, the left side gives -5 / -20 = 0.25 and the right side 15 /
    // 20 = 0.75, so t runs from 0.25 to 0.75.
    const long double p[] = {-dx, dx, -dy, dy};
    const long double q[] = {ax - left, right - ax, ay - top, bottom - ay};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this side, so there is no crossing to divide out. It is
        // either outside the side along its whole length or not limited by it.
        if (p[k] == 0) {
            if (q[k] < 0)
                return std::nullopt;
            continue;
        }
        const long double t = q[k] / p[k];
        // A negative p[k] means the segment enters through this side, which can raise the start; a
        // positive one means it leaves, which can lower the end.
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    // Equal parameters are kept: the segment then touches the rectangle in a single point.
    if (t0 > t1)
        return std::nullopt;
    return std::make_pair(t0, t1);
}

// The cross product of the direction and the vector from a to the point, divided by the length, is
// the perpendicular distance to the infinite line. It does not tell whether the point lies between
// the ends.
long double DistanceToLine(long double ax, long double ay, long double bx, long double by, long double px,
                           long double py) {
    const long double dx = bx - ax;
    const long double dy = by - ay;
    const long double length = std::sqrt(dx * dx + dy * dy);
    // A segment without length has no direction, so the distance to its single point is used.
    if (length == 0)
        return std::hypot(px - ax, py - ay);
    return std::fabs((px - ax) * dy - (py - ay) * dx) / length;
}

/// v × factor, saturated to 32 bits: more coordinates near the ends of the range.
int32_t Stretched(int32_t v, int64_t factor) {
    // The 64-bit factor makes the product 64 bits wide, so it is clamped before it is narrowed. 5
    // × INT32_MIN, for example, becomes INT32_MIN instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(v * factor, INT32_MIN, INT32_MAX));
}

// Coordinates across the whole 32-bit range: the moved ends are products of 33-bit differences.
TEST(ClipLineInt, KeepsTheLineForAnyCoordinates) {
    std::mt19937 random(7);
    const NRect clips[] = {
        {0, 0, 99, 49}, {-1000, 200, 3000, 210}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}};
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        const NRect& clip = clips[i % 3];
        // Braces evaluate the random() calls from left to right, so the fixed seed yields the same
        // points with every compiler. Argument order in a plain function call would not guarantee
        // that.
        NPoint a{Stretched(LineTest::WildCoordinate(random()), i % 2 == 0 ? 1 : 5),
                 LineTest::WildCoordinate(random())};
        NPoint b{LineTest::WildCoordinate(random()),
                 Stretched(LineTest::WildCoordinate(random()), i % 4 == 0 ? 3 : 1)};
        const NPoint originalA = a;
        const NPoint originalB = b;
        const bool visible = NClipLineInt(clip, a, b);
        SCOPED_TRACE(testing::Message() << originalA.x << "," << originalA.y << " " << originalB.x << ","
                                        << originalB.y << " clip " << clip.left << "," << clip.top);
        const long double ax = originalA.x, ay = originalA.y, bx = originalB.x, by = originalB.y;
        // Moved ends are whole pixels, so they may lie slightly off the true line. The same slack
        // brackets the visibility decision: a rejected line must miss the rectangle shrunk by 2,
        // an accepted one must meet it grown by 2, and lines that only graze the border may go
        // either way.
        constexpr long double kSlack = 2;
        if (!visible) {
            EXPECT_EQ(a, originalA);
            EXPECT_EQ(b, originalB);
            EXPECT_FALSE(Inside(ax, ay, bx, by, clip.left + kSlack, clip.top + kSlack, clip.right - kSlack,
                                clip.bottom - kSlack));
            continue;
        }
        ++accepted;
        EXPECT_TRUE(Inside(ax, ay, bx, by, clip.left - kSlack, clip.top - kSlack, clip.right + kSlack,
                           clip.bottom + kSlack));
        EXPECT_TRUE(NRectContainsPoint(clip, a));
        EXPECT_TRUE(NRectContainsPoint(clip, b));
        // Holds for accepted lines whatever order the ends were given in, so a may now hold the
        // end that came from b.
        EXPECT_LE(a.x, b.x);
        EXPECT_LE(DistanceToLine(ax, ay, bx, by, a.x, a.y), kSlack);
        EXPECT_LE(DistanceToLine(ax, ay, bx, by, b.x, b.y), kSlack);
    }
    // Keeps the test from passing emptily: the checks on moved ends run for accepted lines only,
    // so at least a tenth of the 20000 must get that far.
    EXPECT_GT(accepted, 2000);
}

// Differs from the integer form, which accepts a rectangle one column wide: here left == right or
// top == bottom is already a rejection, even though the diagonal passes through both thin
// rectangles. Only the return value is checked.
TEST(ClipLineDouble, RejectsThinRectanglesAndCoordinatesThatAreNotFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        NPreciseRect clip;
        NPrecisePoint a, b;
    } const cases[] = {
        {"one column", {5, 0, 5, 10}, {0, 0}, {10, 10}},
        {"one row", {0, 5, 10, 5}, {0, 0}, {10, 10}},
        {"not a number", {0, 0, 10, 10}, {nan, 1}, {5, 5}},
        {"infinite end", {0, 0, 10, 10}, {-inf, 1}, {5, 5}},
        {"infinite rectangle", {0, 0, inf, 10}, {1, 1}, {5, 5}},
        {"wholly below", {0, 0, 10, 10}, {1, 10.5}, {9, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NPrecisePoint a = c.a;
        NPrecisePoint b = c.b;
        EXPECT_FALSE(NClipLineDouble(c.clip, a, b));
    }
}

TEST(ClipLineDouble, MovesEndsOntoTheRectangleExactly) {
    const NPreciseRect clip{0, 0, 10, 10};
    // y = 5 - x / 5, given right to left.
    NPrecisePoint a{15, 2};
    NPrecisePoint b{-5, 6};
    ASSERT_TRUE(NClipLineDouble(clip, a, b));
    // The segment was given right to left, so a now holds the left end. Both results are whole
    // numbers and are compared without tolerance.
    EXPECT_EQ(a, (NPrecisePoint{0, 5}));
    EXPECT_EQ(b, (NPrecisePoint{10, 3}));

    // A steep segment through the top and bottom: x = 4 + 2 × (y + 2) / 16.
    a = {4, -2};
    b = {6, 14};
    ASSERT_TRUE(NClipLineDouble(clip, a, b));
    // At y = 0 the formula gives 4 + 2 × 2 / 16 = 4.25, and at y = 10 it gives 4 + 2 × 12 / 16 =
    // 5.5.
    EXPECT_DOUBLE_EQ(a.x, 4.25);
    EXPECT_DOUBLE_EQ(a.y, 0);
    EXPECT_DOUBLE_EQ(b.x, 5.5);
    EXPECT_DOUBLE_EQ(b.y, 10);
}

// Products of the differences of such ends overflow a double; the clip still finds the visible part.
TEST(ClipLineDouble, HugeFiniteEndsLandOnTheRectangle) {
    const NPreciseRect clip{0, 0, 100, 50};
    // Half the maximum keeps the difference big - (-big) finite, so it is the products that
    // overflow and not the subtraction.
    const double big = std::numeric_limits<double>::max() / 2;
    struct Case {
        NPrecisePoint a, b;
    } const cases[] = {
        {{-big, 20}, {big, 30}},
        {{-big, -big}, {big, big}},
        {{50, -big}, {50.5, big}},
        {{-1e200, 25}, {60, 25}},
    };
    for (const Case& c : cases) {
        NPrecisePoint a = c.a;
        NPrecisePoint b = c.b;
        ASSERT_TRUE(NClipLineDouble(clip, a, b));
        for (const NPrecisePoint& p : {a, b}) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_GE(p.x, clip.left);
            EXPECT_LE(p.x, clip.right);
            EXPECT_GE(p.y, clip.top);
            EXPECT_LE(p.y, clip.bottom);
            // The distance is taken from the untouched ends in c. Its squares reach about 3e616,
            // so the check needs a long double with a wider range than double.
            EXPECT_LE(DistanceToLine(c.a.x, c.a.y, c.b.x, c.b.y, p.x, p.y), 1e-6L);
        }
    }
}

TEST(ClipLineDouble, BitmapFormUsesTheClipRectangleAsItStands) {
    NBitmap bitmap = LineTest::MakeBitmap(40, 30);
    bitmap.SetClipRect(NRect{5, 6, 20, 25});
    NPrecisePoint a{0, 10};
    NPrecisePoint b{30, 10};
    ASSERT_TRUE(NRaster::ClipLineDouble(bitmap, a, b));
    // The ends stop on columns 5 and 20 themselves: the right side is used as a coordinate, not
    // widened by one to the far edge of its pixel.
    EXPECT_EQ(a, (NPrecisePoint{5, 10}));
    EXPECT_EQ(b, (NPrecisePoint{20, 10}));
}

} // namespace
