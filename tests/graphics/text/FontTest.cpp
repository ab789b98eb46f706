/*
 * Checks how fonts are found, loaded, sized, rendered and measured. The SystemFonts tests look up
 * descriptors by name and style; the Font tests load such faces and examine metrics, glyph masks,
 * the glyph cache and text fitting. Expected values come from the bitmap cell font, whose pixels
 * and metrics are known constants, from FreeType called directly, or from a second font set up
 * differently. Failures are compared as strings made by MessageOf, so both the wording and the
 * code of an exception are fixed here.
 */
#include "TextFixtures.h"

#include "foundation/NException.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NFont.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <functional>
#include <string>
#include <utility>

using namespace TextFixtures;

namespace {

// The local bytes object keeps the buffer alive while std::string copies it. The length is passed
// explicitly, so no terminator is needed.
std::string Utf8(const NString& text) {
    NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

// Joins message and code into one string, such as "... (256)". An action that does not throw
// yields "no exception", which then fails the comparison with a readable text. Exceptions of other
// types pass through to the test framework.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const NException& exception) {
        return Utf8(exception.Message()) + " (" + std::to_string(exception.Code()) + ")";
    }
    return "no exception";
}

} // namespace

TEST(SystemFonts, EmbeddedFamilyIsFoundByNameInAnyCaseWithBothWeights) {
    // The arguments after the name ask for bold, for italic, and whether a face of another style
    // is acceptable.
    const NFontDescriptor& regular = NFindSystemFont("dejavu SANS", false, false, false);
    EXPECT_EQ(Utf8(regular.GetFaceName()), "DejaVu Sans") << "the style name Book is the plain weight";
    EXPECT_EQ(regular.GetStyle(), 0);
    // The embedded face carries its data in the descriptor; a face found as a file has this empty
    // and names the file instead.
    EXPECT_FALSE(regular.GetBuiltInData().empty());
    const NFontDescriptor& bold = NFindSystemFont("DejaVu Sans", true, false, false);
    EXPECT_TRUE(bold.IsBold());
    EXPECT_FALSE(bold.IsItalic());
}

TEST(SystemFonts, MissingNamesAndStylesFailUnlessAnyStyleWillDo) {
    // Accepting other styles does not help when the name itself is unknown. The second message,
    // about styles, appears when the name exists but the exact style does not.
    EXPECT_EQ(MessageOf([] { NFindSystemFont("No Such Face", false, false, true); }),
              "Font No Such Face was not found in the system. (0)");
    EXPECT_EQ(MessageOf([] { NFindSystemFont("DejaVu Sans", true, true, false); }),
              "Font DejaVu Sans was not found in the system with correct styles. (0)");
    // Bold italic gets the bold face, so just the slant remains to be synthesised. Italic alone
    // gets the regular face, because the bold one would add a weight nobody asked for.
    EXPECT_EQ(NFindSystemFont("DejaVu Sans", true, true, true).GetStyle(), NFontDescriptor::kBold)
        << "the face that leaves the least to synthesise";
    EXPECT_EQ(NFindSystemFont("DejaVu Sans", false, true, true).GetStyle(), 0);
}

TEST(SystemFonts, ScanFindsFacesUnderNonAsciiPathsAndNamesFacesWithoutFamilyAfterTheirFile) {
    const NFontDescriptor& cell = NFindSystemFont("cell test", false, false, false);
    EXPECT_EQ(Utf8(cell.GetFile()), Utf8(NonAsciiFontPath()));
    EXPECT_TRUE(cell.GetBuiltInData().empty());

    // The face is listed under its file name without the extension.
    const NFontDescriptor& nameless = NFindSystemFont("Nameless Cell", false, false, false);
    EXPECT_TRUE(Utf8(nameless.GetFile()).ends_with("/Nameless Cell.bdf"));

    const NFontDescriptor& condensed = NFindSystemFont("Cell Test Bold Condensed", true, false, false);
    EXPECT_TRUE(condensed.IsBold()) << "a style name beyond the weight stays in the face name";

    // The name is that of notes.ttf, which has a font extension but no font contents.
    EXPECT_EQ(MessageOf([] { NFindSystemFont("notes", false, false, true); }),
              "Font notes was not found in the system. (0)")
        << "files that are no fonts are skipped";
}

