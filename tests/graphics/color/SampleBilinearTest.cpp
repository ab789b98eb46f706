/*
 * Checks bilinear sampling against fixed colours, byte for byte, so that a change in rounding
 * shows as well as a wrong neighbour. Small bitmaps are built by hand from colour lists, sampled
 * at chosen positions and compared with no tolerance. The cases go from ordinary cells to
 * one-pixel sides, positions off the bitmap and a bitmap that stores indices.
 */
#include "graphics/raster/NSampleBilinear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

NColor Bgra(int blue, int green, int red, int alpha) {
    return NColor{static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red),
                  static_cast<uint8_t>(alpha)};
}

// Pixels are given row by row, the top row first. The list must hold at least width * height of
// them, since the copy does not check its length.
NBitmap BitmapOf(int32_t width, int32_t height, const std::vector<NColor>& pixels) {
    NBitmap bitmap(width, height);
    for (int32_t i = 0; i < width * height; ++i)
        bitmap.Pixels()[i] = pixels[static_cast<size_t>(i)];
    return bitmap;
}

} // namespace

TEST(SampleBilinear, MixesAllFourBytesAlongXThenY) {
    // Expected samples worked out from the rule apart from this code (32-bit float fractions, 8-bit weights).
    const NBitmap bitmap = BitmapOf(3, 2,
                                    {Bgra(0, 0, 0, 0), Bgra(100, 200, 50, 255), Bgra(255, 255, 255, 255),
                                     Bgra(40, 80, 120, 160), Bgra(10, 20, 30, 40), Bgra(250, 0, 250, 0)});
    struct Case {
        float x, y;
        NColor expected;
    };
    // Blue at (0.5, 0.5) lies between 0 and 100 above and 40 and 10 below. The plain mean is 37.5
    // but 36 is expected, because each mixing step loses a fraction.
    const Case cases[] = {
        {0.0f, 0.0f, Bgra(0, 0, 0, 0)},       {0.5f, 0.5f, Bgra(36, 73, 48, 112)},
        {1.25f, 0.75f, Bgra(85, 64, 87, 85)}, {1.9f, 0.1f, Bgra(235, 223, 231, 228)},
        {1.0f, 0.0f, Bgra(98, 198, 48, 253)}, // on a pixel: one lower per step that runs
        {2.0f, 1.0f, Bgra(248, 0, 248, 0)},   // the last pixel: cell (1, 0) at weights 255
    };
    for (const Case& test : cases) {
        const NColor sample = NRaster::SampleBilinear(bitmap, test.x, test.y);
        EXPECT_EQ(sample, test.expected)
            << test.x << "," << test.y << ": " << int{sample.blue} << "," << int{sample.green} << ","
            << int{sample.red} << "," << int{sample.alpha};
    }
}

TEST(SampleBilinear, AOnePixelSideIsNotInterpolated) {
    const NBitmap row = BitmapOf(3, 1, {Bgra(10, 20, 30, 40), Bgra(200, 100, 50, 250), Bgra(0, 255, 0, 255)});
    // Halfway from 10 to 200 is 105. The row gives 103 and the column below 104, so a row goes
    // through one lossy step more.
    EXPECT_EQ(NRaster::SampleBilinear(row, 0.5f, 0.0f), Bgra(103, 58, 38, 143));
    EXPECT_EQ(NRaster::SampleBilinear(row, 1.7f, 0.3f), Bgra(101, 174, 25, 250));
    const NBitmap column = BitmapOf(1, 2, {Bgra(10, 20, 30, 40), Bgra(200, 100, 50, 250)});
    EXPECT_EQ(NRaster::SampleBilinear(column, 0.9f, 0.5f), Bgra(104, 59, 39, 144));
    EXPECT_EQ(NRaster::SampleBilinear(column, 0.0f, 1.0f), Bgra(199, 99, 49, 249));
    const NBitmap single = BitmapOf(1, 1, {Bgra(10, 20, 30, 40)});
    EXPECT_EQ(NRaster::SampleBilinear(single, 0.0f, 0.0f), Bgra(9, 19, 29, 39)); // the last step always runs
}

TEST(SampleBilinear, PositionsOutsideTheBitmapReadItsEdges) {
    const NBitmap bitmap = BitmapOf(
        2, 2,
        {Bgra(10, 20, 30, 40), Bgra(50, 60, 70, 80), Bgra(90, 100, 110, 120), Bgra(130, 140, 150, 160)});
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The references are samples too, not stored pixels: at (0, 0) two steps run and blue 10 comes
    // back as 8, so comparing with the pixel itself would fail.
    const NColor first = NRaster::SampleBilinear(bitmap, 0.0f, 0.0f);
    const NColor last = NRaster::SampleBilinear(bitmap, 1.0f, 1.0f);
    EXPECT_EQ(NRaster::SampleBilinear(bitmap, -5.0f, -0.5f), first);
    EXPECT_EQ(NRaster::SampleBilinear(bitmap, nan, -inf), first);
    EXPECT_EQ(NRaster::SampleBilinear(bitmap, 1e30f, inf), last);
    EXPECT_EQ(NRaster::SampleBilinear(bitmap, 7.5f, 1.0f), last);
    EXPECT_EQ(NRaster::SampleBilinear(NBitmap(), 0.0f, 0.0f), NColor{});
}

TEST(SampleBilinear, AnIndexedBitmapIsReadThroughItsColourTable) {
    const NColor palette[] = {Bgra(10, 20, 30, 40), Bgra(200, 100, 50, 250)};
    NBitmap indexed;
    indexed.CreateIndexed(2, 1, palette);
    // The indices run against the table order, so colours taken by position alone would come out
    // swapped.
    indexed.IndexRow(0)[0] = 1;
    indexed.IndexRow(0)[1] = 0;
    const NBitmap plain = BitmapOf(2, 1, {palette[1], palette[0]});
    EXPECT_EQ(NRaster::SampleBilinear(indexed, 0.4f, 0.0f), NRaster::SampleBilinear(plain, 0.4f, 0.0f));
}
