#include "foundation/NException.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/styles/NDrawerSkin.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "support/NTestStyle.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr NColor kBlack = NColorFromValue(0xFF000000);
constexpr NColor kWhite = NColorFromValue(0xFFFFFFFF);

constexpr int kStep = 40;

/// A source whose pixels tell where they come from: red is 40 x, green 40 y.
NBitmap MakeCoordinateBitmap(int32_t width, int32_t height) {
    NBitmap bitmap(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap.PixelAt(x, y) =
                NColor{0, static_cast<uint8_t>(kStep * y), static_cast<uint8_t>(kStep * x), 255};
    return bitmap;
}

/// Scaling blends neighbouring source pixels: a pixel counts as coming from (x, y) within a third of a step.
::testing::AssertionResult ComesFrom(NColor pixel, int32_t x, int32_t y) {
    if (std::abs(pixel.red - kStep * x) <= kStep / 3 && std::abs(pixel.green - kStep * y) <= kStep / 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << pixel.red / double(kStep) << ", " << pixel.green / double(kStep)
           << ") is not from (" << x << ", " << y << ")";
}

struct Canvas {
    explicit Canvas(int32_t width, int32_t height) : bitmap(width, height), drawer(&bitmap) {
        bitmap.Fill(NColorFromValue(0xFF0000FF));
    }
    NColor At(int32_t x, int32_t y) const { return bitmap.ColorAt(x, y); }
    NBitmap bitmap;
    NDrawerToNBitmap drawer;
};

TEST(DrawerSkin, MirroredGradientTurnsAtTheMiddleRowOrColumn) {
    // Ten rows: rows 0-4 run from black towards white, rows 5-9 from white back towards black.
    Canvas vertical(3, 10);
    NFillMirroredGradient(vertical.drawer, {0, 0, 2, 9}, kBlack, kWhite, NGradientDirection::Vertical,
                          NColorOp::Copy);
    Canvas horizontal(10, 3);
    NFillMirroredGradient(horizontal.drawer, {0, 0, 9, 2}, kBlack, kWhite, NGradientDirection::Horizontal,
                          NColorOp::Copy);
    for (int32_t i = 0; i < 9; ++i) {
        const int rising = i < 4 ? 1 : i == 4 ? 0 : -1;
        const int verticalStep = vertical.At(1, i + 1).red - vertical.At(1, i).red;
        const int horizontalStep = horizontal.At(i + 1, 1).red - horizontal.At(i, 1).red;
        EXPECT_EQ(verticalStep > 0 ? 1 : verticalStep < 0 ? -1 : 0, rising) << i;
        EXPECT_EQ(horizontalStep > 0 ? 1 : horizontalStep < 0 ? -1 : 0, rising) << i;
        EXPECT_EQ(vertical.At(0, i), vertical.At(2, i));
        EXPECT_EQ(horizontal.At(i, 0), horizontal.At(i, 2));
    }
    EXPECT_LT(vertical.At(1, 0).red, 8);
    EXPECT_GT(vertical.At(1, 5).red, 247);
    EXPECT_EQ(vertical.At(1, 0).red, horizontal.At(0, 1).red);
    EXPECT_EQ(vertical.At(1, 9).red, horizontal.At(9, 1).red);
}

TEST(DrawerSkin, BitmapLayoutPicksTheBlitAndRefusesUnknownLayouts) {
    NBitmap source = MakeCoordinateBitmap(2, 2);
    Canvas tiled(4, 4);
    NDrawBitmapLayout(tiled.drawer, {0, 0, 3, 3}, source, {0, 0, 1, 1}, NBitmapLayout::Tile, 255,
                      NColorOp::Copy);
    EXPECT_EQ(tiled.At(2, 3), source.ColorAt(0, 1));
    EXPECT_EQ(tiled.At(3, 2), source.ColorAt(1, 0));

    Canvas stretched(4, 4);
    NDrawBitmapLayout(stretched.drawer, {0, 0, 3, 3}, source, {0, 0, 1, 1}, NBitmapLayout::Stretch, 255,
                      NColorOp::Copy);
    EXPECT_TRUE(ComesFrom(stretched.At(0, 0), 0, 0));
    EXPECT_TRUE(ComesFrom(stretched.At(3, 3), 1, 1));
    EXPECT_TRUE(ComesFrom(stretched.At(3, 0), 1, 0));

    EXPECT_THROW(NDrawBitmapLayout(tiled.drawer, {0, 0, 3, 3}, source, {0, 0, 1, 1},
                                   static_cast<NBitmapLayout>(4), 255, NColorOp::Copy),
                 NException);
    NBitmap empty;
    Canvas untouched(4, 4);
    NDrawBitmapLayout(untouched.drawer, {0, 0, 3, 3}, empty, {0, 0, 1, 1}, static_cast<NBitmapLayout>(4), 255,
                      NColorOp::Copy);
    EXPECT_EQ(untouched.At(0, 0), NColorFromValue(0xFF0000FF));
}

TEST(DrawerSkin, NinePatchKeepsCornersAndStretchesTheRest) {
    NBitmap source = MakeCoordinateBitmap(6, 6);
    Canvas canvas(20, 12);
    NDrawBitmapNinePatch(canvas.drawer, {0, 0, 19, 11}, source, {0, 0, 5, 5}, {2, 2}, NBitmapLayout::Stretch,
                         NBitmapLayout::Stretch, NBitmapLayout::Stretch, 255, NColorOp::Copy);
    // Every corner pixel is copied unscaled.
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x) {
            EXPECT_EQ(canvas.At(x, y), source.ColorAt(x, y));
            EXPECT_EQ(canvas.At(18 + x, y), source.ColorAt(4 + x, y));
            EXPECT_EQ(canvas.At(x, 10 + y), source.ColorAt(x, 4 + y));
            EXPECT_EQ(canvas.At(18 + x, 10 + y), source.ColorAt(4 + x, 4 + y));
        }
    // Edges keep their rows (top, bottom) or columns (sides) of the source; nothing is left unpainted.
    EXPECT_LE(canvas.At(10, 0).green, kStep / 3);
    EXPECT_GE(canvas.At(10, 11).green, 4 * kStep - kStep / 3);
    EXPECT_LE(canvas.At(0, 6).red, kStep / 3);
    EXPECT_GE(canvas.At(19, 6).red, 4 * kStep - kStep / 3);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_NE(canvas.At(x, y).blue, 255) << x << "," << y;
}

TEST(DrawerSkin, NinePatchSpecialSizes) {
    NBitmap source = MakeCoordinateBitmap(6, 6);
    // Target of the source's size: one copy, whatever the layouts say.
    Canvas same(6, 6);
    NDrawBitmapNinePatch(same.drawer, {0, 0, 5, 5}, source, {0, 0, 5, 5}, {2, 2},
                         static_cast<NBitmapLayout>(9), static_cast<NBitmapLayout>(9),
                         static_cast<NBitmapLayout>(9), 255, NColorOp::Copy);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x)
            ASSERT_EQ(same.At(x, y), source.ColorAt(x, y));

    // Corner height only: top and bottom strips and the centre, no side edges; all three span the width.
    Canvas strips(12, 12);
    NDrawBitmapNinePatch(strips.drawer, {0, 0, 11, 11}, source, {0, 0, 5, 5}, {0, 2}, NBitmapLayout::Stretch,
                         NBitmapLayout::Stretch, static_cast<NBitmapLayout>(9), 255, NColorOp::Copy);
    EXPECT_TRUE(ComesFrom(strips.At(0, 0), 0, 0));
    EXPECT_TRUE(ComesFrom(strips.At(11, 11), 5, 5));
    EXPECT_LE(strips.At(0, 6).red, kStep / 3);
    EXPECT_GE(strips.At(0, 6).green, 2 * kStep - kStep / 3);
}

