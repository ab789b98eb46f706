/*
 * Checks drawn text pixel by pixel against bitmaps put together another way. The first test ties
 * AlignedTextOutT to the bits of a letter and to MaskBltT; the shadow tests then take
 * AlignedTextOutT as the reference for NDrawerToNBitmap, so a failure in the first should be
 * looked at before the others. The clipping test compares with the untouched background instead,
 * and the last test saves a sheet as PNG and loads it back. Fonts and canvases are built inside
 * the tests, which share constants and helpers but no drawing state.
 */
#include "TextFixtures.h"

#include "data/files/NSystemFolders.h"
#include "foundation/text/NPathText.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "graphics/NPNGFile.h"
#include "graphics/NTextLayout.h"
#include "graphics/raster/NDrawTextLayout.h"
#include "graphics/raster/NMaskBlt.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <tuple>

using namespace TextFixtures;

namespace {

// The three colour channels differ from each other, so a result with two of them swapped does not
// pass for the background.
constexpr NColor kBackground = NColorFromValue(0xFF336699);
constexpr NColor kWhite = NColorFromValue(0xFFFFFFFF);

NBitmap Canvas(int32_t width, int32_t height, NColor color = kBackground) {
    NBitmap bitmap(width, height);
    bitmap.Fill(color);
    return bitmap;
}

// Sizes are compared first because the loops run over the extent of a and would otherwise read
// past a smaller b.
bool SamePixels(const NBitmap& a, const NBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int32_t y = 0; y < a.Height(); ++y) {
        for (int32_t x = 0; x < a.Width(); ++x) {
            if (!(a.Row(y)[x] == b.Row(y)[x]))
                return false;
        }
    }
    return true;
}

// Adds each comparison as 0 or 1. A pixel painted in exactly the background colour counts as
// unchanged, so the ink has to differ from it.
int32_t ChangedPixels(const NBitmap& bitmap, NColor background) {
    int32_t changed = 0;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            changed += !(bitmap.Row(y)[x] == background);
    }
    return changed;
}

} // namespace

TEST(DrawText, GlyphMasksLandAtTheirLayoutPlaces) {
    NFont font;
    LoadCellFont(font);
    NBitmap bitmap = Canvas(20, 20);
    constexpr NColor kInk = NColorFromValue(0xFF102030);
    // With the rectangle starting at (3, 4) and no alignment flags, the 5 x 7 letter covers x 3 to
    // 7 and y 4 to 10.
    NRaster::AlignedTextOutT<NColorOp::Copy>(bitmap, 3, 4, 19, 19, "A", font, 0, kInk);
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            int32_t column = x - 3;
            int32_t row = y - 4;
            // The leftmost column sits in bit 7 of a row byte, so column 4 reads bit 3. The range
            // checks must come first: they keep kLetterA from being indexed outside its rows and
            // the shift count from going negative.
            bool inked =
                column >= 0 && column < 5 && row >= 0 && row < 7 && (kLetterA[row] >> (7 - column) & 1);
            EXPECT_EQ(bitmap.Row(y)[x], inked ? kInk : kBackground) << x << ", " << y;
        }
    }

    // Every operation draws each glyph through the mask routine of that operation, at the glyph's place.
    const NAlphaMask& mask = *font.GetGlyph(u'A').mask;
    constexpr NColor kTranslucent = NColorFromValue(0x9C4080C0);
    for (int value = 1; value <= 16; ++value) {
        // Turns the runtime value into the compile-time constant o.value, which both template
        // routines need as their argument.
        NWithColorOp(static_cast<NColorOp>(value), [&](auto o) {
            NBitmap drawn = Canvas(24, 12);
            NRaster::AlignedTextOutT<o.value>(drawn, 3, 4, 23, 11, "A A", font, 0, kTranslucent);
            NBitmap expected = Canvas(24, 12);
            // Edges are inclusive, so 3 to 7 is five columns. The second A starts at 15, which is
            // 3 plus two advances of 6, one for the first A and one for the space; the space
            // leaves no pixels.
            NRaster::MaskBltT<o.value>(expected, 3, 4, 7, 10, mask, 0, 0, kTranslucent);
            NRaster::MaskBltT<o.value>(expected, 15, 4, 19, 10, mask, 0, 0, kTranslucent);
            EXPECT_TRUE(SamePixels(drawn, expected)) << value;
        });
    }
}

