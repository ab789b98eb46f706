/*
 * Tests the skin drawing functions in two ways. With a RecordingDrawer they compare the blits,
 * fills and gradients a function asks for, in order, with rectangles worked out by hand. With a
 * Canvas they draw into a real bitmap and look at the pixels, mostly from a source whose colours
 * encode their own position. Rectangles include their right and bottom edges throughout, so {0, 0,
 * 3, 3} is 4 x 4 pixels.
 */
#include "foundation/NException.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/styles/NDrawerSkin.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "support/NTestStyle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr NColor kBlack = NColorFromValue(0xFF000000);
constexpr NColor kWhite = NColorFromValue(0xFFFFFFFF);

// A coordinate has to fit a colour byte after the multiplication: 40 x 5 = 200 for the last pixel
// of a 6 x 6 source. From 7 on (280) the cast would wrap.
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
    // kStep / 3 is 13 in whole numbers. Neighbouring source pixels are 40 apart, so their
    // tolerances cannot overlap and a pixel matches one position at most.
    if (std::abs(pixel.red - kStep * x) <= kStep / 3 && std::abs(pixel.green - kStep * y) <= kStep / 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << pixel.red / double(kStep) << ", " << pixel.green / double(kStep)
           << ") is not from (" << x << ", " << y << ")";
}

// The bitmap is declared before the drawer, so it is built first and the drawer is given a
// finished one. The drawer is handed the address of this very bitmap, so a Canvas should stay
// where it was built and not be copied.
struct Canvas {
    explicit Canvas(int32_t width, int32_t height) : bitmap(width, height), drawer(&bitmap) {
        // The blue marks what has not been painted. MakeCoordinateBitmap leaves blue at 0, so a
        // pixel with blue 255 cannot come from such a source.
        bitmap.Fill(NColorFromValue(0xFF0000FF));
    }
    NColor At(int32_t x, int32_t y) const { return bitmap.ColorAt(x, y); }
    NBitmap bitmap;
    NDrawerToNBitmap drawer;
};

/// Writes down the drawing calls it receives, so that their rectangles can be compared with numbers worked
/// out from the rules. A blit's source is given as the rectangle it reads.
class RecordingDrawer : public NDrawer {
public:
    // Equality compares all the fields, so a call fills those it has no use for with kEmptyRect or
    // NColor{}, and the expected values must do the same.
    struct Call {
        std::string what;
        NRect target;
        NRect source;
        NColor color;   // of fills; the first colour of gradients
        NColor color2;  // the second colour of gradients
        uint32_t extra; // alpha x 256 + op of blits, the op of fills, the direction of gradients

        bool operator==(const Call&) const = default;
        // GoogleTest finds this function by its argument type and uses it to print calls that
        // differ. The switch back to std::dec matters because std::hex would otherwise stay on for
        // extra and for later output to the stream.
        friend void PrintTo(const Call& c, std::ostream* out) {
            *out << c.what << " (" << c.target.left << ", " << c.target.top << ", " << c.target.right << ", "
                 << c.target.bottom << ") from (" << c.source.left << ", " << c.source.top << ", "
                 << c.source.right << ", " << c.source.bottom << ") " << std::hex << NColorValue(c.color)
                 << " " << NColorValue(c.color2) << std::dec << " " << c.extra;
        }
    };

