/*
 * Tests the solid rectangle fill, the fill of many columns at once and the tiled pattern fill,
 * first for which pixels they touch and then for the values they write. Expected pixels come from
 * the single-pixel blend step, from direct pattern look-ups, or, for columns, from the rectangle
 * fill that the earlier tests cover. Rectangles have inclusive edges, and many cases use the
 * limits of int to show that cutting to the clip works without overflow. Two wrappers turn a
 * run-time operation into the template argument that the library needs.
 */
#include "GuardedBitmap.h"

#include "graphics/NPixelBlend.h"
#include "graphics/raster/NFillRectangle.h"
#include "graphics/raster/NPatBlt.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

constexpr NColor kColor{40, 160, 220, 150};

void Fill(NColorOp op, NBitmap& bitmap, NRect r, NColor color) {
    NWithColorOp(op, [&](auto o) {
        NRaster::FillRectangleT<o.value>(bitmap, r.left, r.top, r.right, r.bottom, color);
    });
}

// `s` is an inclusive rectangle in the pattern. `origin` is the bitmap point on which a tile's top
// left pixel falls; it is not relative to `r`, so moving or cutting `r` leaves the tiling in
// place.
void PatBlt(NColorOp op, NBitmap& bitmap, NRect r, const NBitmap& pattern, NRect s, uint8_t opacity,
            NPoint origin) {
    NWithColorOp(op, [&](auto o) {
        NRaster::PatBltT<o.value>(bitmap, r.left, r.top, r.right, r.bottom, pattern, s.left, s.top, s.right,
                                  s.bottom, opacity, origin.x, origin.y);
    });
}

/// A pattern whose every pixel differs from the others: blue is the column, green the row.
NBitmap NumberedPattern(int32_t width, int32_t height, uint8_t alpha = 255) {
    // Columns and rows are stored as bytes, so pixels stay distinct only up to 256 x 256. Under
    // Copy at opacity 255 the weight equals the alpha, so a drawn pixel can be compared directly
    // with its pattern pixel.
    NBitmap pattern(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pattern.PixelAt(x, y) = NColor{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 77, alpha};
    return pattern;
}

// The % operator truncates towards zero, so a negative value needs a second step: for -4 and size
// 3 the remainder is -1, and (-1 + 3) % 3 = 2. `size` must be positive. The 64-bit value holds the
// distance from a coordinate to INT_MIN, which 32 bits cannot.
int32_t FloorMod(int64_t value, int32_t size) {
    return static_cast<int32_t>(((value % size) + size) % size);
}

} // namespace

TEST(FillRectangle, TouchesExactlyTheRectangleInsideTheClip) {
    // A 30 x 20 bitmap with a band of 4 around its clip rectangle (4, 4)-(25, 15).
    struct Case {
        NRect rectangle;
        NRect touched; // empty: nothing
    };
    // A right edge below the left one contains no point, so such a case expects every pixel
    // unchanged.
    const NRect none{0, 0, -1, -1};
    // With edges at INT_MIN and INT_MAX the width is 2^32, too large for int32_t, so the fill must
    // cut to the clip before it computes sizes or addresses.
    const Case cases[] = {
        {{10, 8, 10, 8}, {10, 8, 10, 8}}, // one pixel
        {{10, 8, 9, 8}, none},            // x2 = x1 - 1
        {{12, 9, 6, 5}, none},            // reversed: not reordered
        {{0, 0, 29, 19}, {4, 4, 25, 15}}, // the whole bitmap: the clip rectangle
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {4, 4, 25, 15}},
        {{INT_MAX, 5, INT_MAX, 6}, none},
        {{INT_MIN, 5, INT_MIN, 6}, none},
        {{26, 4, 40, 15}, none},           // just right of the clip
        {{-5, 15, 4, 99}, {4, 15, 4, 15}}, // the clip's bottom left corner
    };
    for (const Case& test : cases) {
        GuardedBitmap guarded(30, 20, 4);
        // Copy at full coverage stores (255 x 151) >> 8 = 150 as the alpha, which is the colour's
        // own, so painted pixels equal kColor exactly.
        Fill(NColorOp::Copy, guarded.bitmap, test.rectangle, kColor);
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 30; ++x) {
                const bool inside = NRectContainsPoint(test.touched, NPoint{x, y});
                ASSERT_EQ(guarded.bitmap.PixelAt(x, y) == kColor, inside)
                    << test.rectangle.left << "," << test.rectangle.top << " at " << x << "," << y;
                // Differing from kColor is not enough outside the rectangle: a pixel spoilt with
                // some other value would pass the check above.
                if (!inside) {
                    ASSERT_FALSE(guarded.Changed(x, y));
                }
            }
    }
}

