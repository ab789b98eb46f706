/*
 * Checks the polygon filler by counting blends: a polygon is added onto black, and the resulting
 * map of pixels to counts is compared with an expected one. Small shapes have their rows written
 * out by hand, while convex polygons are compared with ExpectedConvexFill, which works out the
 * side columns independently. Other tests feed random outlines and random edge records into
 * guarded bitmaps, to show that nothing outside is touched. The last test covers the edge level
 * below the polygon call, including the order in which it leaves the caller's list.
 */
#include "graphics/raster/NFillPolygon.h"

#include "LineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace {

using LineTest::BlueMap;
using LineTest::kCountingColor;
using LineTest::PixelMap;

/// Counts how often each pixel is blended.
PixelMap Filled(std::span<const NPoint> points, int width = 40, int height = 40,
                std::optional<NRect> clip = {}) {
    // The black start matters because Add accumulates: a pixel blended twice would read 2, not 1.
    NBitmap bitmap = LineTest::MakeBitmap(width, height, NColor{0, 0, 0, 255});
    if (clip)
        bitmap.SetClipRect(*clip);
    NRaster::FillPolygonT<NColorOp::Add>(bitmap, points, kCountingColor);
    return BlueMap(bitmap);
}

// Drops the counts, so a test that uses it must check separately that pixels were blended once.
std::set<int> RowColumns(const PixelMap& map, int y) {
    std::set<int> columns;
    for (const auto& [pixel, count] : map) {
        if (pixel.second == y)
            columns.insert(pixel.first);
    }
    return columns;
}

std::set<int> Columns(int from, int to) {
    std::set<int> columns;
    for (int x = from; x <= to; ++x)
        columns.insert(x);
    return columns;
}

/// A convex polygon fills, on every row, from the leftmost to the rightmost column of the sides that reach
/// the row; a side's column is its top x plus its run times the rows below its top over its height, truncated
/// toward zero (evaluated here in long double).
PixelMap ExpectedConvexFill(std::span<const NPoint> points, const NRect& clip) {
    PixelMap map;
    for (int y = clip.top; y <= clip.bottom; ++y) {
        std::optional<long double> least, most;
        // Starting from the last point makes the first pass handle the closing side. back() needs
        // at least one point, so this must not be called with an empty polygon.
        NPoint previous = points.back();
        for (const NPoint& point : points) {
            // Each side is measured from its upper end whichever way the outline runs. Truncation
            // would otherwise give different columns for the same side walked in the other
            // direction.
            const NPoint top = previous.y < point.y ? previous : point;
            const NPoint bottom = previous.y < point.y ? point : previous;
            previous = point;
            // Horizontal sides are left out, which also keeps the division below from having a
            // zero height. Both end rows of a side count as reached.
            if (top.y == bottom.y || y < top.y || y > bottom.y)
                continue;
            // Only the offset is truncated, not the sum. For the side from (10, 2) to (4, 12) on
            // row 5 the offset is -6 × 3 / 10 = -1.8, which becomes -1, so the column is 9.
            const long double column = top.x + std::trunc((static_cast<long double>(bottom.x) - top.x) *
                                                          (static_cast<long double>(y) - top.y) /
                                                          (static_cast<long double>(bottom.y) - top.y));
            // value_or(column) lets the first side found set both limits.
            least = std::min(least.value_or(column), column);
            most = std::max(most.value_or(column), column);
        }
        if (!least)
            continue;
        // The limits are cut to the clip rectangle before the loop, since sides may lie billions
        // of columns apart.
        for (long double x = std::max<long double>(*least, clip.left);
             x <= std::min<long double>(*most, clip.right); ++x)
            map[{static_cast<int>(x), y}] = 1;
    }
    return map;
}

// Column 10 and row 5 are filled too, so the rectangle covers 11 × 6 pixels, not 10 × 5.
TEST(FillPolygonT, BoundaryRowsAndColumnsBelongToThePolygon) {
    const NPoint rectangle[] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    PixelMap expected;
    for (int y = 0; y <= 5; ++y)
        for (int x = 0; x <= 10; ++x)
            expected[{x, y}] = 1;
    EXPECT_EQ(Filled(rectangle), expected);
}

