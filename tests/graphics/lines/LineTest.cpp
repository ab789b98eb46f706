/*
 * Checks the integer line, whose every step shares its coverage between at most two pixels, along
 * with its checker, alpha copying, line-to and polyline forms. ExpectedCoverage computes the exact
 * map with 64-bit integers, and DrawnCoverage reads the drawn one back from the alpha of a fresh
 * bitmap. The checker and alpha tests reuse the expected map to decide which pixels may change.
 * Where joints or repeated drawing matter, the counting colour is added instead, so that blends
 * accumulate.
 */
#include "graphics/raster/NLine.h"

#include "graphics/NPixelBlend.h"

#include "LineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

using LineTest::AlphaMap;
using LineTest::BlueMap;
using LineTest::kCountingColor;
using LineTest::kOpaqueWhite;
using LineTest::MakeBitmap;
using LineTest::PixelMap;

/// The coverages of the line between two pixels that lie inside the bitmap, from the rule itself: along the
/// major axis, at k steps from the left end, the true line lies u = k d / D pixels along the minor axis (D
/// and d the two extents); the chosen pixel is u rounded half up, c, and t = 256 (u - c) truncated toward
/// zero splits 255 into 255 - |t| for it and |t| for its neighbour on the line's side. The right end is
/// solid.
PixelMap ExpectedCoverage(NPoint a, NPoint b) {
    // The left end comes first. With equal x the order stays as given, so a vertical line may run
    // upwards, and majorStep handles that.
    if (b.x < a.x)
        std::swap(a, b);
    // Equal extents count as running along y. On such diagonals every t is 0, so the choice does
    // not show in the result.
    const bool xMajor = std::abs(b.y - a.y) < std::abs(b.x - a.x);
    const int64_t major = xMajor ? b.x - a.x : b.y - a.y;
    const int64_t minor = xMajor ? b.y - a.y : b.x - a.x;
    const int64_t extent = std::llabs(major);
    const int64_t drift = std::llabs(minor);
    const int majorStep = major < 0 ? -1 : 1;
    const int minorStep = minor < 0 ? -1 : 1;
    PixelMap map;
    const auto put = [&](int64_t along, int64_t across, int coverage) {
        const int majorAt = (xMajor ? a.x : a.y) + majorStep * static_cast<int>(along);
        const int minorAt = (xMajor ? a.y : a.x) + minorStep * static_cast<int>(across);
        map[xMajor ? std::make_pair(majorAt, minorAt) : std::make_pair(minorAt, majorAt)] = coverage;
    };
    for (int64_t k = 0; k < extent; ++k) {
        // This is k × d / D + 1/2 rounded down, kept in integers. From (0, 0) to (4, 2) at k = 1,
        // c = (4 + 4) / 8 = 1 and t = 256 × (2 - 4) / 4 = -128, so (1, 1) gets 127 and its
        // neighbour (1, 0) gets 128.
        const int64_t c = (2 * k * drift + extent) / (2 * extent);
        const int t = static_cast<int>(256 * (k * drift - c * extent) / extent);
        put(k, c, 255 - std::abs(t));
        // Where the line passes exactly through a pixel there is no neighbour, and a zero entry
        // would make the maps differ.
        if (t != 0)
            put(k, c + (t > 0 ? 1 : -1), std::abs(t));
    }
    // The loop stops one step short of this end. For a line of a single pixel it does not run at
    // all, so nothing is divided by the zero extent and this entry is the whole result.
    map[{b.x, b.y}] = 255;
    return map;
}

PixelMap DrawnCoverage(NPoint a, NPoint b, int size = 64) {
    NBitmap bitmap = MakeBitmap(size, size);
    NRaster::LineT<NColorOp::Copy>(bitmap, a.x, a.y, b.x, b.y, kOpaqueWhite);
    return AlphaMap(bitmap);
}

TEST(LineT, CoveragesOfAShallowLine) {
    const PixelMap expected{{{0, 0}, 255}, {{1, 1}, 127}, {{1, 0}, 128}, {{2, 1}, 255},
                            {{3, 2}, 127}, {{3, 1}, 128}, {{4, 2}, 255}};
    EXPECT_EQ(DrawnCoverage({0, 0}, {4, 2}), expected);
    // The reversed line must give the identical map, including which pixel of a half-way step gets
    // 127 and which 128.
    EXPECT_EQ(DrawnCoverage({4, 2}, {0, 0}), expected);
}