    void BitBlt(int32_t l, int32_t t, int32_t r, int32_t b, NBitmap*, int32_t x, int32_t y, uint8_t alpha,
                NColorOp op) override {
        // A plain copy gets only the source's top left corner, so the far corner is derived from
        // the target's size: a target from 10 to 12 with x = 1 reads columns 1 to 1 + 12 - 10 = 3.
        Blit("copy", {l, t, r, b}, {x, y, x + r - l, y + b - t}, alpha, op);
    }
    void PatBlt(int32_t l, int32_t t, int32_t r, int32_t b, NBitmap*, int32_t sl, int32_t st, int32_t sr,
                int32_t sb, uint8_t alpha, NColorOp op) override {
        Blit("tile", {l, t, r, b}, {sl, st, sr, sb}, alpha, op);
    }
    void StretchBlt(int32_t l, int32_t t, int32_t r, int32_t b, NBitmap*, int32_t sl, int32_t st, int32_t sr,
                    int32_t sb, uint8_t alpha, NColorOp op) override {
        Blit("stretch", {l, t, r, b}, {sl, st, sr, sb}, alpha, op);
    }
    void StretchBltH(int32_t l, int32_t t, int32_t r, int32_t b, NBitmap*, int32_t sl, int32_t st, int32_t sr,
                     int32_t sb, uint8_t alpha, NColorOp op) override {
        Blit("stretchH", {l, t, r, b}, {sl, st, sr, sb}, alpha, op);
    }
    void StretchBltV(int32_t l, int32_t t, int32_t r, int32_t b, NBitmap*, int32_t sl, int32_t st, int32_t sr,
                     int32_t sb, uint8_t alpha, NColorOp op) override {
        Blit("stretchV", {l, t, r, b}, {sl, st, sr, sb}, alpha, op);
    }
    void FillRectangle(int32_t l, int32_t t, int32_t r, int32_t b, NColor color, NColorOp op) override {
        calls.push_back({"fill", {l, t, r, b}, kEmptyRect, color, NColor{}, static_cast<uint32_t>(op)});
    }
    void Rectangle(int32_t l, int32_t t, int32_t r, int32_t b, NColor color, NColorOp op) override {
        calls.push_back({"outline", {l, t, r, b}, kEmptyRect, color, NColor{}, static_cast<uint32_t>(op)});
    }
    // The op is left out, since extra holds the direction here. Comparing recorded gradients
    // therefore says nothing about their op.
    void FillRectangleGradient(int32_t l, int32_t t, int32_t r, int32_t b, NColor from, NColor to,
                               NGradientDirection direction, NColorOp) override {
        calls.push_back({"gradient", {l, t, r, b}, kEmptyRect, from, to, static_cast<uint32_t>(direction)});
    }
    // Keeps the index that was asked for and answers with a colour the test has chosen, so no
    // style is needed. askedColor stays -1 until the first question.
    NColor GetStyleColor(int32_t index) override {
        askedColor = index;
        return styleColor;
    }

    std::vector<Call> calls;
    NColor styleColor{};
    int32_t askedColor = -1;

private:
    void Blit(const char* what, NRect target, NRect source, uint8_t alpha, NColorOp op) {
        // Alpha and op share one number: alpha 200 gives 51200 plus the op, so a difference in
        // either makes the calls unequal.
        calls.push_back({what, target, source, NColor{}, NColor{}, alpha * 256u + static_cast<uint32_t>(op)});
    }
};

// Builds an expected blit with alpha 200 and Alphablend fixed. A test that compares with it has to
// pass these two values to the function under test.
RecordingDrawer::Call Blit(const char* what, NRect target, NRect source) {
    return {what,     target,   source,
            NColor{}, NColor{}, 200 * 256u + static_cast<uint32_t>(NColorOp::Alphablend)};
}

RecordingDrawer::Call Gradient(NRect target, NColor from, NColor to, NGradientDirection direction) {
    return {"gradient", target, kEmptyRect, from, to, static_cast<uint32_t>(direction)};
}

// Both ends of the area belong to it, so the first half ends at (first + last) / 2 and the second
// starts one further on. Columns 3 to 10 split at 13 / 2 = 6, into 3 to 6 and 7 to 10. The second
// call swaps the colours and is expected even when its half is empty.
TEST(DrawerSkin, MirroredGradientSplitsAtTheTruncatedMiddle) {
    const NColor a = NColorFromValue(0xFF102030);
    const NColor b = NColorFromValue(0x80F0E0D0);
    const auto v = NGradientDirection::Vertical;
    const auto h = NGradientDirection::Horizontal;
    const struct {
        NRect area;
        NGradientDirection direction;
        std::vector<RecordingDrawer::Call> calls;
    } cases[] = {
        // Ten rows: 0 to 4 and 5 to 9.
        {{2, 0, 4, 9}, v, {Gradient({2, 0, 4, 4}, a, b, v), Gradient({2, 5, 4, 9}, b, a, v)}},
        // Nine rows: the upper half takes the middle row.
        {{0, 0, 3, 8}, v, {Gradient({0, 0, 3, 4}, a, b, v), Gradient({0, 5, 3, 8}, b, a, v)}},
        // (-5 + 0) / 2 is -2, not -3.
        {{0, -5, 3, 0}, v, {Gradient({0, -5, 3, -2}, a, b, v), Gradient({0, -1, 3, 0}, b, a, v)}},
        {{3, 1, 10, 2}, h, {Gradient({3, 1, 6, 2}, a, b, h), Gradient({7, 1, 10, 2}, b, a, h)}},
        // One column: the second half is empty.
        {{5, 0, 5, 3}, h, {Gradient({5, 0, 5, 3}, a, b, h), Gradient({6, 0, 5, 3}, b, a, h)}},
    };
    for (const auto& c : cases) {
        RecordingDrawer drawer;
        NFillMirroredGradient(drawer, c.area, a, b, c.direction, NColorOp::Alphablend);
        EXPECT_EQ(drawer.calls, c.calls) << c.area.left << "," << c.area.top;
    }
}