TEST(Font, OneBitGlyphsBecomeFullCoverageMasksWithSpans) {
    NFont font;
    font.LoadFromDescriptor(NFindSystemFont("Cell Test", false, false, false));
    // Negative sizes are pixels, positive ones points. A bitmap font accepts just the size it was
    // made in.
    font.SetSize(-kCellLineHeight, -kCellLineHeight);
    EXPECT_EQ(font.GetAscent(), kCellAscent);
    EXPECT_EQ(font.GetLineHeight(), kCellLineHeight);

    const NFontGlyph& a = font.GetGlyph(u'A');
    ASSERT_TRUE(a.mask);
    ASSERT_EQ(a.mask->Width(), 5);
    ASSERT_EQ(a.mask->Height(), 7);
    EXPECT_EQ(a.advanceX, kCellAdvance);
    EXPECT_EQ(a.top, 0);
    // first and last are both part of a span, so 1 to 3 counts three pixels. The total must equal
    // the number of set bits, which fails if a span is lost or runs too far.
    int spanPixels = 0;
    for (const NAlphaMaskSpan& span : a.mask->Spans())
        spanPixels += span.last - span.first + 1;
    int setPixels = 0;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Bit 7 is the left column, so x = 4 reads bit 3.
            bool set = (kLetterA[y] >> (7 - x) & 1) != 0;
            setPixels += set;
            EXPECT_EQ(a.mask->Value(x, y), set ? 255 : 0) << x << ", " << y;
        }
    }
    EXPECT_EQ(spanPixels, setPixels);
}

TEST(Font, GrayGlyphMasksHoldFreeTypesCoverageInSectorsThatAreUniformWhereTheyCan) {
    NFont font;
    LoadEmbeddedFont(font, 60);
    const NFontGlyph& glyph = font.GetGlyph(u'@');
    ASSERT_TRUE(glyph.mask);

    // The same glyph rendered straight through FreeType.
    FT_Library library;
    // FreeType reads a memory face from the caller's buffer without copying it, so data must stay
    // valid until FT_Done_Face.
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    std::span<const uint8_t> data =
        NFindSystemFont(kNEmbeddedFontFamily, false, false, false).GetBuiltInData();
    FT_Face face;
    ASSERT_EQ(FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 60, 60), 0);
    // The size and the hinting flags have to match what NFont uses. Other hinting moves the
    // outlines and changes coverages, and the comparison below allows no tolerance.
    ASSERT_EQ(FT_Load_Char(face, '@', FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT), 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    ASSERT_EQ(glyph.mask->Width(), static_cast<int32_t>(bitmap.width));
    ASSERT_EQ(glyph.mask->Height(), static_cast<int32_t>(bitmap.rows));
    EXPECT_EQ(glyph.left, face->glyph->bitmap_left);
    // FreeType measures bitmap_top upwards from the baseline, while top counts down from the top
    // of the line: an ascent of 56 and a bitmap_top of 44 give 12.
    EXPECT_EQ(glyph.top, font.GetAscent() - face->glyph->bitmap_top);
    // Counted rather than expected pixel by pixel, so a wrong rendering gives one failure instead
    // of thousands. Rows are pitch bytes apart, which may be more than the width.
    int mismatches = 0;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        for (unsigned x = 0; x < bitmap.width; ++x)
            mismatches += glyph.mask->Value(x, y) != bitmap.buffer[y * bitmap.pitch + x];
    }
    EXPECT_EQ(mismatches, 0);
    // The face goes before the library that owns it; bitmap points into the face and must not be
    // used after this.
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // A sector without a table has one value throughout. The two bounds together demand that the
    // glyph has sectors of both kinds.
    int tables = 0;
    for (const NAlphaMask::Sector& sector : glyph.mask->Sectors())
        tables += sector.values != nullptr;
    EXPECT_GT(tables, 0);
    EXPECT_LT(tables, static_cast<int>(glyph.mask->Sectors().size()))
        << "the uniform corner sectors keep no table";
}

TEST(Font, GlyphCacheRendersEachCharacterOnceAndKeepsBucketNeighboursApart) {
    NFont font;
    LoadEmbeddedFont(font, 16);
    const NFontGlyph& a = font.GetGlyph(65);
    const NFontGlyph& other = font.GetGlyph(129);
    EXPECT_NE(&a, &other) << "65 and 129 share a bucket";
    // Comparing addresses shows that the cached object itself comes back, not an equal copy, and
    // that adding the second glyph did not move the first. The count stays at 2 after four calls.
    EXPECT_EQ(&font.GetGlyph(65), &a);
    EXPECT_EQ(&font.GetGlyph(129), &other);
    EXPECT_EQ(font.GetGlyphCount(), 2);

    const NFontGlyph& space = font.GetGlyph(u' ');
    EXPECT_GT(space.advanceX, 0);
    EXPECT_FALSE(space.mask);
    const NFontGlyph& tab = font.GetGlyph(u'\t');
    EXPECT_EQ(tab.advanceX, space.advanceX) << "a tab looks like a space, not like a missing glyph";
    EXPECT_FALSE(tab.mask);

    // Glyphs belong to one size, so a new size empties the cache. References taken before must not
    // be used from here on.
    font.SetSize(-20, -20);
    EXPECT_EQ(font.GetGlyphCount(), 0);
}