TEST(FillPolygonT, DegeneratePolygons) {
    // Two points form one side walked there and back. Both passes give the same column on each
    // row, and the pixel is still blended only once.
    const NPoint twoPoints[] = {{0, 0}, {4, 4}};
    EXPECT_EQ(Filled(twoPoints), (PixelMap{{{0, 0}, 1}, {{1, 1}, 1}, {{2, 2}, 1}, {{3, 3}, 1}, {{4, 4}, 1}}));
    // With all points on one row no side has any height, so nothing is drawn, not even the row
    // itself.
    const NPoint oneRow[] = {{0, 3}, {10, 3}, {5, 3}};
    EXPECT_TRUE(Filled(oneRow).empty());
    const NPoint onePoint[] = {{3, 3}};
    EXPECT_TRUE(Filled(onePoint).empty());
    EXPECT_TRUE(Filled(std::span<const NPoint>()).empty());
    // Two sides start in the apex, and row 2 must hold that single column.
    const NPoint apex[] = {{10, 2}, {16, 12}, {4, 12}};
    EXPECT_EQ(RowColumns(Filled(apex), 2), (std::set<int>{10}));
}

TEST(FillPolygonT, HorizontalSidesAddNothingOfTheirOwn) {
    const NPoint outline[] = {{10, 1},  {13, 8}, {20, 8}, {14, 12}, {17, 19},
                              {10, 15}, {3, 19}, {6, 12}, {0, 8},   {7, 8}};
    const PixelMap filled = Filled(outline);
    // The sides with height meet row 8 in columns 0, 7, 13 and 20. Columns 14 to 19 lie only along
    // the horizontal side from (13, 8) to (20, 8) and stay empty, while 20 is drawn because the
    // side down to (14, 12) starts there.
    std::set<int> row8 = Columns(0, 13);
    row8.insert(20);
    EXPECT_EQ(RowColumns(filled, 8), row8);
    EXPECT_EQ(RowColumns(filled, 9), Columns(1, 19));
    // Row 16 lies below the notch at (10, 15). The sides there have moved to 10 - 1 = 9 and 10 + 1
    // = 11, which leaves column 10 open between two spans.
    std::set<int> row16 = Columns(5, 9);
    row16.merge(Columns(11, 15));
    EXPECT_EQ(RowColumns(filled, 16), row16);
    for (const auto& [pixel, count] : filled)
        EXPECT_EQ(count, 1);
}

TEST(FillPolygonT, ConvexPolygonsFillBetweenTheirSides) {
    std::mt19937 random(17);
    // The range goes 5 beyond the 40 pixel bitmap on every side, so triangles get clipped as well.
    std::uniform_int_distribution<int> coordinate(-5, 44);
    const NRect clip{0, 0, 39, 39};
    for (int i = 0; i < 300; ++i) {
        std::vector<NPoint> points;
        if (i % 2 == 0) {
            for (int k = 0; k < 3; ++k)
                points.push_back({coordinate(random), coordinate(random)});
        } else {
            // Odd rounds build regular polygons of 4 to 8 sides around (20, 20). With the largest
            // radius, 20, a corner can reach column or row 40, just outside the bitmap.
            const int sides = 4 + i % 5;
            const double radius = 12 + i % 9;
            const double turn = i * 0.37;
            for (int k = 0; k < sides; ++k) {
                // The sign alternates between the odd rounds, so both winding directions are
                // filled.
                const double angle = turn + (i % 4 == 1 ? -1 : 1) * 6.283185307179586 * k / sides;
                points.push_back({static_cast<int32_t>(std::lround(20 + radius * std::cos(angle))),
                                  static_cast<int32_t>(std::lround(20 + radius * std::sin(angle)))});
            }
        }
        SCOPED_TRACE(testing::PrintToString(points));
        EXPECT_TRUE(LineTest::SameMaps(Filled(points), ExpectedConvexFill(points, clip)));
    }
}

TEST(FillPolygonT, RowsAboveTheClipRectangleKeepTheirColumns) {
    const NRect clip{2, 10, 37, 30};
    // Near the clip rectangle the rows above are stepped through; far above, the filler starts at its top
    // row.
    for (int32_t apex : {5, -1000, -100000000, INT32_MIN}) {
        // With the apex on row 5, the side to (39, 35) must enter row 10 at 17 + 22 × 5 / 30,
        // truncated to 20, and the side to (1, 38) at 15. Starting the sides afresh at the clip
        // rectangle's top would give 17 for both.
        const NPoint triangle[] = {{17, apex}, {39, 35}, {1, 38}};
        // The side from (INT32_MIN, apex) to (20, 25) runs over 2147483668 columns, more than an
        // int32_t can hold.
        const NPoint wide[] = {{INT32_MIN, apex}, {INT32_MAX, apex}, {INT32_MAX, INT32_MAX}, {20, 25}};
        SCOPED_TRACE(apex);
        EXPECT_TRUE(LineTest::SameMaps(Filled(triangle, 40, 40, clip), ExpectedConvexFill(triangle, clip)));
        EXPECT_TRUE(LineTest::SameMaps(Filled(wide, 40, 40, clip), ExpectedConvexFill(wide, clip)));
    }
}