// The corner size cuts target and source alike. With {3, 2} the target's columns fall into 10-12,
// 13-56 and 57-59 and the source's into 1-3, 4-9 and 10-12; the rows split into 20-21, 22-47,
// 48-49 and 2-3, 4-8, 9-10. The expected order is top and bottom, corners, sides, centre. A corner
// size of 0 in one direction drops the parts that would have no extent there.
TEST(DrawerSkin, NinePatchPartsFollowTheCornerSize) {
    // Target 50 x 30 at (10, 20), source 12 x 9 at (1, 2).
    const NRect t{10, 20, 59, 49};
    const NRect s{1, 2, 12, 10};
    const struct {
        NSize corner;
        std::vector<RecordingDrawer::Call> calls;
    } cases[] = {
        {{3, 2},
         {
             Blit("stretchH", {13, 20, 56, 21}, {4, 2, 9, 3}),
             Blit("stretchH", {13, 48, 56, 49}, {4, 9, 9, 10}),
             Blit("copy", {10, 20, 12, 21}, {1, 2, 3, 3}),
             Blit("copy", {10, 48, 12, 49}, {1, 9, 3, 10}),
             Blit("copy", {57, 20, 59, 21}, {10, 2, 12, 3}),
             Blit("copy", {57, 48, 59, 49}, {10, 9, 12, 10}),
             Blit("stretchV", {10, 22, 12, 47}, {1, 4, 3, 8}),
             Blit("stretchV", {57, 22, 59, 47}, {10, 4, 12, 8}),
             Blit("tile", {13, 22, 56, 47}, {4, 4, 9, 8}),
         }},
        // Edges across the whole width, no corners, no sides.
        {{0, 2},
         {
             Blit("stretchH", {10, 20, 59, 21}, {1, 2, 12, 3}),
             Blit("stretchH", {10, 48, 59, 49}, {1, 9, 12, 10}),
             Blit("tile", {10, 22, 59, 47}, {1, 4, 12, 8}),
         }},
        // Sides down the whole height, no corners, no top or bottom.
        {{3, 0},
         {
             Blit("stretchV", {10, 20, 12, 49}, {1, 2, 3, 10}),
             Blit("stretchV", {57, 20, 59, 49}, {10, 2, 12, 10}),
             Blit("tile", {13, 20, 56, 49}, {4, 2, 9, 10}),
         }},
        {{0, 0}, {Blit("tile", t, s)}},
    };
    // The recorder ignores the pixels, so they need no filling. The bitmap only must not be empty,
    // and it is large enough to hold the source rectangle.
    NBitmap bitmap(16, 16);
    for (const auto& c : cases) {
        RecordingDrawer drawer;
        // The layouts are given for the centre, for top and bottom, and for the sides. They all
        // differ, so the name of each recorded blit shows which layout reached which part.
        NDrawBitmapNinePatch(drawer, t, bitmap, s, c.corner, NBitmapLayout::Tile, NBitmapLayout::StretchH,
                             NBitmapLayout::StretchV, 200, NColorOp::Alphablend);
        EXPECT_EQ(drawer.calls, c.calls) << c.corner.width << "," << c.corner.height;
    }
    // A target of the source's size is one copy; an empty bitmap draws nothing.
    RecordingDrawer same;
    // The target spans 16 - 5 + 1 = 12 by 13 - 5 + 1 = 9 pixels, just like the source. That is why
    // a copy is expected although all three layouts ask for tiles.
    NDrawBitmapNinePatch(same, {5, 5, 16, 13}, bitmap, s, {3, 2}, NBitmapLayout::Tile, NBitmapLayout::Tile,
                         NBitmapLayout::Tile, 200, NColorOp::Alphablend);
    EXPECT_EQ(same.calls, std::vector{Blit("copy", {5, 5, 16, 13}, s)});
    NBitmap empty;
    RecordingDrawer none;
    NDrawBitmapNinePatch(none, t, empty, s, {3, 2}, NBitmapLayout::Tile, NBitmapLayout::Tile,
                         NBitmapLayout::Tile, 200, NColorOp::Alphablend);
    EXPECT_TRUE(none.calls.empty());
}