TEST(Font, SyntheticStylesStretchAndShearOnlyWhatTheFaceLacks) {
    NFont plain;
    LoadEmbeddedFont(plain, 40);
    const NFontGlyph& upright = plain.GetGlyph(u'I');

    NFont bold;
    LoadEmbeddedFont(bold, 40, true, false);
    EXPECT_TRUE(bold.IsBold());
    NFont stretched;
    // Loads the regular face on purpose and asks for bold separately, so the weight has to be
    // synthesised; the reported style is bold all the same.
    stretched.LoadFromDescriptor(NFindSystemFont(kNEmbeddedFontFamily, false, false, false));
    stretched.SetSyntheticStyle(true, false);
    stretched.SetSize(-40, -40);
    EXPECT_EQ(stretched.GetStyle(), NFontDescriptor::kBold);
    // Multiplying before dividing matters in whole numbers: an advance of 35 gives 175 / 4 = 43,
    // whereas 35 / 4 * 5 would give 40.
    EXPECT_EQ(stretched.GetGlyph(u'M').advanceX, plain.GetGlyph(u'M').advanceX * 5 / 4)
        << "synthetic bold is 125 % wide";

    // The bold face gets no stretch: asking for bold and italic adds only the shear.
    NFont boldItalic;
    LoadEmbeddedFont(boldItalic, 40, true, true);
    EXPECT_EQ(boldItalic.GetStyle(), NFontDescriptor::kBold | NFontDescriptor::kItalic);
    EXPECT_EQ(boldItalic.GetGlyph(u'M').advanceX, bold.GetGlyph(u'M').advanceX);

    NFont italic;
    LoadEmbeddedFont(italic, 40, false, true);
    const NFontGlyph& slanted = italic.GetGlyph(u'I');
    ASSERT_TRUE(slanted.mask && upright.mask);
    // The shear widens a glyph by a quarter of its height, so 28 rows add 7 columns; the bound of
    // 5 leaves room for rounding.
    EXPECT_GT(slanted.mask->Width(), upright.mask->Width() + 5) << "a quarter of the height wider";
    // Finds the leftmost pixel of a row with more than about half coverage, which skips faint edge
    // pixels. Returns -1 for a row without one.
    auto firstCovered = [](const NAlphaMask& mask, int y) {
        for (int x = 0; x < mask.Width(); ++x) {
            if (mask.Value(x, y) > 128)
                return x;
        }
        return -1;
    };
    EXPECT_GT(firstCovered(*slanted.mask, 0), firstCovered(*slanted.mask, slanted.mask->Height() - 1) + 4)
        << "the top leans to the right";

    // A later call adds to what is synthesised; asking again, or for nothing, only clears the cache.
    italic.SetSyntheticStyle(true, false);
    // The advance is exactly that of a stretched upright M, so the slant adds nothing to it.
    EXPECT_EQ(italic.GetGlyph(u'M').advanceX, plain.GetGlyph(u'M').advanceX * 5 / 4);
    // Makes sure the cache holds something before the call that must empty it.
    italic.GetGlyph(u'x');
    italic.SetSyntheticStyle(false, false);
    EXPECT_EQ(italic.GetGlyphCount(), 0);
}

TEST(Font, RefusedSizesKeepTheMetrics) {
    NFont font;
    LoadEmbeddedFont(font, 16);
    int32_t lineHeight = font.GetLineHeight();
    // Pairs of height and width. One bad value is enough: in the last pair the height of 12 would
    // be fine by itself.
    const std::pair<double, double> refused[] = {
        {5000.0, 0.0}, {0.0, -5000.0}, {std::nan(""), 0.0}, {12.0, 1e300}};
    for (auto [height, width] : refused) {
        EXPECT_EQ(MessageOf([&] { font.SetSize(height, width); }),
                  "Unable to accept required font size. (0)");
        EXPECT_EQ(font.GetLineHeight(), lineHeight);
    }
    NFont cell;
    LoadCellFont(cell);
    EXPECT_EQ(MessageOf([&] { cell.SetSize(-13, -13); }), "Unable to accept required font size. (0)")
        << "a bitmap font has only its strike";
    EXPECT_EQ(cell.GetLineHeight(), kCellLineHeight);
    // A font without a face refuses a size that a loaded one accepts.
    NFont empty;
    EXPECT_EQ(MessageOf([&] { empty.SetSize(12, 0); }), "Unable to accept required font size. (0)");
}