TEST(DrawText, LargerFontsGetTheInvertedColourAsShadowOnePixelDownAndRight) {
    NFont font;
    LoadEmbeddedFont(font, 12);
    // Whether a shadow is cast depends on the line height: more than 10 here, at most 10 for the
    // small font of the next test.
    ASSERT_GT(font.GetLineHeight(), 10);
    constexpr NColor kText = NColorFromValue(0xFF204060);
    for (int value = 1; value <= 16; ++value) {
        auto op = static_cast<NColorOp>(value);
        NBitmap drawn = Canvas(120, 40);
        NDrawerToNBitmap drawer(&drawn);
        drawer.SetTextShadowStrength(128);
        drawer.AlignedTextOut(&font, 2, 3, 117, 37, "Shadow Wg", NTextAlign::kCenter, kText, op);

        // The shadow is drawn first so that the text lies on top where they overlap. All four
        // edges move by one, which shifts the centred layout as a whole. Its colour inverts each
        // channel of the text, 20 to DF, 40 to BF and 60 to 9F, and its alpha 0x80 is the strength
        // 128 applied to opaque text.
        NBitmap expected = Canvas(120, 40);
        NBitmap unshadowed = Canvas(120, 40);
        NWithColorOp(op, [&](auto o) {
            NRaster::AlignedTextOutT<o.value>(expected, 3, 4, 118, 38, "Shadow Wg", font, NTextAlign::kCenter,
                                              NColorFromValue(0x80DFBF9F));
            NRaster::AlignedTextOutT<o.value>(expected, 2, 3, 117, 37, "Shadow Wg", font, NTextAlign::kCenter,
                                              kText);
            NRaster::AlignedTextOutT<o.value>(unshadowed, 2, 3, 117, 37, "Shadow Wg", font,
                                              NTextAlign::kCenter, kText);
        });
        EXPECT_TRUE(SamePixels(drawn, expected)) << static_cast<int>(op);
        // Without this check an operation whose shadow had no visible effect would still pass the
        // comparison above.
        EXPECT_FALSE(SamePixels(drawn, unshadowed));
    }
}

TEST(DrawText, NoShadowForSmallFontsTransparentTextOrNoStrengthAndNothingForOpNone) {
    NFont small;
    LoadEmbeddedFont(small, 8);
    ASSERT_LE(small.GetLineHeight(), 10);
    NFont large;
    LoadEmbeddedFont(large, 12);

    // Goes through the drawer, which decides about the shadow and picks the operation at run time.
    auto draw = [](NFont* font, uint8_t strength, NColor color, NColorOp op) {
        NBitmap bitmap = Canvas(80, 30);
        NDrawerToNBitmap drawer(&bitmap);
        drawer.SetTextShadowStrength(strength);
        drawer.AlignedTextOut(font, 0, 0, 79, 29, "Text", 0, color, op);
        return bitmap;
    };
    // The reference bypasses the drawer, so it cannot contain a shadow.
    auto plain = [](NFont& font, NColor color) {
        NBitmap bitmap = Canvas(80, 30);
        NRaster::AlignedTextOutT<NColorOp::Alphablend>(bitmap, 0, 0, 79, 29, "Text", font, 0, color);
        return bitmap;
    };
    // Each call leaves one reason for having no shadow: the small font is drawn at full strength,
    // the large one at strength 0.
    EXPECT_TRUE(SamePixels(draw(&small, 255, kWhite, NColorOp::Alphablend), plain(small, kWhite)));
    EXPECT_TRUE(SamePixels(draw(&large, 0, kWhite, NColorOp::Alphablend), plain(large, kWhite)));

    // A shadow takes its alpha from the text's, so text of alpha 0 casts none either.
    EXPECT_EQ(
        ChangedPixels(draw(&large, 255, NColorFromValue(0x00FFFFFF), NColorOp::Alphablend), kBackground), 0);

    // None, a value past the last operation (16) and a null font must leave the canvas alone, text
    // as well as shadow.
    EXPECT_EQ(ChangedPixels(draw(&large, 255, kWhite, NColorOp::None), kBackground), 0);
    EXPECT_EQ(ChangedPixels(draw(&large, 255, kWhite, static_cast<NColorOp>(17)), kBackground), 0);
    EXPECT_EQ(ChangedPixels(draw(nullptr, 255, kWhite, NColorOp::Alphablend), kBackground), 0);
}

TEST(DrawText, NothingIsWrittenOutsideTheClipRectangleWhereverTheTextGoes) {
    NFont font;
    LoadEmbeddedFont(font, 20, true, true);
    NBitmap bitmap = Canvas(64, 64);
    // The clip edges are inclusive, leaving 48 x 48 writable pixels.
    bitmap.SetClipRect(NRect{8, 8, 55, 55});
    NDrawerToNBitmap drawer(&bitmap);
    drawer.SetTextShadowStrength(200);
    // Besides rectangles that cross or miss the clip, these cover the ends of the int32_t range,
    // where right - left + 1 no longer fits in 32 bits, and one whose right and bottom lie before
    // its left and top.
    const std::tuple<int32_t, int32_t, int32_t, int32_t> rectangles[] = {
        {-30, -30, 90, 90},
        {50, 50, 200, 200},
        {-200, 10, 20, 30},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, 0, INT32_MIN + 100, 63},
        {40, 40, 10, 10}};
    for (auto [left, top, right, bottom] : rectangles) {
        // Runs through the 32 combinations of the low five flag bits. The canvas is not reset
        // between the 7 x 32 = 224 calls, so the single scan below looks at their combined result.
        for (uint32_t flags = 0; flags < 32; ++flags)
            drawer.AlignedTextOut(&font, left, top, right, bottom, "Wrap me\tround\nthe edges WWWWWWWWWW",
                                  flags, kWhite, NColorOp::AddAndOverflow);
    }
    int32_t inside = 0;
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            bool clipped = x >= 8 && x <= 55 && y >= 8 && y <= 55;
            if (!clipped) {
                EXPECT_EQ(bitmap.Row(y)[x], kBackground) << x << ", " << y;
            }
            inside += clipped && !(bitmap.Row(y)[x] == kBackground);
        }
    }
    // Guards against passing merely because nothing was drawn at all.
    EXPECT_GT(inside, 0);
}

