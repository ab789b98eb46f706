/*
 * Checks the antialiased line, which places samples one unit apart along the segment and spreads
 * each over four pixels. DrawnLastCoverage copies opaque white into a fresh bitmap, so a pixel's
 * alpha is the coverage written there last, and ExpectedLastCoverage computes the same map in long
 * double. Further tests add the samples up, clip the segment, and pass wild coordinates to a
 * guarded bitmap. The final two cover the form that draws from the bitmap's precise current point,
 * and when that point moves.
 */
#include "graphics/raster/NLineAA.h"

#include "LineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using LineTest::AlphaMap;
using LineTest::kOpaqueWhite;
using LineTest::MakeBitmap;
using LineTest::PixelMap;

/// The last coverage each pixel receives from the line's samples, evaluated in long double from the rule:
/// samples at the start end plus k unit steps (not accumulated) while they have not passed the far end, each
/// spread bilinearly over its four pixels in the documented order.
PixelMap ExpectedLastCoverage(long double x0, long double y0, long double x1, long double y1,
                              const NRect& clip) {
    // Samples are counted from the left end, so swapping the arguments must not change the result.
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const long double dx = x1 - x0;
    const long double dy = y1 - y0;
    const long double length = std::sqrt(dx * dx + dy * dy);
    // A segment without length gets the direction (1, 0). That avoids dividing by zero, and the
    // second sample is already past the end, so exactly one is taken.
    const long double ux = length == 0 ? 1 : dx / length;
    const long double uy = length == 0 ? 0 : dy / length;
    // Nearly vertical lines are measured along y. On an exactly vertical one x never passes x1, so
    // the loop below would not end.
    const bool alongY = std::fabs(ux) < 0.001L;
    // The left end may be the lower one. For (7.5, 40.25) to (7.5, 1.5) the walk then starts at y
    // = 1.5 with the step turned round to (0, 1), and ends at 40.25.
    const bool upward = alongY && y1 < y0;
    const long double startX = upward ? x1 : x0;
    const long double startY = upward ? y1 : y0;
    const long double stepX = upward ? -ux : ux;
    const long double stepY = upward ? -uy : uy;
    const long double end = alongY ? std::max(y0, y1) : x1;

    PixelMap map;
    for (int k = 0;; ++k) {
        const long double x = startX + k * stepX;
        const long double y = startY + k * stepY;
        // A sample exactly on the far end is still taken: from x = 10.5 to 20.5 there are 11
        // samples, not 10.
        if ((alongY ? y : x) > end + 1e-30L)
            break;
        // The conversion truncates toward zero, which gives the pixel to the left or above only
        // for coordinates that are not negative. Callers pass segments that lie inside the bitmap.
        const int ix = static_cast<int>(x);
        const int iy = static_cast<int>(y);
        // Fractions are scaled to 0 to 255. At x = 10.5 on a whole row fx is 127, so the left
        // pixel gets (129 × 255) >> 8 = 128 and the right one (128 × 255) >> 8 = 127.
        const int fx = static_cast<int>((x - ix) * 255);
        const int fy = static_cast<int>((y - iy) * 255);
        const auto touch = [&](int px, int py, int coverage) {
            // A zero must not be stored: it would erase the coverage that an earlier sample left
            // in the same pixel.
            if (coverage != 0 && NRectContainsPoint(clip, NPoint{px, py}))
                map[{px, py}] = coverage;
        };
        touch(ix + 1, iy + 1, ((fx + 1) * fy) >> 8);
        touch(ix + 1, iy, ((fx + 1) * (255 - fy)) >> 8);
        touch(ix, iy + 1, ((256 - fx) * fy) >> 8);
        touch(ix, iy, ((256 - fx) * (255 - fy)) >> 8);
    }
    return map;
}

PixelMap DrawnLastCoverage(NBitmap& bitmap, double x0, double y0, double x1, double y1) {
    NRaster::LineAAT<NColorOp::Copy>(bitmap, x0, y0, x1, y1, kOpaqueWhite);
    return AlphaMap(bitmap);
}