TEST(Font, PointAndPixelSizesAgreeAtTheDefaultResolution) {
    NFont points;
    points.OpenSystemFont(kNEmbeddedFontFamily, false, false, false);
    // At the default resolution a point is one pixel, and a width of 0 follows the height, so this
    // equals -12, -12.
    points.SetSize(12, 0);
    NFont pixels;
    pixels.OpenSystemFont(kNEmbeddedFontFamily, false, false, false);
    pixels.SetSize(-12, -12);
    EXPECT_EQ(points.GetAscent(), pixels.GetAscent());
    EXPECT_EQ(points.GetLineHeight(), pixels.GetLineHeight());
    EXPECT_EQ(points.GetGlyph(u'W').advanceX, pixels.GetGlyph(u'W').advanceX);
    EXPECT_GE(points.GetLineHeight(), points.GetAscent() + points.GetDescent());
    // The height is reported as it was passed in, not as converted to pixels.
    EXPECT_EQ(points.GetRequestedHeight(), 12.0);
}

TEST(Font, DataThatIsNoFontFailsAndLeavesTheFontWithoutFace) {
    NFont font;
    LoadEmbeddedFont(font, 12);
    const char text[] = "plain text, not a font";
    // The failed load also drops the face loaded before, so the old font does not stay in use.
    EXPECT_EQ(MessageOf([&] { font.LoadFromMemory(text, sizeof text); }),
              "Invalid file contents. Unknown font file format. (256)");
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_EQ(font.GetGlyph(u'a').advanceX, 0) << "no face, empty glyphs";

    NFontDescriptor notes;
    // Names the file directly, so the load meets a file that the lookup by name leaves out.
    notes.SetFile(FontsFolder() + "/notes.ttf");
    EXPECT_EQ(MessageOf([&] { font.LoadFromDescriptor(notes); }),
              "Invalid file contents. Unknown font file format. (256)");
    EXPECT_EQ(MessageOf([&] { font.LoadFromMemory(nullptr, 0); }),
              "Invalid file contents. Unknown font file format. (256)");

    // The font has no face by now, so both calls check that unloading an empty font does nothing.
    font.Unload();
    font.Unload();
    EXPECT_FALSE(font.IsLoaded());
}

TEST(Font, MeasuringFollowsAdvancesAndBreaksAtSpaces) {
    NFont font;
    LoadCellFont(font);
    font.SetCharacterSpacing(1);
    // The spacing is added after every character, the last one included, so n characters measure n
    // steps.
    constexpr int32_t kStep = kCellAdvance + 1;
    EXPECT_EQ(font.GetTextWidth("ab\x01"), 3 * kStep) << "control characters included";
    EXPECT_EQ(font.GetTextWidth(""), 0);

    struct Case {
        const char* text;
        int32_t width;
        bool wrapped;
        int32_t count;
        int32_t used;
    };
    // count is the number of characters taken, used the width of those that remain on the line. In
    // the first case four characters fit, but the cut would fall inside "cd", so the walk goes
    // back to the space: 3 characters are taken and 2 steps used, as the space does not count
    // towards the width.
    const Case cases[] = {
        {"ab cd", 4 * kStep, true, 3, 2 * kStep},  // breaks after the space, which is consumed
        {"ab cd", 4 * kStep, false, 4, 4 * kStep}, // cut before the first character that does not fit
        {"ab cd", 5 * kStep, true, 5, 5 * kStep},  // fits whole
        {"abcdef", 2 * kStep, true, 2, 2 * kStep}, // no break opportunity: cut inside the word
        {"\nab", 100, false, 0, 0},                // a line feed ends the walk at once
        {"ab\ncd", 100, true, 3, 2 * kStep},       // ... and is consumed with its line
        {"a\x02"
         "b",
         2 * kStep, false, 3, 2 * kStep}, // control characters take no room
        {"", 10, true, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that leaves used unset fails even where 0
        // is right.
        int32_t used = -1;
        int32_t count =
            c.wrapped ? font.FitTextWrapped(c.text, c.width, used) : font.FitText(c.text, c.width, used);
        EXPECT_EQ(count, c.count) << c.text << (c.wrapped ? " wrapped" : "");
        EXPECT_EQ(used, c.used) << c.text << (c.wrapped ? " wrapped" : "");
    }
}