TEST(DrawerSkin, BitmapLayoutNumbersPickTheirBlits) {
    NBitmap bitmap(4, 4);
    // Indexed by the numeric value of the layout, so this table pins the numbering as well as the
    // choice: 1 has to stretch vertically and 2 horizontally. Reordering the enumeration would
    // make the test fail.
    const char* const blits[] = {"stretch", "stretchV", "stretchH", "tile"};
    for (uint8_t layout = 0; layout < 4; ++layout) {
        RecordingDrawer drawer;
        NDrawBitmapLayout(drawer, {1, 2, 30, 40}, bitmap, {0, 1, 2, 3}, static_cast<NBitmapLayout>(layout),
                          200, NColorOp::Alphablend);
        EXPECT_EQ(drawer.calls, std::vector{Blit(blits[layout], {1, 2, 30, 40}, {0, 1, 2, 3})});
    }
}

TEST(DrawerSkin, SelectionRectangleFillsAtAFifthOfTheColoursAlpha) {
    // Alpha 46: ((46 + 1) x 50) >> 8 = 9 (without the + 1 it would be 8).
    RecordingDrawer drawer;
    drawer.styleColor = NColor{10, 20, 30, 46};
    // The corners are passed bottom right first, yet both recorded rectangles are {2, 3, 7, 8}.
    // The fill comes before the outline, and the outline is drawn with alpha 255 whatever alpha
    // the style's colour has.
    NDrawSelectionRectangle(drawer, 7, 8, 2, 3, NStdColor::Highlight);
    EXPECT_EQ(drawer.askedColor, static_cast<int32_t>(NStdColor::Highlight));
    const auto blend = static_cast<uint32_t>(NColorOp::Alphablend);
    EXPECT_EQ(drawer.calls,
              (std::vector<RecordingDrawer::Call>{
                  {"fill", {2, 3, 7, 8}, kEmptyRect, NColor{10, 20, 30, 9}, NColor{}, blend},
                  {"outline", {2, 3, 7, 8}, kEmptyRect, NColor{10, 20, 30, 255}, NColor{}, blend},
              }));
}