TEST(LineAAT, SamplesAtHalfPixelsShareBetweenNeighbours) {
    // Every sample of this line gives 128 to its left pixel and 127 to its right one; with Add of opaque
    // white onto black each pixel holds the sum of what it got.
    NBitmap bitmap = MakeBitmap(32, 8, NColor{0, 0, 0, 255});
    NRaster::LineAAT<NColorOp::Add>(bitmap, 10.5, 5, 20.5, 5, kOpaqueWhite);
    EXPECT_EQ(bitmap.PixelAt(9, 5).blue, 0);
    // Pixel 10 gets only the left share of the first sample, and pixel 21 only the right share of
    // the last. Those between get 127 from one sample and 128 from the next, which makes 255.
    EXPECT_EQ(bitmap.PixelAt(10, 5).blue, 128);
    for (int x = 11; x <= 20; ++x)
        EXPECT_EQ(bitmap.PixelAt(x, 5).blue, 255) << x;
    EXPECT_EQ(bitmap.PixelAt(21, 5).blue, 127);
    EXPECT_EQ(bitmap.PixelAt(22, 5).blue, 0);
    // The line lies on a whole row, so the shares for the row below are zero and no neighbouring
    // row may change.
    for (int x = 0; x < 32; ++x) {
        EXPECT_EQ(bitmap.PixelAt(x, 4).blue, 0);
        EXPECT_EQ(bitmap.PixelAt(x, 6).blue, 0);
    }
}

TEST(LineAAT, SamplesOnPixelsCoverThemWhole) {
    NBitmap bitmap = MakeBitmap(16, 8);
    PixelMap expected;
    for (int x = 3; x <= 10; ++x)
        expected[{x, 3}] = 255;
    // On whole coordinates both fractions are 0 and (256 × 255) >> 8 = 255 goes to one pixel. The
    // ends are given right to left, and both are included.
    EXPECT_EQ(DrawnLastCoverage(bitmap, 10, 3, 3, 3), expected);

    NBitmap point = MakeBitmap(16, 8);
    EXPECT_EQ(DrawnLastCoverage(point, 4, 6, 4, 6), (PixelMap{{{4, 6}, 255}}));
}

TEST(LineAAT, FollowsTheRuleEvaluatedInLongDouble) {
    struct Case {
        const char* what;
        double x0, y0, x1, y1;
    } const cases[] = {
        {"shallow", 1.25, 2.75, 50.6, 13.1},
        {"diagonal", 3.1, 3.3, 40.2, 40.4},
        {"steep, right to left", 30.9, 2.2, 28.05, 45.5},
        {"within 0.06 degrees of vertical, downwards", 10.3, 2.1, 10.31, 44.6},
        {"within 0.06 degrees of vertical, upwards", 10.31, 44.6, 10.3, 2.1},
        {"just inside the steep limit (|ux| = 0.00089), walked from its upper end", 20, 46.3, 20.04, 1.3},
        {"just outside it (|ux| = 0.002), walked along x", 20, 1.3, 20.09, 46.3},
        {"exactly vertical", 7.5, 40.25, 7.5, 1.5},
        {"zero length", 12.3, 7.7, 12.3, 7.7},
        {"touching the clip rectangle's far edges", 0, 47, 63, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NBitmap bitmap = MakeBitmap(64, 48);
        EXPECT_EQ(DrawnLastCoverage(bitmap, c.x0, c.y0, c.x1, c.y1),
                  ExpectedLastCoverage(c.x0, c.y0, c.x1, c.y1, bitmap.ClipRect()));
    }

    std::mt19937 random(3);
    // The ranges keep both ends inside the 64 × 48 bitmap. Clipping would move the start, and with
    // it the position of every following sample.
    std::uniform_real_distribution<double> x(0, 63);
    std::uniform_real_distribution<double> y(0, 47);
    for (int i = 0; i < 200; ++i) {
        const double x0 = x(random), y0 = y(random), x1 = x(random), y1 = y(random);
        SCOPED_TRACE(testing::Message() << x0 << ", " << y0 << " to " << x1 << ", " << y1);
        NBitmap bitmap = MakeBitmap(64, 48);
        EXPECT_EQ(DrawnLastCoverage(bitmap, x0, y0, x1, y1),
                  ExpectedLastCoverage(x0, y0, x1, y1, bitmap.ClipRect()));
    }
}

TEST(LineAAT, ClippedSegmentsFollowTheRuleInsideTheClipRectangle) {
    NBitmap bitmap = MakeBitmap(64, 48);
    bitmap.SetClipRect(NRect{5, 4, 40, 30});
    // Clipping moves the start onto the left edge at y = 10 + 0.2 × 25 = 15, and the end onto the right one.
    const PixelMap drawn = DrawnLastCoverage(bitmap, -20, 10, 60, 26);
    // The expectation takes the clipped ends, not the original ones, because sampling starts at
    // the clipped start. The right end is at y = 10 + 0.2 × 60 = 22.
    EXPECT_EQ(drawn, ExpectedLastCoverage(5, 15, 40, 22, bitmap.ClipRect()));
    for (const auto& [pixel, coverage] : drawn) {
        EXPECT_GE(pixel.first, 5);
        // A sample near the right edge also has a share for column 41, which must be dropped.
        EXPECT_LE(pixel.first, 40);
    }
}

TEST(LineAAT, NothingLeavesTheClipRectangle) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double wild[] = {nan,   inf, -inf, 1e300, -1e300, 1e12,   -1e9, -0.5, 0,
                           2.999, 3,   3.5,  17.2,  36,     36.999, 37,   40};
    std::mt19937 random(9);
    for (int i = 0; i < 2000; ++i) {
        // Each coordinate is picked independently, so one segment can mix ends that are not
        // finite, huge or ordinary.
        const auto pick = [&] { return wild[random() % std::size(wild)]; };
        LineTest::GuardBand guard(40, 40, 3);
        NRaster::LineAAT<NColorOp::AddAndOverflow>(guard.Bitmap(), pick(), pick(), pick(), pick(),
                                                   kOpaqueWhite);
        ASSERT_TRUE(guard.Untouched()) << i;
    }
}

