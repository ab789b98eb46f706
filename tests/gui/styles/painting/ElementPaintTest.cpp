/*
 * Paints textured elements into small black bitmaps and compares chosen pixels with colours worked
 * out by hand. Most cases fill in an NTexturedElement state by state, wrap a canvas in an
 * NDrawerToNBitmap, call one of the paint functions and read the canvas back; the shade arithmetic
 * is checked directly, without a canvas. Rectangles include their last row and column, so {0, 0,
 * 19, 19} covers a 20 x 20 canvas. Colours written out as numbers are in the order blue, green,
 * red, alpha. Pixels that went through scaling or a gradient get a wider tolerance than flat
 * fills.
 */
#include "PaintingSupport.h"

#include "graphics/NDrawer.h"
#include "gui/styles/NTexturedPaint.h"

#include <gtest/gtest.h>

namespace {

/// How far a scaled blit and a blended gradient may round a solid colour away from itself.
constexpr int kStretched = 6;
constexpr int kBlended = 4;

/// A 7 x 7 image whose four 3 x 3 corners are red, green, blue and white and whose middle row and column
/// are grey.
NBitmap QuadrantImage() {
    NBitmap image(7, 7);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 7; ++x) {
            // Row 3 and column 3 match none of the four conditions below and so keep this grey; it
            // is the part a nine-part drawing stretches.
            NColor color = kGrey;
            if (x < 3 && y < 3)
                color = kRed;
            else if (x > 3 && y < 3)
                color = kGreen;
            else if (x < 3 && y > 3)
                color = kBlue;
            else if (x > 3 && y > 3)
                color = kWhite;
            image.PixelAt(x, y) = color;
        }
    return image;
}

// Builds an element with the Normal state only, holding one image with the same corner size both
// ways. The corner is passed on unchecked, so that the tests can hand the painter sizes that are
// too large or negative.
NTexturedElement ElementWithImage(NBitmap bitmap, int32_t corner) {
    NTexturedElement element;
    NTexturedStateImages& normal = StateOf(element, NElementState::Normal);
    normal.present = true;
    auto image = std::make_unique<NTexturedImage>();
    image->bitmap = std::move(bitmap);
    image->geometry.hCorner = corner;
    image->geometry.vCorner = corner;
    // The state owns its images through unique pointers, so the image is finished first and then
    // moved in.
    normal.images.push_back(std::move(image));
    return element;
}

// The image is 7 wide, so half of it is 3: corners of 10 and 1000 have to give the same picture as
// corners of 3. On the 20 x 20 target the corners then take columns 0 to 2 and 17 to 19 unscaled,
// and the single grey column 3 is stretched over 3 to 16.
TEST(TexturedElementPaint, NinePartCornersStayWithinTheImage) {
    // Corners larger than half the image are held to half of it: the centre of the target still shows the
    // image's middle, and each corner shows its own quadrant.
    for (const int32_t corner : {3, 10, 1000}) {
        SCOPED_TRACE(corner);
        const NTexturedElement element = ElementWithImage(QuadrantImage(), corner);
        NBitmap canvas = BlackCanvas(20, 20);
        // The drawer is given the address of the canvas, so the canvas has to be declared before
        // it and outlive it.
        NDrawerToNBitmap drawer(&canvas);
        NPaintTexturedElement(drawer, element, {0, 0, 19, 19}, kDrawEnabled);
        EXPECT_TRUE(Near(canvas.PixelAt(0, 0), kRed));
        EXPECT_TRUE(Near(canvas.PixelAt(2, 2), kRed));
        EXPECT_TRUE(Near(canvas.PixelAt(19, 0), kGreen));
        EXPECT_TRUE(Near(canvas.PixelAt(0, 19), kBlue));
        // Pixel (17, 17) is the innermost one of the lower right corner, as (2, 2) is of the upper
        // left; corners drawn even a pixel too small would show grey there.
        EXPECT_TRUE(Near(canvas.PixelAt(17, 17), kWhite));
        EXPECT_TRUE(Near(canvas.PixelAt(5, 5), kGrey, kStretched));
        EXPECT_TRUE(Near(canvas.PixelAt(14, 10), kGrey, kStretched));
    }
}

