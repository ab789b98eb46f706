#include "ShapeTrace.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

using namespace shapes_test;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
/// A guard band of 8 pixels around the clip rectangle.
constexpr NRect kClip{8, 8, 55, 39};

NBitmap Noise(uint32_t seed) {
    NBitmap bitmap(kWidth, kHeight);
    std::mt19937 random(seed);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t v = random();
            bitmap.PixelAt(x, y) = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        }
    }
    return bitmap;
}

/// Whether any pixel inside the clip rectangle differs.
bool ChangedInside(const NBitmap& a, const NBitmap& b) {
    for (int y = kClip.top; y <= kClip.bottom; ++y) {
        for (int x = kClip.left; x <= kClip.right; ++x) {
            if (!(a.PixelAt(x, y) == b.PixelAt(x, y))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Whatever the coordinates and radius, nothing outside the clip rectangle changes and the call returns
// promptly (the work is bounded by the clip rectangle, not by the radius). Calls whose shape crosses the
// clip rectangle draw there, also with radii whose squares overflow 32 bits.
TEST(RoundShapes, NoCoordinateOrRadiusWritesOutsideTheClipRectangle) {
    struct Case {
        ShapeCall call;
        bool drawsInside;
    };
    const int big = 1'000'000'000;
    const Case cases[] = {
        {CircleAt(INT_MIN, INT_MIN, INT_MAX), false},
        {CircleAt(INT_MAX, INT_MAX, INT_MAX), false},
        {CircleAt(INT_MAX, 20, INT_MAX), false},
        {CircleAt(30, 20 - big, big), true},
        {CircleAt(-big + 30, 20, big), true},
        {CircleAt(30, 20, INT_MAX), false},
        {CircleAt(30, 20, 46341), false},
        {CircleAt(30, 20 + 46341, 46341 + 10), true},
        {CircleAt(30, 20, 25), true},
        {CircleAt(30, 20, -7), false},
        {CircleAt(INT_MIN, 20, -1), false},
        {DiscAt(INT_MIN, INT_MIN, INT_MAX), false},
        {DiscAt(INT_MAX, 20, INT_MAX), true},
        {DiscAt(30, 20, INT_MAX), true},
        {DiscAt(30, 20 - big, big), true},
        {DiscAt(30, 20, 40), true},
        {DiscAt(30, 20, -40), false},
        {RoundFrame(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX), false},
        {RoundFrame(INT_MIN, 10, INT_MAX, 30, INT_MAX), true},
        {RoundFrame(INT_MIN, INT_MIN, 30, 20, INT_MAX), false},
        {RoundFrame(4, 4, 59, 43, INT_MAX), true},
        {RoundFrame(-20, -30, 80, 70, 30), false},
        {RoundFrame(20, 20, INT_MAX, INT_MAX, 10), true},
        {RoundFrame(INT_MAX, 0, INT_MIN, 40, 5), false},
        {RoundFrame(10, 10, 50, 30, INT_MIN), true},
        {RoundFrame(2, 3, 60, 44, INT_MIN), false},
        {RoundBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX), true},
        {RoundBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0), true},
        {RoundBox(INT_MIN, 10, INT_MAX, 30, INT_MAX), true},
        {RoundBox(-20, -30, 80, 70, 30), true},
        {RoundBox(INT_MAX, 0, INT_MIN, 40, 5), false},
        {RoundBox(2, 3, 60, 44, INT_MIN), true},
        {RoundBox(INT_MAX - 3, INT_MAX - 3, INT_MAX, INT_MAX, 1), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const NBitmap original = Noise(uint32_t(i));
        for (NColorOp op : {NColorOp::Alphablend, NColorOp::AddAndOverflow}) {
            NBitmap bitmap = original;
            bitmap.SetClipRect(kClip);
            Draw(bitmap, cases[i].call, op, {90, 160, 230, 200});
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    if (!NRectContainsPoint(kClip, {x, y})) {
                        ASSERT_EQ(bitmap.PixelAt(x, y), original.PixelAt(x, y)) << x << ", " << y;
                    }
                }
            }
            EXPECT_EQ(ChangedInside(bitmap, original), cases[i].drawsInside);
        }
    }
}

// The outlines and the filled rounded rectangle clip pixel by pixel (or span by span with the coverage the
// pixel has uncut), so a clipped drawing is the whole drawing cut to the clip rectangle.
TEST(RoundShapes, ClippedDrawingIsTheWholeDrawingCutToTheClipRectangle) {
    const ShapeCall calls[] = {CircleAt(20, 18, 14), CircleAt(-3, 18, 14), RoundFrame(3, 2, 36, 30, 9),
                               RoundBox(3, 2, 36, 30, 9), RoundBox(-10, 5, 30, 40, 12)};
    // Whole sides, a window, thin strips, a pixel, and four small windows that each see one octant's steps
    // only through the columns or only through the rows.
    const NRect clips[] = {{0, 0, 10, 35},  {21, 0, 39, 35},  {5, 4, 30, 25}, {0, 17, 39, 35},
                           {12, 0, 12, 35}, {0, 9, 39, 9},    {6, 3, 6, 3},   {21, 28, 26, 35},
                           {14, 0, 19, 8},  {33, 12, 39, 17}, {0, 19, 6, 24}};
    for (const ShapeCall& call : calls) {
        const Trace whole(call, 40, 36);
        for (const NRect& clip : clips) {
            SCOPED_TRACE(testing::Message() << int(call.shape) << " clip " << clip.left << "," << clip.top
                                            << "," << clip.right << "," << clip.bottom);
            const Trace clipped(call, 40, 36, clip);
            for (int y = 0; y < 36; ++y) {
                for (int x = 0; x < 40; ++x) {
                    ASSERT_EQ(clipped.Coverage(x, y),
                              NRectContainsPoint(clip, {x, y}) ? whole.Coverage(x, y) : -1)
                        << x << ", " << y;
                }
            }
        }
    }
}

TEST(RoundShapes, EmptyAndIndexedBitmapsReceiveNothing) {
    const ShapeCall calls[] = {CircleAt(0, 0, 3), DiscAt(0, 0, 3), RoundFrame(0, 0, 5, 5, 2),
                               RoundBox(0, 0, 5, 5, 2)};
    NBitmap empty;
    NBitmap indexed;
    const NColor palette[] = {{1, 2, 3, 4}};
    indexed.CreateIndexed(6, 6, palette);
    std::fill_n(indexed.Indices(), indexed.IndexStride() * 6, uint8_t{0});
    for (const ShapeCall& call : calls) {
        Draw(empty, call, NColorOp::Copy, {255, 255, 255, 255});
        Draw(indexed, call, NColorOp::Copy, {255, 255, 255, 255});
    }
    EXPECT_TRUE(empty.IsEmpty());
    for (size_t i = 0; i < indexed.IndexStride() * 6; ++i) {
        ASSERT_EQ(indexed.Indices()[i], 0);
    }
    EXPECT_EQ(indexed.Palette()[0], (NColor{1, 2, 3, 4}));
}
