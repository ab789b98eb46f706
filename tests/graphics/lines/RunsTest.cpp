/*
 * Checks that rectangle outlines and single runs blend each visible pixel exactly once and never
 * write outside the clip rectangle. The exact tests add a counting colour onto black and compare
 * the blue bytes with a map built independently; the random one leaves the guard pattern in place
 * and looks only at the band around the clip rectangle.
 */
#include "graphics/raster/NHLine.h"
#include "graphics/raster/NRectangle.h"

#include "LineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using LineTest::BlueMap;
using LineTest::kCountingColor;
using LineTest::PixelMap;

/// Each pixel of the outline of the rectangle with corners (x0, y0), (x1, y1) inside `clip`, once.
PixelMap ExpectedOutline(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const NRect& clip) {
    // Sorting the corners lets a case give them in any order.
    const int64_t left = std::min(x0, x1), right = std::max(x0, x1);
    const int64_t top = std::min(y0, y1), bottom = std::max(y0, y1);
    PixelMap map;
    // Walking the clip rectangle instead of the outline keeps the work small even when the corners
    // are the 32-bit extremes. A corner satisfies two of the edge conditions but is still entered
    // once, with the value 1.
    for (int y = clip.top; y <= clip.bottom; ++y)
        for (int x = clip.left; x <= clip.right; ++x)
            if (x >= left && x <= right && y >= top && y <= bottom &&
                (x == left || x == right || y == top || y == bottom))
                map[{x, y}] = 1;
    return map;
}

TEST(RectangleT, BlendsEveryOutlinePixelOnce) {
    struct Case {
        const char* what;
        int32_t x0, y0, x1, y1;
    } const cases[] = {
        {"1 x 1", 5, 5, 5, 5},
        {"one row", 4, 7, 20, 7},
        {"two rows, no sides", 4, 7, 20, 8},
        {"one column", 9, 2, 9, 30},
        {"two columns", 9, 2, 10, 30},
        {"ordinary", 4, 6, 25, 21},
        {"bottom row first", 4, 21, 25, 6},
        {"right column first", 25, 6, 4, 21},
        {"cut by the clip rectangle", -10, 10, 30, 50},
        {"around the clip rectangle", 2, 2, 37, 37},
        {"the whole plane", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
        {"edges just outside", INT32_MIN, 2, 2, INT32_MAX},
    };
    // The clip rectangle spans 3 to 36 both ways. The case cut by it keeps row 10 from x = 3 to 30
    // and column 30 from y = 10 to 36, 28 + 27 - 1 = 54 pixels, while an outline from 2 to 37
    // shows nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineTest::GuardBand guard(40, 40, 3);
        NBitmap& bitmap = guard.Bitmap();
        bitmap.Fill(NColor{0, 0, 0, 255});
        const NRect clip = bitmap.ClipRect();
        NRaster::RectangleT<NColorOp::Add>(bitmap, c.x0, c.y0, c.x1, c.y1, kCountingColor);
        // A corner blended by both a row and a side would read 2 here. The map covers the whole
        // bitmap, so a pixel drawn in the band is a difference too.
        EXPECT_EQ(BlueMap(bitmap), ExpectedOutline(c.x0, c.y0, c.x1, c.y1, clip));
    }
}

TEST(RectangleT, NothingLeavesTheClipRectangle) {
    // The fixed seed gives the same coordinates on each run, and the failure message prints them
    // so that a case can be repeated alone.
    std::mt19937 random(21);
    for (int i = 0; i < 2000; ++i) {
        LineTest::GuardBand guard(40, 40, 3);
        const int32_t x0 = LineTest::WildCoordinate(random()), y0 = LineTest::WildCoordinate(random());
        const int32_t x1 = LineTest::WildCoordinate(random()), y1 = LineTest::WildCoordinate(random());
        NRaster::RectangleT<NColorOp::Invert>(guard.Bitmap(), x0, y0, x1, y1, kCountingColor);
        NRaster::HLineT<NColorOp::Invert>(guard.Bitmap(), x0, y0, x1, kCountingColor);
        NRaster::VLineT<NColorOp::Invert>(guard.Bitmap(), x0, y0, y1, kCountingColor);
        ASSERT_TRUE(guard.Untouched()) << x0 << " " << y0 << " " << x1 << " " << y1;
    }
}

TEST(HLineT, RunsAreCutToTheClipRectangle) {
    struct Case {
        const char* what;
        bool horizontal;
        // `fixed` is the row of a horizontal run and the column of a vertical one; `from` and `to`
        // may come in either order.
        int32_t fixed, from, to;
        int first, last; // the expected pixels along the run; none when last < first
    } const cases[] = {
        {"inside", true, 10, 5, 12, 5, 12},
        {"reversed", true, 10, 12, 5, 5, 12},
        {"crossing both sides", true, 10, -100, 100, 3, 36},
        {"wholly left of the clip rectangle", true, 10, -20, 2, 0, -1},
        {"wholly right of it", true, 10, 37, INT32_MAX, 0, -1},
        {"on a row above it", true, 2, 0, 39, 0, -1},
        {"on its last row", true, 36, 0, 39, 3, 36},
        {"vertical, reversed", false, 10, 30, 8, 8, 30},
        {"vertical, wholly below", false, 10, 37, 100, 0, -1},
        {"vertical, on a column beside it", false, 37, 0, 39, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineTest::GuardBand guard(40, 40, 3);
        NBitmap& bitmap = guard.Bitmap();
        bitmap.Fill(NColor{0, 0, 0, 255});
        // The argument orders differ: the row stands between the two ends for HLineT, while the
        // column comes before them for VLineT.
        if (c.horizontal)
            NRaster::HLineT<NColorOp::Add>(bitmap, c.from, c.fixed, c.to, kCountingColor);
        else
            NRaster::VLineT<NColorOp::Add>(bitmap, c.fixed, c.from, c.to, kCountingColor);
        PixelMap expected;
        // With 0 and -1 the loop does not run, and the empty map demands that nothing was drawn.
        for (int k = c.first; k <= c.last; ++k)
            expected[c.horizontal ? std::make_pair(k, c.fixed) : std::make_pair(c.fixed, k)] = 1;
        EXPECT_EQ(BlueMap(bitmap), expected);
    }
}

} // namespace