// A negative corner turns nine-part drawing off. The points checked would be grey if corners of 3
// were kept, since they lie well inside the stretched middle.
TEST(TexturedElementPaint, NegativeCornersStretchTheWholeImage) {
    const NTexturedElement element = ElementWithImage(QuadrantImage(), -5);
    NBitmap canvas = BlackCanvas(70, 70);
    NDrawerToNBitmap drawer(&canvas);
    NPaintTexturedElement(drawer, element, {0, 0, 69, 69}, kDrawEnabled);
    // Each source pixel covers 10 x 10; the quadrants' insides show their colour.
    EXPECT_TRUE(Near(canvas.PixelAt(15, 15), kRed, kStretched));
    // Column 55 falls in source column 5, the centre one of 4 to 6, and column 15 in source column
    // 1, the centre one of 0 to 2. Smoothing between neighbouring source pixels therefore blends
    // like with like.
    EXPECT_TRUE(Near(canvas.PixelAt(55, 15), kGreen, kStretched));
    EXPECT_TRUE(Near(canvas.PixelAt(15, 55), kBlue, kStretched));
    EXPECT_TRUE(Near(canvas.PixelAt(55, 55), kWhite, kStretched));
}

// Images are tried in the order they were added. At width 40 both fit and red wins as the first;
// at 20 red, which asks for 30, is passed over for green, which asks for 10; at 9 neither fits.
TEST(TexturedElementPaint, TakesTheFirstImageWhoseMinimalSizeFits) {
    struct Case {
        int32_t width;
        NColor expected;
    };
    for (const Case& c : {Case{20, kGreen}, Case{40, kRed}, Case{9, kBlue}}) {
        SCOPED_TRACE(c.width);
        NTexturedElement element;
        AddSolidImage(element, NElementState::Normal, 4, 4, kRed, 30, 0);
        AddSolidImage(element, NElementState::Normal, 4, 4, kGreen, 10, 10);
        // Too large for any image: only the state's rectangle is painted.
        StateOf(element, NElementState::Normal).parameters.color = kBlue;
        StateOf(element, NElementState::Normal).parameters.gradient = 0;
        // Leaves column 0 outside the rectangle, so that one column shows which image was chosen,
        // and black shows that none was.
        StateOf(element, NElementState::Normal).parameters.rectangleBorderX = 1;
        NBitmap canvas = BlackCanvas(c.width, 10);
        NDrawerToNBitmap drawer(&canvas);
        NPaintTexturedElement(drawer, element, {0, 0, c.width - 1, 9}, kDrawEnabled);
        // The rectangle, inset by a column, covers the image but for the first column.
        EXPECT_TRUE(Near(canvas.PixelAt(0, 5), c.width == 9 ? kBlack : c.expected, kStretched));
        // Blue at all three widths, because the state's rectangle is painted on top of the image.
        EXPECT_TRUE(Near(canvas.PixelAt(1, 5), kBlue));
    }
}

// The value is the largest channel; it moves by the amount and the other channels keep their ratio
// to it. For {50, 100, 0} and 16 the value goes from 100 to 116, and blue becomes 50 x 116 / 100 =
// 58. Bright colours go down and dark ones up, black turns grey, and alpha stays as it is.
TEST(TexturedElementPaint, GradientShadeMovesTheValueTowardTheMiddle) {
    struct Case {
        NColor color;
        int32_t amount;
        NColor expected;
    };
    // In the last case 120 + 200 = 320 wraps to 320 - 256 = 64 instead of stopping at 255.
    const Case cases[] = {
        {{0, 0, 200, 255}, 16, {0, 0, 184, 255}},
        {{0, 0, 0, 90}, 16, {16, 16, 16, 90}},
        {{50, 100, 0, 255}, 16, {58, 116, 0, 255}},
        // Only the amount's low byte counts, and the new value keeps to a byte.
        {{0, 0, 200, 255}, 0x110, {0, 0, 184, 255}},
        {{0, 0, 120, 255}, 200, {0, 0, 64, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.color));
        EXPECT_TRUE(Near(NTexturedGradientShade(c.color, c.amount), c.expected));
    }
}

// With 21 rows the middle is row 10. The fill starts at red 200, reaches the shade 200 - 16 = 184
// there and is back at 200 in row 20.
TEST(TexturedElementPaint, SquareFillRunsToTheShadeAndBack) {
    NTexturedElement element;
    NTexturedStateImages& normal = AddColorState(element, NElementState::Normal, {0, 0, 200, 255});
    normal.parameters.gradient = 16;
    NBitmap canvas = BlackCanvas(6, 21);
    NDrawerToNBitmap drawer(&canvas);
    NPaintTexturedElement(drawer, element, {0, 0, 5, 20}, kDrawEnabled);
    EXPECT_TRUE(Near(canvas.PixelAt(3, 0), {0, 0, 200, 255}, kBlended));
    EXPECT_TRUE(Near(canvas.PixelAt(3, 20), {0, 0, 200, 255}, kBlended));
    EXPECT_TRUE(Near(canvas.PixelAt(3, 10), {0, 0, 184, 255}, kBlended));
    // Walks down to the middle only, where red may stay level or fall from one row to the next but
    // never rise. Starting at 1 keeps y - 1 on the canvas.
    for (int32_t y = 1; y <= 10; ++y)
        EXPECT_LE(canvas.PixelAt(3, y).red, canvas.PixelAt(3, y - 1).red) << y;
}