TEST(DrawerSkin, SelectionRectangleIsTheSameForEitherCornerOrder) {
    NTestStyle style;
    NBitmap forward(10, 10);
    NBitmap backward(10, 10);
    forward.Fill(kWhite);
    backward.Fill(kWhite);
    NDrawerUsingStyle<NDrawerToNBitmap> one(nullptr, style);
    one.SetTarget(&forward);
    NDrawSelectionRectangle(one, 2, 3, 7, 8, NStdColor::Highlight);
    NDrawerUsingStyle<NDrawerToNBitmap> other(nullptr, style);
    other.SetTarget(&backward);
    NDrawSelectionRectangle(other, 7, 8, 2, 3, NStdColor::Highlight);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(forward.ColorAt(x, y), backward.ColorAt(x, y));

    const NColor highlight = NTestStyle::StdColor(NStdColor::Highlight);
    // The outline is the colour itself (blending may round by one).
    for (const NColor corner : {forward.ColorAt(2, 3), forward.ColorAt(7, 8)}) {
        EXPECT_NEAR(corner.red, highlight.red, 1);
        EXPECT_NEAR(corner.green, highlight.green, 1);
        EXPECT_NEAR(corner.blue, highlight.blue, 1);
    }
    // Inside: white with about a fifth of the colour.
    const NColor inside = forward.ColorAt(4, 5);
    EXPECT_NEAR(inside.red, 255 - (255 - highlight.red) / 5, 3);
    EXPECT_NEAR(inside.blue, 255 - (255 - highlight.blue) / 5, 3);
    EXPECT_EQ(forward.ColorAt(1, 5), kWhite);
}

} // namespace
