/*
 * Runs the in-place colour adjustments on tiny bitmaps and compares them with hand-worked results,
 * on plain pixels and on the colour table of an indexed image. Braced colours list blue, green,
 * red, alpha, so {0, 0, 200, 9} is a red. Calls within a test often build on one another: a later
 * one starts from the pixels an earlier one left, so reordering them changes the expected numbers.
 */
#include "GuardedBitmap.h"

#include "graphics/NColorAdjustments.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

TEST(ColorAdjustments, ContrastAndBrightnessChangeOnlyTheClipRectangle) {
    NBitmap bitmap(3, 1);
    bitmap.PixelAt(0, 0) = NColor{0, 127, 250, 9};
    bitmap.PixelAt(1, 0) = NColor{0, 127, 250, 9};
    bitmap.PixelAt(2, 0) = NColor{0, 127, 250, 9};
    // The right and bottom edges belong to the rectangle: 1 to 2 covers two pixels, so pixel 2
    // changes below while pixel 0 keeps its bytes.
    bitmap.SetClipRect(NRect{1, 0, 2, 0});
    NChangeContrastBrightness(bitmap, 255, 10);
    EXPECT_EQ(bitmap.PixelAt(0, 0), (NColor{0, 127, 250, 9}));
    EXPECT_EQ(bitmap.PixelAt(1, 0), (NColor{10, 137, 255, 9})); // plus 10, saturating
    // Contrast doubled around 127, toward zero: (0 - 127) x 510 / 255 = -254.
    NChangeContrastBrightness(bitmap, 510, 0);
    // Pixel 2 entered this call as {10, 137, 255}: green becomes (137 - 127) x 2 + 127 = 147,
    // while blue reaches -107 and red 383 before clamping.
    EXPECT_EQ(bitmap.PixelAt(2, 0), (NColor{0, 147, 255, 9}));
    // Arguments of any size land in a byte.
    bitmap.PixelAt(1, 0) = NColor{126, 127, 128, 9};
    // Even 126, one below the midpoint, gives about -8421504 before INT_MIN is added, a sum that
    // 32 bits cannot hold.
    NChangeContrastBrightness(bitmap, INT_MAX, INT_MIN);
    EXPECT_EQ(bitmap.PixelAt(1, 0), (NColor{0, 0, 0, 9}));
}

TEST(ColorAdjustments, SaturationScalesAndOffsetsAndLeavesHueAndValue) {
    NBitmap bitmap(2, 1);
    bitmap.PixelAt(0, 0) = NColor{40, 200, 120, 9};
    bitmap.PixelAt(1, 0) = NColor{255, 0, 0, 99};
    NChangeSaturation(bitmap, 0, 0.0f);
    EXPECT_EQ(bitmap.PixelAt(0, 0), (NColor{200, 200, 200, 9}));
    EXPECT_EQ(bitmap.PixelAt(1, 0), (NColor{255, 255, 255, 99}));
    bitmap.PixelAt(0, 0) = NColor{0, 0, 200, 9}; // hue 0, saturation 255, value 200
    NChangeSaturation(bitmap, -55, 0.5f);        // 127 - 55 = 72
    NColor expected{0, 0, 200, 9};
    NColorFromHSV(expected, NColorHSV{0, 72, 200});
    EXPECT_EQ(bitmap.PixelAt(0, 0), expected);
    // A large product that the offset brings back: 255 x 20 - 5000 = 100.
    bitmap.PixelAt(0, 0) = NColor{0, 0, 200, 9};
    NChangeSaturation(bitmap, -5000, 20.0f);
    NColorFromHSV(expected, NColorHSV{0, 100, 200});
    EXPECT_EQ(bitmap.PixelAt(0, 0), expected);
    // An infinite product stays beyond any offset: full saturation.
    NChangeSaturation(bitmap, INT32_MIN, std::numeric_limits<float>::infinity());
    // The factor met the weak red left by the case above. Its saturation has to be above zero,
    // because 0 x infinity is not a number.
    EXPECT_EQ(bitmap.PixelAt(0, 0), (NColor{0, 0, 200, 9}));
    bitmap.PixelAt(0, 0) = NColor{0, 0, 200, 9};
    NChangeSaturation(bitmap, 0, std::numeric_limits<float>::quiet_NaN()); // counts as factor 0
    EXPECT_EQ(bitmap.PixelAt(0, 0), (NColor{200, 200, 200, 9}));
}

TEST(ColorAdjustments, ColorizingTakesTheColoursHueAndMaybeItsSaturation) {
    const NColor tint{200, 0, 0, 255}; // blue: hue 170, saturation 255
    NBitmap hue(1, 1);
    hue.PixelAt(0, 0) = NColor{0, 0, 200, 40}; // red, value 200
    NBitmap both(1, 1);
    // Its own saturation is (200 - 150) x 255 / 200 = 63, so matching the other bitmap proves that
    // the tint's 255 replaced it.
    both.PixelAt(0, 0) = NColor{150, 180, 200, 40}; // pale, value 200
    NColorizeHue(hue, tint);
    NColorize(both, tint);
    // Hue 170 at saturation 255 and value 200 is blue 200, green 2 (sector 3, fraction 252), then mixed at
    // 255.
    EXPECT_EQ(hue.PixelAt(0, 0), (NColor{199, 1, 0, 40}));
    EXPECT_EQ(both.PixelAt(0, 0), (NColor{199, 1, 0, 40}));
}

TEST(ColorAdjustments, AnIndexedImageChangesItsColourTable) {
    const NColor palette[] = {NColor{40, 200, 120, 9}};
    NBitmap indexed;
    indexed.CreateIndexed(2, 2, palette);
    NChangeSaturation(indexed, 0, 0.0f);
    EXPECT_EQ(indexed.Palette()[0], (NColor{200, 200, 200, 9}));
    // Brightness 50 would lift the 200s to 250, so the unchanged entry shows that the call left
    // the table alone.
    NChangeContrastBrightness(indexed, 255, 50); // honours no colour table
    EXPECT_EQ(indexed.Palette()[0], (NColor{200, 200, 200, 9}));
}

TEST(ColorAdjustments, InvertingFlipsTheColoursAndKeepsAlphaInBothForms) {
    NBitmap plain(2, 1);
    plain.PixelAt(0, 0) = NColor{10, 20, 30, 40};
    plain.PixelAt(1, 0) = NColor{255, 0, 128, 0};
    NInvertColors(plain);
    EXPECT_EQ(plain.PixelAt(0, 0), (NColor{245, 235, 225, 40}));
    EXPECT_EQ(plain.PixelAt(1, 0), (NColor{0, 255, 127, 0}));

    const NColor palette[] = {NColor{40, 200, 120, 9}};
    NBitmap indexed;
    indexed.CreateIndexed(2, 2, palette);
    NInvertColors(indexed);
    EXPECT_EQ(indexed.Palette()[0], (NColor{215, 55, 135, 9}));
    EXPECT_EQ(indexed.Palette()[1], (NColor{255, 255, 255, 255}))
        << "the opaque black past the map inverts too";
}