TEST(FillRectangle, EveryOperationBlendsTheColourAtFullCoverage) {
    // Widths that leave vector tails, and columns narrower than a vector run.
    const NRect rectangles[] = {{3, 2, 27, 17}, {5, 1, 5, 18}, {7, 2, 9, 17}};
    // The three rectangles lie inside the clip (1, 1)-(28, 18), so the rectangle alone decides
    // which pixels are expected to change. Alpha 0 is among the colours because it is not a no-op:
    // Alphablend still lowers each non-zero channel by one.
    for (int value = 1; value <= 16; ++value) {
        const auto op = static_cast<NColorOp>(value);
        SCOPED_TRACE("op " + std::to_string(value));
        for (const NRect& rectangle : rectangles)
            for (const NColor color : {kColor, NColor{255, 255, 255, 255}, NColor{9, 8, 7, 0}}) {
                GuardedBitmap guarded(30, 20, 1, static_cast<uint32_t>(value));
                Fill(op, guarded.bitmap, rectangle, color);
                for (int32_t y = 0; y < 20; ++y)
                    for (int32_t x = 0; x < 30; ++x) {
                        NColor expected = guarded.before.PixelAt(x, y);
                        if (NRectContainsPoint(rectangle, NPoint{x, y}))
                            NWithColorOp(
                                op, [&](auto o) { NPixelBlendColor<o.value>{color}.Apply(expected, 255); });
                        ASSERT_EQ(guarded.bitmap.PixelAt(x, y), expected)
                            << rectangle.left << "-" << rectangle.right << " at " << x << "," << y;
                    }
            }
    }
}

TEST(FillRectangle, CopyWritesTheColourWordAndAddAndOverflowWraps) {
    NBitmap bitmap(4, 1);
    bitmap.Fill(NColor{200, 10, 0, 33});
    Fill(NColorOp::Copy, bitmap, {0, 0, 1, 0}, NColor{1, 2, 3, 4});
    // 200 + 100 = 300 wraps to 44 and 10 + 250 = 260 to 4. The colour's alpha of 0 does not weaken
    // the sum, and the target keeps its own alpha, 33.
    Fill(NColorOp::AddAndOverflow, bitmap, {2, 0, 3, 0}, NColor{100, 250, 5, 0});
    EXPECT_EQ(bitmap.PixelAt(0, 0), (NColor{1, 2, 3, 4}));
    EXPECT_EQ(bitmap.PixelAt(3, 0), (NColor{44, 4, 5, 33}));
}