TEST(LineT, SolidLinesAreOnePixelWide) {
    // The pixel count is the longer extent plus one, as both ends are drawn: columns 2 to 30 make
    // 29, rows 3 to 40 make 38.
    struct Case {
        NPoint a, b;
        int pixels;
    } const cases[] = {
        {{5, 5}, {5, 5}, 1},    {{2, 7}, {30, 7}, 29},  {{9, 40}, {9, 3}, 38},
        {{3, 3}, {20, 20}, 18}, {{20, 3}, {3, 20}, 18},
    };
    for (const Case& c : cases) {
        const PixelMap drawn = DrawnCoverage(c.a, c.b);
        EXPECT_EQ(static_cast<int>(drawn.size()), c.pixels);
        for (const auto& [pixel, coverage] : drawn)
            EXPECT_EQ(coverage, 255);
    }
}

TEST(LineT, CoveragesFollowTheTrueLineInEveryOctant) {
    std::mt19937 random(11);
    // Both ends lie inside the 64 pixel bitmap, and a neighbour pixel lies between them across the
    // line. ExpectedCoverage can therefore do without clipping.
    std::uniform_int_distribution<int> coordinate(0, 63);
    for (int i = 0; i < 400; ++i) {
        const NPoint a{coordinate(random), coordinate(random)};
        const NPoint b{coordinate(random), coordinate(random)};
        SCOPED_TRACE(testing::PrintToString(a) + " to " + testing::PrintToString(b));
        EXPECT_EQ(DrawnCoverage(a, b), ExpectedCoverage(a, b));
    }
}

TEST(LineT, EachStepSharesFullCoverage) {
    // From (0, 0) to (10, 5): the pixels of each column add up to 255.
    const PixelMap drawn = DrawnCoverage({0, 0}, {10, 5});
    std::vector<int> columns(11);
    // The line is shallow, so the two pixels of a step share a column. Odd columns add 127 and
    // 128, even ones hold a single 255.
    for (const auto& [pixel, coverage] : drawn)
        columns[pixel.first] += coverage;
    for (int sum : columns)
        EXPECT_EQ(sum, 255);
}

TEST(LineT, ClippedLinesStayInsideAndMatchTheirReverse) {
    std::mt19937 random(5);
    for (int i = 0; i < 300; ++i) {
        const NPoint a{LineTest::WildCoordinate(random()), LineTest::WildCoordinate(random())};
        const NPoint b{LineTest::WildCoordinate(random()), LineTest::WildCoordinate(random())};
        // Each direction needs its own bitmap, because Add would mix the two lines in one.
        LineTest::GuardBand forward(40, 30, 3);
        LineTest::GuardBand backward(40, 30, 3);
        NRaster::LineT<NColorOp::Add>(forward.Bitmap(), a.x, a.y, b.x, b.y, kCountingColor);
        NRaster::LineT<NColorOp::Add>(backward.Bitmap(), b.x, b.y, a.x, a.y, kCountingColor);
        EXPECT_TRUE(forward.Untouched());
        EXPECT_EQ(BlueMap(forward.Bitmap()), BlueMap(backward.Bitmap()));
    }
}

TEST(LineT, EmptyAndIndexedTargetsDrawNothing) {
    // A bitmap without any pixels must simply be left alone; the call has no result to check.
    NBitmap empty;
    NRaster::LineT<NColorOp::Copy>(empty, 0, 0, 5, 5, kOpaqueWhite);
    NBitmap indexed;
    const NColor palette[] = {NColor{1, 2, 3, 4}};
    indexed.CreateIndexed(8, 8, palette);
    NRaster::LineT<NColorOp::Copy>(indexed, 0, 0, 5, 5, kOpaqueWhite);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(indexed.ColorAt(x, y), palette[0]);
}

TEST(LineT, CheckerDrawsBothPixelsOfAStepInFull) {
    const NColor color0{200, 0, 0, 255};
    const NColor color1{0, 200, 0, 128};
    const NColor background{10, 20, 30, 255};
    NBitmap bitmap = MakeBitmap(64, 64, background);
    NRaster::LineChecker(bitmap, 3, 2, 40, 17, color0, color1);
    const PixelMap pixels = ExpectedCoverage({3, 2}, {40, 17});
    const NPixelBlendChecker checker{color0, color1};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            NColor expected = background;
            // Only membership counts here: a neighbour with slight coverage gets the checker
            // colour just as strongly as the main pixel does. The blend is applied to a copy of
            // the background, at the pixel's own position.
            if (pixels.count({x, y}) != 0)
                checker.Apply(expected, x, y);
            EXPECT_EQ(bitmap.PixelAt(x, y), expected) << x << ", " << y;
        }
    }
}