TEST(DrawerSkin, MirroredGradientTurnsAtTheMiddleRowOrColumn) {
    // Ten rows: rows 0-4 run from black towards white, rows 5-9 from white back towards black.
    Canvas vertical(3, 10);
    NFillMirroredGradient(vertical.drawer, {0, 0, 2, 9}, kBlack, kWhite, NGradientDirection::Vertical,
                          NColorOp::Copy);
    Canvas horizontal(10, 3);
    NFillMirroredGradient(horizontal.drawer, {0, 0, 9, 2}, kBlack, kWhite, NGradientDirection::Horizontal,
                          NColorOp::Copy);
    for (int32_t i = 0; i < 9; ++i) {
        // The sign expected for the step from i to i + 1: up within the first half, none between 4
        // and 5, where the two halves meet in the same colour, and down after that.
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
    // The tiles repeat every 2 pixels, so (2, 3) reads source pixel (2 % 2, 3 % 2) = (0, 1). This
    // point and the next have different coordinates, which would show swapped axes.
    EXPECT_EQ(tiled.At(2, 3), source.ColorAt(0, 1));
    EXPECT_EQ(tiled.At(3, 2), source.ColorAt(1, 0));

    Canvas stretched(4, 4);
    NDrawBitmapLayout(stretched.drawer, {0, 0, 3, 3}, source, {0, 0, 1, 1}, NBitmapLayout::Stretch, 255,
                      NColorOp::Copy);
    EXPECT_TRUE(ComesFrom(stretched.At(0, 0), 0, 0));
    EXPECT_TRUE(ComesFrom(stretched.At(3, 3), 1, 1));
    EXPECT_TRUE(ComesFrom(stretched.At(3, 0), 1, 0));

    // The known layouts are 0 to 3, so 4 is the first number that has to be refused.
    EXPECT_THROW(NDrawBitmapLayout(tiled.drawer, {0, 0, 3, 3}, source, {0, 0, 1, 1},
                                   static_cast<NBitmapLayout>(4), 255, NColorOp::Copy),
                 NException);
    NBitmap empty;
    Canvas untouched(4, 4);
    // The same unknown layout does not throw here: with an empty bitmap the function has to return
    // before it looks at the layout, and the canvas keeps its blue.
    NDrawBitmapLayout(untouched.drawer, {0, 0, 3, 3}, empty, {0, 0, 1, 1}, static_cast<NBitmapLayout>(4), 255,
                      NColorOp::Copy);
    EXPECT_EQ(untouched.At(0, 0), NColorFromValue(0xFF0000FF));
}

TEST(DrawerSkin, NinePatchKeepsCornersAndStretchesTheRest) {
    NBitmap source = MakeCoordinateBitmap(6, 6);
    Canvas canvas(20, 12);
    // Corners of 2 x 2 leave the target's right corners at column 20 - 2 = 18 and its lower ones
    // at row 12 - 2 = 10. In the source both start at 6 - 2 = 4, hence the offsets below.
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
    // The bottom strip reads source rows 4 and 5, with green 160 and 200. The bound of 160 - 13 =
    // 147 accepts both and rules out row 3 with its 120. The check of the right side's red works
    // the same way.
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
    // Layout 9 does not exist, so an exception would fail the test if a layout were looked at
    // before the sizes are compared.
    NDrawBitmapNinePatch(same.drawer, {0, 0, 5, 5}, source, {0, 0, 5, 5}, {2, 2},
                         static_cast<NBitmapLayout>(9), static_cast<NBitmapLayout>(9),
                         static_cast<NBitmapLayout>(9), 255, NColorOp::Copy);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x)
            ASSERT_EQ(same.At(x, y), source.ColorAt(x, y));

    // Corner height only: top and bottom strips and the centre, no side edges; all three span the width.
    Canvas strips(12, 12);
    // With a corner width of 0 there are no sides to draw, so their invalid layout must never be
    // used, while the other two have to be valid.
    NDrawBitmapNinePatch(strips.drawer, {0, 0, 11, 11}, source, {0, 0, 5, 5}, {0, 2}, NBitmapLayout::Stretch,
                         NBitmapLayout::Stretch, static_cast<NBitmapLayout>(9), 255, NColorOp::Copy);
    EXPECT_TRUE(ComesFrom(strips.At(0, 0), 0, 0));
    EXPECT_TRUE(ComesFrom(strips.At(11, 11), 5, 5));
    // Red near 0 in column 0 shows that the centre begins at the source's left edge. Green of at
    // least 80 - 13 = 67 shows that it starts below the two rows of the top strip.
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
    // The drawer is built without a bitmap, so the target has to be set before anything is drawn.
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
    // Blending moves white towards the colour by a fifth of the distance: a channel of 55 would
    // give 255 - 200 / 5 = 215. The tolerance of 3 covers the rounding, as the fill's weight of 50
    // in 256 is slightly under a fifth.
    EXPECT_NEAR(inside.red, 255 - (255 - highlight.red) / 5, 3);
    EXPECT_NEAR(inside.blue, 255 - (255 - highlight.blue) / 5, 3);
    // Column 1 lies just left of the rectangle, so nothing may have been drawn there.
    EXPECT_EQ(forward.ColorAt(1, 5), kWhite);
}

} // namespace