TEST(FillPolygonT, NoPixelIsBlendedTwiceOrOutsideTheClipRectangle) {
    std::mt19937 random(23);
    for (int i = 0; i < 1500; ++i) {
        std::vector<NPoint> points(1 + random() % 9);
        for (NPoint& point : points)
            point = {LineTest::WildCoordinate(random()), LineTest::WildCoordinate(random())};
        LineTest::GuardBand guard(40, 40, 3);
        NBitmap& bitmap = guard.Bitmap();
        // Invert comes first because it shows stray writes in the guard; the Add pass then counts
        // on the same bitmap.
        NRaster::FillPolygonT<NColorOp::Invert>(bitmap, points, kCountingColor);
        ASSERT_TRUE(guard.Untouched()) << testing::PrintToString(points);

        // The inverted pixels must be wiped before counting, or their old values would be added to
        // the counts.
        bitmap.Fill(NColor{0, 0, 0, 255});
        NRaster::FillPolygonT<NColorOp::Add>(bitmap, points, kCountingColor);
        for (const auto& [pixel, count] : BlueMap(bitmap))
            ASSERT_EQ(count, 1) << testing::PrintToString(points);
    }
}

// Records that break the filler's expectations (no height, ends exchanged, columns that do not match) still
// draw only inside the clip rectangle.
TEST(FillPolygonEdgesT, AnyRecordsStayInsideTheClipRectangle) {
    std::mt19937 random(29);
    for (int i = 0; i < 1500; ++i) {
        NPolygonEdgeList edges;
        for (uint32_t k = 1 + random() % 6; k > 0; --k) {
            int32_t values[7];
            for (int32_t& value : values)
                value = LineTest::WildCoordinate(random());
            // The last field is the only one not left wild: it is 1 or -1, the two values used for
            // it in these tests.
            values[6] = random() % 2 == 0 ? 1 : -1;
            edges.Append(
                NPolygonEdge{values[0], values[1], values[2], values[3], values[4], values[5], values[6]});
        }
        LineTest::GuardBand guard(40, 40, 3);
        NRaster::FillPolygonEdgesT<NColorOp::Invert>(guard.Bitmap(), edges, kCountingColor);
        ASSERT_TRUE(guard.Untouched()) << i;
    }
}

// Rows 6 to 8 have a proper pair of edges and still stay empty, because the fill ends for good at
// row 5. The expected picture is therefore only columns 3 to 6 on rows 2 to 4.
TEST(FillPolygonEdgesT, EndsAtTheFirstRowWithoutAnEdge) {
    NPolygonEdgeList edges;
    // Two columns over rows 2 to 4, then nothing on row 5, then two more columns over rows 6 to 8.
    edges.Append(NPolygonEdge{12, 6, 12, 6, 12, 8, 1});
    edges.Append(NPolygonEdge{3, 2, 3, 2, 3, 4, 1});
    edges.Append(NPolygonEdge{14, 6, 14, 6, 14, 8, -1});
    edges.Append(NPolygonEdge{6, 2, 6, 2, 6, 4, -1});
    NBitmap bitmap = LineTest::MakeBitmap(20, 20, NColor{0, 0, 0, 255});
    NRaster::FillPolygonEdgesT<NColorOp::Add>(bitmap, edges, kCountingColor);
    PixelMap expected;
    for (int y = 2; y <= 4; ++y)
        for (int x = 3; x <= 6; ++x)
            expected[{x, y}] = 1;
    EXPECT_EQ(BlueMap(bitmap), expected);
    // The records were appended with rows 6, 2, 6, 2. Finding row 2 first and row 6 last shows
    // that the call reorders the caller's own list by top row.
    EXPECT_EQ(edges[0].topY, 2);
    EXPECT_EQ(edges[3].topY, 6);
}

} // namespace