TEST(LineAAT, ClipRectangleOnePixelWideOrHighDrawsNothing) {
    for (const NRect clip : {NRect{10, 0, 10, 20}, NRect{0, 10, 20, 10}}) {
        NBitmap bitmap = MakeBitmap(24, 24);
        bitmap.SetClipRect(clip);
        // The diagonal passes through (10, 10), which lies in both rectangles, so it is the
        // missing width or height alone that leaves the bitmap empty.
        EXPECT_TRUE(DrawnLastCoverage(bitmap, 0, 0, 20, 20).empty());
    }
}

TEST(LineToAAT, SkipsPointsCloserThanTheThreshold) {
    // Near the origin, where such differences are representable.
    NBitmap bitmap = MakeBitmap(16, 16);
    bitmap.SetPreciseCurrentPoint({0, 0});
    NRaster::LineToAAT<NColorOp::Copy>(bitmap, {1e-60, -1e-60}, kOpaqueWhite);
    EXPECT_TRUE(AlphaMap(bitmap).empty());
    // A skipped point leaves the current point where it was, so the next segment starts from the
    // old position.
    EXPECT_EQ(bitmap.PreciseCurrentPoint(), (NPrecisePoint{0, 0}));

    NRaster::LineToAAT<NColorOp::Copy>(bitmap, {0, 1e-50}, kOpaqueWhite);
    // This distance is above the threshold, though far below a pixel. The first sample covers (0,
    // 0) whole, and the next one, a unit further, is past the end.
    EXPECT_EQ(AlphaMap(bitmap), (PixelMap{{{0, 0}, 255}}));
    EXPECT_EQ(bitmap.PreciseCurrentPoint(), (NPrecisePoint{0, 1e-50}));
}

TEST(LineToAAT, AnInvisibleSegmentStillMovesTheCurrentPoint) {
    NBitmap bitmap = MakeBitmap(16, 16);
    bitmap.SetPreciseCurrentPoint({-10, -3});
    NRaster::LineToAAT<NColorOp::Copy>(bitmap, {-2, -40}, kOpaqueWhite);
    EXPECT_EQ(bitmap.PreciseCurrentPoint(), (NPrecisePoint{-2, -40}));
    NRaster::LineToAAT<NColorOp::Copy>(bitmap, {-2, 5}, kOpaqueWhite);
    EXPECT_TRUE(AlphaMap(bitmap).empty());
    NRaster::LineToAAT<NColorOp::Copy>(bitmap, {6, 5}, kOpaqueWhite);
    // The last segment runs from (-2, 5) to (6, 5), of which columns 0 to 6 are visible: 7 pixels.
    // Had the current point stayed at (-10, -3), the line would slope and cover other pixels.
    EXPECT_EQ(AlphaMap(bitmap).size(), 7u);
    EXPECT_EQ(bitmap.PreciseCurrentPoint(), (NPrecisePoint{6, 5}));
}

} // namespace