// Writes a sheet of every text style and alignment, to look at: to the file that NTESSELLA_TEXT_SHEET names
// (`ninja text-sheet` sets it to text-sheet.png in the build folder), else into the temporary folder.
TEST(DrawText, SheetOfTextStyles) {
    NBitmap sheet = Canvas(480, 360, NColorFromValue(0xFFF4F1EA));
    NDrawerToNBitmap drawer(&sheet);
    constexpr NColor kInk = NColorFromValue(0xFF202020);
    struct Style {
        const char* label;
        bool bold;
        bool italic;
    };
    const Style styles[] = {{"Regular", false, false},
                            {"Bold (face)", true, false},
                            {"Italic (synthetic)", false, true},
                            {"Bold italic (face + synthetic)", true, true}};
    // Top of the next row. Four styles of 22 take it from 6 to 94, the paragraphs to 202 and the
    // title band to 268; the last line then ends at 268 + 40 = 308, inside the 360 rows. A new row
    // has to keep within that height.
    int32_t y = 6;
    for (const Style& style : styles) {
        NFont font;
        LoadEmbeddedFont(font, 16, style.bold, style.italic);
        drawer.AlignedTextOut(&font, 8, y, 471, y + 19, style.label, 0, kInk, NColorOp::Alphablend);
        // Shares the rectangle of the label, which starts at the left while this sample ends at
        // the right edge.
        drawer.AlignedTextOut(&font, 8, y, 471, y + 19, NString(u"\u00c4rger \u20ac 0123"),
                              NTextAlign::kRight, kInk, NColorOp::Alphablend);
        y += 22;
    }
    NFont body;
    LoadEmbeddedFont(body, 12);
    const char* paragraph =
        "Justified text: every wrapped line reaches the right edge, extra pixels go after each "
        "character and the rest to the spaces.\nThe last line of a paragraph stays left.";
    // Fills the same inclusive rectangle that the text gets, 224 x 100 pixels, so the edges used
    // for justifying and centring can be seen.
    drawer.FillRectangle(8, y, 231, y + 99, NColorFromValue(0xFFE0DDD5), NColorOp::Copy);
    drawer.AlignedTextOut(&body, 8, y, 231, y + 99, paragraph, NTextAlign::kJustify, kInk,
                          NColorOp::Alphablend);
    drawer.FillRectangle(248, y, 471, y + 99, NColorFromValue(0xFFE0DDD5), NColorOp::Copy);
    drawer.AlignedTextOut(&body, 248, y, 471, y + 99,
                          "Centred both ways,\nwrapped at spaces when too long to fit",
                          NTextAlign::kCenter | NTextAlign::kVerticalCenter, kInk, NColorOp::Alphablend);
    y += 108;
    drawer.FillRectangle(0, y, 479, y + 59, NColorFromValue(0xFF2A3F5A), NColorOp::Copy);
    drawer.SetTextShadowStrength(160);
    NFont title;
    LoadEmbeddedFont(title, 28, true, false);
    drawer.AlignedTextOut(&title, 0, y, 479, y + 59, "Shadowed title",
                          NTextAlign::kCenter | NTextAlign::kVerticalCenter, kWhite, NColorOp::Alphablend);
    // The strength stays set on the drawer, so the lines below would get shadows too if it were
    // not put back to 0.
    drawer.SetTextShadowStrength(0);
    y += 66;
    NFont cell;
    LoadCellFont(cell);
    drawer.AlignedTextOut(&cell, 8, y, 471, y + 9, "1-BIT BITMAP FONT: ALL 5 X 7 BLOCKS BUT A", 0, kInk,
                          NColorOp::Alphablend);
    drawer.AlignedTextOut(
        &body, 8, y + 14, 471, y + 40, "Bottom-aligned, one line, no wrap: " + NString(paragraph),
        NTextAlign::kBottom | NTextAlign::kSingleLine, NColorFromValue(0xFF8A1F1F), NColorOp::Alphablend);

    EXPECT_GT(ChangedPixels(sheet, NColorFromValue(0xFFF4F1EA)), 20000);
    const char* wanted = std::getenv("NTESSELLA_TEXT_SHEET");
    // An empty variable counts as unset. The null test has to come before the dereference, since
    // getenv returns null for a missing name.
    NString path = wanted != nullptr && *wanted != 0
                       ? NString::FromNarrow(wanted)
                       : NJoinPath(NGetSystemPath(NSystemFolder::Temporary), "text-sheet.png");
    NSavePNGFile(sheet, path);
    // Reading the file back shows that it was really written and that the PNG keeps the pixels
    // exactly.
    NBitmap read;
    NLoadPNGFile(read, path);
    EXPECT_TRUE(SamePixels(read, sheet));
}
