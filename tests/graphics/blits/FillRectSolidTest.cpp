// The solid fill and the modulating bar lines: the pixels they reach, clipped, and what they write there.

#include "BlitTestSupport.h"

#include "graphics/NPixelBlend.h"
#include "graphics/raster/NFillRectSolid.h"
#include "graphics/raster/NModulateLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

using namespace BlitTest;

bool Inside(int64_t x, int64_t y, const NRect& r) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

TEST(FillRectSolid, WritesTheColourWordIntoTheClippedRectangleOnly) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 2000; ++trial) {
        NBitmap target = RandomBitmap(17, 13, random);
        target.SetClipRect(NRect{static_cast<int32_t>(random() % 20) - 3,
                                 static_cast<int32_t>(random() % 16) - 3, static_cast<int32_t>(random() % 20),
                                 static_cast<int32_t>(random() % 16)});
        const NRect rect{AwkwardCoordinate(random, 17), AwkwardCoordinate(random, 13),
                         AwkwardCoordinate(random, 17), AwkwardCoordinate(random, 13)};
        const NColor color = RandomColor(random);
        NBitmap expected(target);
        for (int32_t y = 0; y < 13; ++y)
            for (int32_t x = 0; x < 17; ++x)
                if (Inside(x, y, rect) && Inside(x, y, target.ClipRect()))
                    expected.PixelAt(x, y) = color;
        NRaster::FillRectSolid(target, rect.left, rect.top, rect.right, rect.bottom, color);
        ASSERT_TRUE(SameImage(target, expected)) << "trial " << trial;
    }
}

TEST(FillRectSolid, IndexedOrEmptyTargetIsLeftAlone) {
    // Such a target has no pixel rows: any write would land outside its memory.
    std::mt19937 random(12);
    IndexedPair target = RandomIndexed(6, 5, random);
    const NBitmap before(target.indexed);
    NBitmap empty;
    for (NBitmap* bitmap : {&target.indexed, &empty}) {
        NRaster::FillRectSolid(*bitmap, 0, 0, 5, 4, NColor{1, 2, 3, 4});
        NRaster::HLineModulateSetAlpha(*bitmap, 0, 2, 5, NColor{1, 2, 3, 4}, 9);
        NRaster::VLineModulateSetAlpha(*bitmap, 3, 0, 4, NColor{1, 2, 3, 4}, 9);
    }
    EXPECT_TRUE(SameImage(target.indexed, before));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(ModulateLines, ModulateTheClippedLineAndSetItsAlpha) {
    struct Case {
        int32_t fixed;
        int32_t from;
        int32_t to;
    };
    // Clip rectangle (2, 1)-(9, 6) of a 12 x 8 bitmap.
    const Case cases[] = {
        {3, 0, 11}, // across the whole row, cut at both sides
        {3, 8, 4},  // ends reversed
        {6, 5, 5},  // one pixel on the clip rectangle's edge
        {0, 0, 11}, // a row (column) outside the clip rectangle
        {7, INT32_MIN, INT32_MAX},
        {2, INT32_MAX, INT32_MIN},
    };
    std::mt19937 random(13);
    const NColor color{200, 100, 50, 180};
    for (const bool horizontal : {true, false}) {
        for (const Case& c : cases) {
            NBitmap target = RandomBitmap(12, 8, random);
            target.SetClipRect(NRect{2, 1, 9, 6});
            NBitmap expected(target);
            const NPixelBlendColor<NColorOp::Modulate> step{color};
            // Only the positions of the bitmap can lie in the clip rectangle.
            const int32_t low = std::max(std::min(c.from, c.to), 0);
            const int32_t high = std::min(std::max(c.from, c.to), 11);
            for (int32_t p = low; p <= high; ++p) {
                const int32_t x = horizontal ? p : c.fixed;
                const int32_t y = horizontal ? c.fixed : p;
                if (Inside(x, y, target.ClipRect())) {
                    NColor& pixel = expected.PixelAt(x, y);
                    step.Apply(pixel, 255);
                    pixel.alpha = 77;
                }
            }
            if (horizontal)
                NRaster::HLineModulateSetAlpha(target, c.from, c.fixed, c.to, color, 77);
            else
                NRaster::VLineModulateSetAlpha(target, c.fixed, c.from, c.to, color, 77);
            ASSERT_TRUE(SameImage(target, expected))
                << (horizontal ? "row " : "column ") << c.fixed << " from " << c.from << " to " << c.to;
        }
    }
}

} // namespace