TEST(FillRectangle, DrawsNothingIntoAnIndexedOrEmptyBitmap) {
    const NColor palette[] = {NColor{1, 2, 3, 4}};
    NBitmap indexed;
    indexed.CreateIndexed(8, 8, palette);
    // Writes each row's full stride, so every index points at the only palette entry and ColorAt
    // below reads a defined colour.
    std::fill_n(indexed.Indices(), indexed.IndexStride() * 8, uint8_t{0});
    Fill(NColorOp::Alphablend, indexed, {0, 0, 7, 7}, kColor);
    EXPECT_EQ(indexed.Palette()[0], palette[0]);
    EXPECT_EQ(indexed.ColorAt(5, 5), palette[0]);
    NBitmap empty;
    Fill(NColorOp::Alphablend, empty, {0, 0, 7, 7}, kColor);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(FillColumns, EqualsOneRectangleFillPerColumnForEveryOperationAndClip) {
    // 40 columns of every height, a few reversed or outside the rows, across strip edges, starting left of
    // the clip rectangle and running past its right edge; over a bitmap whose pixels all differ.
    std::vector<int32_t> tops;
    std::vector<int32_t> bottoms;
    // Tops run from -3 to 19 and bottoms from 0 to 28. Every fifth column ends one row above its
    // top and so is empty; others come out reversed, such as column 3 with top 18 and bottom 4.
    for (int32_t i = 0; i < 40; ++i) {
        tops.push_back((i * 7) % 23 - 3);
        bottoms.push_back(i % 5 == 4 ? tops.back() - 1 : (i * 11) % 29);
    }
    // Column 9 would have been empty; it now runs from row 14 to the bitmap's last row. Column 10
    // starts above all rows and ends at row 23.
    bottoms[9] = INT_MAX;
    tops[10] = INT_MIN;
    // The whole bitmap, an inner part, a patch only two columns wide, and an empty clip under
    // which nothing may change.
    const NRect clips[] = {{0, 0, 49, 29}, {4, 3, 30, 20}, {20, 25, 21, 28}, {0, 0, -1, -1}};
    for (int32_t op = 1; op <= 16; ++op) {
        for (const NRect& clip : clips) {
            // From -5 the columns cover x = -5 to 34, from 3 they fit inside the bitmap, and from
            // 17 they reach x = 56, past the last column, 49.
            for (const int32_t left : {-5, 3, 17}) {
                NBitmap expected(50, 30);
                for (int32_t y = 0; y < 30; ++y)
                    for (int32_t x = 0; x < 50; ++x)
                        expected.PixelAt(x, y) =
                            NColor{static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 8),
                                   static_cast<uint8_t>(x ^ y), 200};
                // Copied before either bitmap is drawn on, so both fills start from the same
                // pixels.
                NBitmap actual(expected);
                expected.SetClipRect(clip);
                actual.SetClipRect(clip);
                // Columns do not overlap, so filling them one after another is a valid model of
                // the joint fill, even for operations that read the target.
                for (size_t i = 0; i < tops.size(); ++i) {
                    const int32_t x = left + static_cast<int32_t>(i);
                    Fill(static_cast<NColorOp>(op), expected, {x, tops[i], x, bottoms[i]}, kColor);
                }
                NWithColorOp(static_cast<NColorOp>(op), [&](auto o) {
                    NRaster::FillColumnsT<o.value>(actual, left, tops, bottoms, kColor);
                });
                for (int32_t y = 0; y < 30; ++y)
                    for (int32_t x = 0; x < 50; ++x)
                        ASSERT_EQ(NColorValue(actual.PixelAt(x, y)), NColorValue(expected.PixelAt(x, y)))
                            << "op " << op << " left " << left << " clip " << clip.left << " at " << x << ", "
                            << y;
            }
        }
    }
}

TEST(PatBlt, TilesFromTheOriginWhereverTheClipCutsAndWhereverTheOriginLies) {
    const NBitmap pattern = NumberedPattern(8, 6);
    const NRect source{2, 1, 4, 2}; // 3 x 2
    const NRect destination{5, 3, 24, 16};
    // Only the first origin is the destination's own corner. The others lie off it, outside the
    // bitmap or at the limits of int, and merely shift the tiling.
    const NPoint origins[] = {{5, 3}, {0, 0}, {-7, 11}, {23, 40}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}};
    for (const NPoint origin : origins) {
        GuardedBitmap guarded(30, 20, 7);
        PatBlt(NColorOp::Copy, guarded.bitmap, destination, pattern, source, 255, origin);
        EXPECT_EQ(guarded.ChangedOutsideClip(), 0);
        for (int32_t y = 7; y <= 12; ++y)
            for (int32_t x = 7; x <= 22; ++x) {
                // For origin (-7, 11), pixel (7, 7) lies 14 columns right of it and 4 rows above:
                // 14 mod 3 = 2 and -4 mod 2 = 0, so it shows pattern pixel (4, 1). Widening x
                // before the subtraction keeps 7 - INT_MIN from overflowing.
                const NColor expected = pattern.PixelAt(2 + FloorMod(int64_t{x} - origin.x, 3),
                                                        1 + FloorMod(int64_t{y} - origin.y, 2));
                ASSERT_EQ(guarded.bitmap.PixelAt(x, y), expected)
                    << origin.x << "," << origin.y << " at " << x << "," << y;
            }
    }
    // A destination of any size is cut to the clip rectangle and still tiles from the origin.
    GuardedBitmap huge(30, 20, 7);
    PatBlt(NColorOp::Copy, huge.bitmap, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, pattern, source, 255, {0, 0});
    EXPECT_EQ(huge.ChangedOutsideClip(), 0);
    EXPECT_EQ(huge.bitmap.PixelAt(7, 7), pattern.PixelAt(2 + 7 % 3, 1 + 7 % 2));
    EXPECT_EQ(huge.bitmap.PixelAt(22, 12), pattern.PixelAt(2 + 22 % 3, 1 + 12 % 2));
    // With the drawer's origin, the corner cut at column 7: the first visible column shows source column 2
    // + 2.
    GuardedBitmap guarded(30, 20, 7);
    // Column 7 is 2 past the origin and shows the tile's last column; column 8 wraps to its first.
    // Blue holds the pattern column, so it can be read off directly. Restarting the tile at the
    // clip edge would give 2 at column 7.
    PatBlt(NColorOp::Copy, guarded.bitmap, destination, pattern, source, 255, {5, 3});
    EXPECT_EQ(guarded.bitmap.PixelAt(7, 7).blue, 4);
    EXPECT_EQ(guarded.bitmap.PixelAt(8, 7).blue, 2);
    EXPECT_EQ(guarded.bitmap.PixelAt(9, 7).blue, 3);
}