TEST(TexturedElementPaint, ImageAndColourAlphasFollowTheElementAlpha) {
    NTexturedElement element;
    AddSolidImage(element, NElementState::Normal, 10, 10, kWhite);
    StateOf(element, NElementState::Normal).parameters.alpha = 127;
    // The alphas are indexed by state; entry 0 belongs to Normal.
    element.alphas[0] = 128;
    NBitmap canvas = BlackCanvas(10, 10);
    NDrawerToNBitmap drawer(&canvas);
    NPaintTexturedElement(drawer, element, {0, 0, 9, 9}, kDrawEnabled);
    // ((127 + 1) x 128) / 256 = 64 of white over black.
    EXPECT_TRUE(Near(canvas.PixelAt(5, 5), {64, 64, 64, 255}, 1));

    // The same element alpha applied to a colour fill, whose own alpha of 255 takes the place of
    // the image's 127.
    NTexturedElement filled;
    AddColorState(filled, NElementState::Normal, kRed);
    filled.alphas[0] = 128;
    NBitmap second = BlackCanvas(10, 10);
    NDrawerToNBitmap secondDrawer(&second);
    NPaintTexturedElement(secondDrawer, filled, {0, 0, 9, 9}, kDrawEnabled);
    // ((255 + 1) x 128) / 256 = 128.
    EXPECT_TRUE(Near(second.PixelAt(5, 5), {0, 0, 128, 255}, 1));
}

// Insets of 2 and 3 in 0 to 19 leave columns 2 to 17 and rows 3 to 16, for a square and for a
// rounded outline alike. The centre has to stay black, so only the outline may show.
TEST(TexturedElementPaint, RectangleLiesInsideItsInsets) {
    for (const int32_t cornerSize : {0, 4}) {
        SCOPED_TRACE(cornerSize);
        NTexturedElement element;
        NTexturedStateImages& normal = AddColorState(element, NElementState::Normal, NColor{}, kWhite);
        normal.parameters.rectangleBorderX = 2;
        normal.parameters.rectangleBorderY = 3;
        normal.parameters.cornerSize = cornerSize;
        NBitmap canvas = BlackCanvas(20, 20);
        NDrawerToNBitmap drawer(&canvas);
        NPaintTexturedElement(drawer, element, {0, 0, 19, 19}, kDrawEnabled);
        EXPECT_TRUE(UntouchedOutside(canvas, {2, 3, 17, 16}, kBlack));
        EXPECT_TRUE(Near(canvas.PixelAt(10, 3), kWhite));
        EXPECT_TRUE(Near(canvas.PixelAt(2, 10), kWhite));
        EXPECT_TRUE(Near(canvas.PixelAt(10, 10), kBlack));
        // A rounded outline leaves the corner pixel.
        EXPECT_EQ(Near(canvas.PixelAt(2, 3), kWhite), cornerSize == 0);
    }
}

// The same colour and gradient as in the square case, where row 10 comes out at 184. A corner size
// above 0 selects the rounded fill, which has to be 200 in the middle as well as near the top.
TEST(TexturedElementPaint, RoundedFillIgnoresTheGradient) {
    NTexturedElement element;
    NTexturedStateImages& normal = AddColorState(element, NElementState::Normal, {0, 0, 200, 255});
    normal.parameters.gradient = 16;
    normal.parameters.cornerSize = 3;
    NBitmap canvas = BlackCanvas(10, 21);
    NDrawerToNBitmap drawer(&canvas);
    NPaintTexturedElement(drawer, element, {0, 0, 9, 20}, kDrawEnabled);
    EXPECT_TRUE(Near(canvas.PixelAt(5, 10), {0, 0, 200, 255}));
    EXPECT_TRUE(Near(canvas.PixelAt(5, 1), {0, 0, 200, 255}));
}