TEST(LineT, CopyAlphaWritesTheGivenAlphaScaledByCoverage) {
    const NColor color{40, 50, 60, 7};
    NBitmap bitmap = MakeBitmap(64, 64, NColor{1, 1, 1, 1});
    NRaster::LineCopyAlpha(bitmap, 50, 4, 2, 30, color, 240);
    const PixelMap coverage = ExpectedCoverage({50, 4}, {2, 30});
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const auto found = coverage.find({x, y});
            const NColor expected =
                found == coverage.end()
                    ? NColor{1, 1, 1, 1}
                    : NColor{40, 50, 60, static_cast<uint8_t>((241 * found->second) >> 8)};
            EXPECT_EQ(bitmap.PixelAt(x, y), expected) << x << ", " << y;
        }
    }
    // The ends are solid, so they carry the given alpha unreduced. The colour's own alpha of 7
    // appears nowhere.
    EXPECT_EQ(bitmap.PixelAt(50, 4).alpha, 240);
    EXPECT_EQ(bitmap.PixelAt(2, 30).alpha, 240);
}

TEST(LineToT, DrawsFromTheCurrentPointAndMovesIt) {
    NBitmap bitmap = MakeBitmap(32, 32);
    bitmap.SetCurrentPoint({2, 2});
    NRaster::LineToT<NColorOp::Add>(bitmap, {2, 2}, kCountingColor);
    // Moving to the current point draws nothing, whereas LineT with equal ends draws one pixel.
    EXPECT_TRUE(BlueMap(bitmap).empty());
    EXPECT_EQ(bitmap.CurrentPoint(), (NPoint{2, 2}));

    NRaster::LineToT<NColorOp::Add>(bitmap, {9, 2}, kCountingColor);
    // Columns 2 to 9 are 8 pixels, so the starting pixel is drawn again by each segment that
    // leaves it.
    EXPECT_EQ(BlueMap(bitmap).size(), 8u);
    EXPECT_EQ(bitmap.CurrentPoint(), (NPoint{9, 2}));

    NRaster::LineToCopyAlpha(bitmap, {9, 6}, NColor{1, 2, 3, 4}, 99);
    // The given alpha 99 replaces the colour's own 4.
    EXPECT_EQ(bitmap.PixelAt(9, 6), (NColor{1, 2, 3, 99}));
    EXPECT_EQ(bitmap.CurrentPoint(), (NPoint{9, 6}));
}

TEST(PolyLineT, JointsAreDrawnByBothSegments) {
    NBitmap bitmap = MakeBitmap(32, 32);
    // (10, 1) is repeated on purpose. The segment without length between the two must draw
    // nothing, or the joint would count 3 instead of 2.
    const NPoint points[] = {{1, 1}, {10, 1}, {10, 1}, {10, 8}, {3, 8}};
    NRaster::PolyLineT<NColorOp::Add>(bitmap, points, kCountingColor);
    const PixelMap counts = BlueMap(bitmap);
    EXPECT_EQ(counts.at({1, 1}), 1);
    EXPECT_EQ(counts.at({5, 1}), 1);
    EXPECT_EQ(counts.at({10, 1}), 2);
    EXPECT_EQ(counts.at({10, 8}), 2);
    EXPECT_EQ(counts.at({3, 8}), 1);
    // Row 1 has columns 1 to 10, then column 10 adds rows 2 to 8, and row 8 adds columns 3 to 9,
    // so each joint is one entry in the map.
    EXPECT_EQ(counts.size(), 10u + 7u + 7u);
    EXPECT_EQ(bitmap.CurrentPoint(), (NPoint{3, 8}));

    bitmap.SetCurrentPoint({20, 20});
    // Without points nothing is drawn and the current point stays where it was set.
    NRaster::PolyLineT<NColorOp::Add>(bitmap, std::span<const NPoint>(), kCountingColor);
    EXPECT_EQ(bitmap.CurrentPoint(), (NPoint{20, 20}));
    EXPECT_EQ(BlueMap(bitmap), counts);
}

} // namespace