TEST(PatBlt, PatternRectangleIsCutToThePatternBitmap) {
    const NBitmap pattern = NumberedPattern(4, 4);
    struct Case {
        NRect source;
        NRect used; // empty: nothing drawn
    };
    const NRect none{0, 0, -1, -1};
    // The rectangle is cut before it is tiled, so the period shrinks with it. (-3, -2)-(1, 1) is 5
    // x 4 as given but 2 x 2 after the cut, and destination column 2 already repeats pattern
    // column 0. The origin then belongs to the corner of the cut rectangle.
    const Case cases[] = {
        {{-3, -2, 1, 1}, {0, 0, 1, 1}},
        {{2, 2, 100, INT_MAX}, {2, 2, 3, 3}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 3, 3}},
        {{3, 0, 2, 3}, none}, // reversed
        {{4, 0, 9, 3}, none}, // right of the pattern
        {{0, -9, 3, -1}, none},
    };
    for (const Case& test : cases) {
        GuardedBitmap guarded(12, 12, 0);
        PatBlt(NColorOp::Copy, guarded.bitmap, {0, 0, 11, 11}, pattern, test.source, 255, {0, 0});
        const int32_t width = test.used.right - test.used.left + 1;
        const int32_t height = test.used.bottom - test.used.top + 1;
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 12; ++x) {
                // For `none` the width is -1 - 0 + 1 = 0. Leaving here also keeps the look-up
                // below from taking a remainder by 0.
                if (width <= 0) {
                    ASSERT_FALSE(guarded.Changed(x, y)) << test.source.left;
                    continue;
                }
                ASSERT_EQ(guarded.bitmap.PixelAt(x, y),
                          pattern.PixelAt(test.used.left + x % width, test.used.top + y % height))
                    << test.source.left << "," << test.source.top << " at " << x << "," << y;
            }
    }
}

TEST(PatBlt, EveryOperationBlendsEachPatternPixelForEveryPatternWidthAndForm) {
    // Widths 1 and 3 and 40 go through a buffer of whole tiles or in place, 300 in pieces; an indexed pattern
    // is read through its colour table.
    for (const int32_t width : {1, 3, 40, 300}) {
        NBitmap pattern(width, 3);
        std::mt19937 random(static_cast<uint32_t>(width));
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t word = random();
                pattern.PixelAt(x, y) = NColorFromValue(word);
            }
        NBitmap indexed;
        // A full table of 256 entries, so any random byte is a valid index.
        std::vector<NColor> palette(256);
        for (NColor& color : palette)
            color = NColorFromValue(random());
        indexed.CreateIndexed(width, 3, palette);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < width; ++x)
                indexed.IndexRow(y)[x] = static_cast<uint8_t>(random());
        for (const NBitmap* source : {&pattern, &indexed})
            for (int value = 1; value <= 16; ++value) {
                const auto op = static_cast<NColorOp>(value);
                SCOPED_TRACE("op " + std::to_string(value) + " width " + std::to_string(width));
                // The rectangle overhangs the bitmap on both sides, so the first visible column,
                // 1, is already 4 pixels into the tiling. For width 300 the second tile starts at
                // column 297, which brings a seam into view.
                const NRect destination{-3, 2, 340, 9};
                GuardedBitmap guarded(320, 12, 1, static_cast<uint32_t>(value));
                PatBlt(op, guarded.bitmap, destination, *source, {0, 0, width - 1, 2}, 140, {-3, 2});
                for (int32_t y = 0; y < 12; ++y)
                    for (int32_t x = 0; x < 320; ++x) {
                        NColor expected = guarded.before.PixelAt(x, y);
                        if (x >= 1 && x <= 318 && y >= 2 && y <= 9) {
                            // Inside the visible range x + 3 and y - 2 are not negative, so a
                            // plain remainder is enough. ColorAt serves both pattern forms, giving
                            // the palette colour for the indexed one.
                            const NColor s = source->ColorAt((x + 3) % width, (y - 2) % 3);
                            NWithColorOp(op,
                                         [&](auto o) { NPixelBlendSource<o.value>{140}.Apply(expected, s); });
                        }
                        ASSERT_EQ(guarded.bitmap.PixelAt(x, y), expected)
                            << (source == &indexed ? "indexed " : "") << x << "," << y;
                    }
            }
    }
}