TEST(TexturedElementPaint, OwnHeightPaintsOnlyTheTopAndKeepsTheClip) {
    NTexturedElement element;
    NTexturedStateImages& normal = AddColorState(element, NElementState::Normal, kRed);
    // A height of 5 from row 2 paints rows 2 to 6, although the rectangle goes on to row 17.
    normal.parameters.height = 5;
    NBitmap canvas = BlackCanvas(20, 20);
    NDrawerToNBitmap drawer(&canvas);
    // The clip ends at column 15, before the rectangle's 17, so painting has to narrow the
    // drawer's clip instead of replacing it, and has to put it back afterwards.
    const NRect clip{0, 0, 15, 19};
    drawer.SetClipRect(clip);
    NPaintTexturedElementAtOwnHeight(drawer, element, {2, 2, 17, 17}, kDrawEnabled);
    EXPECT_TRUE(UntouchedOutside(canvas, {2, 2, 15, 6}, kBlack));
    EXPECT_TRUE(Near(canvas.PixelAt(15, 6), kRed));
    EXPECT_EQ(drawer.GetClipRect(), clip);
}

TEST(TexturedElementPaint, FittedImageKeepsItsSizeAndTheFillStaysFlat) {
    NTexturedElement element;
    AddSolidImage(element, NElementState::Normal, 10, 10, kBlue);
    NBitmap canvas = BlackCanvas(40, 20);
    NDrawerToNBitmap drawer(&canvas);
    NPaintTexturedElementFitted(drawer, element, {0, 0, 39, 19}, kDrawEnabled, 0);
    // The image is centred unscaled: (40 - 10) / 2 = 15 and (20 - 10) / 2 = 5, hence columns 15 to
    // 24 and rows 5 to 14.
    EXPECT_TRUE(UntouchedOutside(canvas, {15, 5, 24, 14}, kBlack));
    EXPECT_TRUE(Near(canvas.PixelAt(15, 5), kBlue));

    NTexturedElement filled;
    NTexturedStateImages& normal = AddColorState(filled, NElementState::Normal, {0, 0, 200, 255});
    normal.parameters.gradient = 16;
    normal.parameters.rectangleBorderX = 3;
    NBitmap flat = BlackCanvas(10, 21);
    NDrawerToNBitmap flatDrawer(&flat);
    NPaintTexturedElementFitted(flatDrawer, filled, {0, 0, 9, 20}, kDrawEnabled, 0);
    // Neither the inset nor the gradient applies.
    EXPECT_TRUE(Near(flat.PixelAt(0, 10), {0, 0, 200, 255}));
    // With the inset of 3, column 0 above would have stayed black, and with the gradient row 10
    // would be 184.
    EXPECT_TRUE(Near(flat.PixelAt(5, 0), {0, 0, 200, 255}));
}

// The view's clip {0, 0, 9, 9} moved by (5, 7) is {5, 7, 14, 16} on the canvas. The element
// reaches past the clip on all sides, so its white outline has to stay invisible.
TEST(TexturedElementPaint, HonoursTheDrawersOriginAndClip) {
    NTexturedElement element;
    AddSolidImage(element, NElementState::Normal, 8, 8, kGreen);
    StateOf(element, NElementState::Normal).parameters.rectangleColor = kWhite;
    NBitmap canvas = BlackCanvas(40, 40);
    NDrawerToNBitmap base(&canvas);
    NDrawer view(&base, 5, 7);
    view.SetClipRect({0, 0, 9, 9});
    NPaintTexturedElement(view, element, {-10, -10, 100, 100}, kDrawEnabled);
    EXPECT_TRUE(UntouchedOutside(canvas, {5, 7, 14, 16}, kBlack));
    EXPECT_TRUE(Near(canvas.PixelAt(10, 10), kGreen, kStretched));
}

// The picture comes from the state fallen back to, the alpha from the state asked for: (255 + 1) x
// 127 / 256 = 127 of green. Red would mean that the search had gone straight to Normal.
TEST(TexturedElementPaint, UndefinedClickedStateFallsToFocusedWithTheClickedAlpha) {
    NTexturedElement element;
    AddColorState(element, NElementState::Normal, kRed);
    AddColorState(element, NElementState::Focused, kGreen);
    element.alphas[static_cast<size_t>(NElementState::Clicked)] = 127;
    NBitmap canvas = BlackCanvas(4, 4);
    NDrawerToNBitmap drawer(&canvas);
    NPaintTexturedElement(drawer, element, {0, 0, 3, 3}, kDrawEnabled | kDrawFocused | kDrawPressed);
    EXPECT_TRUE(Near(canvas.PixelAt(1, 1), {0, 127, 0, 255}, 1));
}

} // namespace
