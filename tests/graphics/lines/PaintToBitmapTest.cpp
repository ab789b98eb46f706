/*
 * Paints an alpha mask into a bitmap and checks that the target takes the mask's size, a clip
 * rectangle over all of it, and the colour with its alpha scaled by each mask value. An empty mask
 * must leave a bitmap without pixels.
 */
#include "graphics/raster/NPaintToBitmap.h"

#include "LineTestSupport.h"

#include <gtest/gtest.h>

namespace {

/// A mask of 37 x 20 pixels: uniform sectors of 0 and of 200, the rest with values of their own.
NAlphaMask TestMask() {
    NAlphaMask mask;
    mask.Create(37, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 16; x < 37; ++x)
            mask.SetValue(x, y, static_cast<uint8_t>(x * 7 + y * 3));
    mask.SectorAt(0, 1).uniform = 200;
    return mask;
}

TEST(PaintToBitmap, CarriesTheMaskValuesIntoTheAlphaBytes) {
    const NAlphaMask mask = TestMask();
    for (uint8_t alpha : {uint8_t{255}, uint8_t{127}, uint8_t{0}}) {
        SCOPED_TRACE(int{alpha});
        NBitmap target = LineTest::MakeBitmap(5, 5);
        // The small size and narrow clip rectangle are there to be replaced; leftovers of either
        // would fail the checks below.
        target.SetClipRect(NRect{1, 1, 2, 2});
        NRaster::PaintToBitmap(mask, target, NColor{10, 20, 30, alpha});
        ASSERT_EQ(target.Width(), 37);
        ASSERT_EQ(target.Height(), 20);
        EXPECT_EQ(target.ClipRect(), (NRect{0, 0, 36, 19}));
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 37; ++x) {
                // Alpha 255 keeps the mask value, 127 turns 200 into (200 × 128) >> 8 = 100, and 0
                // gives 0 throughout.
                const auto expected = static_cast<uint8_t>((mask.Value(x, y) * (alpha + 1)) >> 8);
                ASSERT_EQ(target.PixelAt(x, y), (NColor{10, 20, 30, expected})) << x << ", " << y;
            }
        }
    }
    NBitmap opaque;
    NRaster::PaintToBitmap(mask, opaque, NColor{1, 2, 3, 255});
    EXPECT_EQ(opaque.PixelAt(3, 17).alpha, 200);
    EXPECT_EQ(opaque.PixelAt(20, 4).alpha, static_cast<uint8_t>(20 * 7 + 4 * 3));
}

TEST(PaintToBitmap, AnEmptyMaskLeavesTheTargetEmpty) {
    NBitmap target = LineTest::MakeBitmap(5, 5);
    NRaster::PaintToBitmap(NAlphaMask(), target, NColor{1, 2, 3, 4});
    EXPECT_EQ(target.Width(), 0);
    EXPECT_FALSE(target.HasPixels());
}

} // namespace