TEST(PatBlt, OpacityWeighsThePattern) {
    const NBitmap pattern = NumberedPattern(2, 2, 200);
    NBitmap bitmap(2, 1);
    bitmap.Fill(NColor{100, 0, 1, 50});
    // The two calls paint one pixel each, so the second leaves the first result alone.
    PatBlt(NColorOp::Alphablend, bitmap, {0, 0, 0, 0}, pattern, {0, 0, 1, 1}, 0, {0, 0});
    EXPECT_EQ(bitmap.PixelAt(0, 0), (NColor{99, 0, 0, 50})); // weight 0: each non-zero channel one lower
    PatBlt(NColorOp::Copy, bitmap, {1, 0, 1, 0}, pattern, {0, 0, 1, 1}, 128, {0, 0});
    EXPECT_EQ(bitmap.PixelAt(1, 0), (NColor{1, 0, 77, 100})); // alpha (128 x 201) >> 8
}

TEST(PatBlt, APatternThatIsTheTargetTilesFromUntouchedPixels) {
    GuardedBitmap guarded(40, 10, 0);
    // Source rows 0-1, columns 0-4; the destination lies below them.
    PatBlt(NColorOp::Copy, guarded.bitmap, {0, 4, 39, 9}, guarded.bitmap, {0, 0, 4, 1}, 255, {0, 4});
    // The source rows 0 and 1 are not painted, so the saved copy holds what the fill had to read.
    // The pixels have random alphas, yet direct equality holds, because Copy at opacity 255 stores
    // (255 x (alpha + 1)) >> 8, which is the alpha itself.
    for (int32_t y = 4; y <= 9; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(guarded.bitmap.PixelAt(x, y), guarded.before.PixelAt(x % 5, (y - 4) % 2))
                << x << "," << y;
    // Overlapping its own source it stays inside the clip and ends.
    PatBlt(NColorOp::Alphablend, guarded.bitmap, {-5, -5, 50, 50}, guarded.bitmap, {0, 0, 39, 9}, 255,
           {3, 3});
    EXPECT_EQ(guarded.ChangedOutsideClip(), 0);
}

TEST(PatBlt, DrawsNothingFromAnEmptyPatternOrIntoAnIndexedTarget) {
    GuardedBitmap guarded(8, 8, 0);
    // Nothing remains of the source rectangle once it is cut to a bitmap without pixels, so there
    // is no tile to repeat and the target must stay as it was.
    const NBitmap empty;
    PatBlt(NColorOp::Copy, guarded.bitmap, {0, 0, 7, 7}, empty, {0, 0, 3, 3}, 255, {0, 0});
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            ASSERT_FALSE(guarded.Changed(x, y));
    const NColor palette[] = {NColor{1, 2, 3, 4}};
    NBitmap indexed;
    indexed.CreateIndexed(8, 8, palette);
    PatBlt(NColorOp::Copy, indexed, {0, 0, 7, 7}, guarded.bitmap, {0, 0, 3, 3}, 255, {0, 0});
    EXPECT_EQ(indexed.Palette()[0], palette[0]);
}
