/*
 * Checks NTextLayout against glyph positions worked out by hand from the cell font's fixed advance
 * of 6 and line height of 8. Each test builds an NTextCursor over a text and a font, hands it to a
 * layout with a rectangle and alignment flags, then walks the glyphs or reads the measures. Exact
 * tables cover wrapping, alignment and measuring, a sweep over widths covers justification, and
 * extreme rectangles only have to stay within a glyph bound.
 */
#include "TextFixtures.h"

#include "graphics/NTextLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <tuple>
#include <utility>
#include <vector>

using namespace TextFixtures;

namespace {

using Positions = std::vector<std::pair<int32_t, int32_t>>;

// Every case lays its text out in a rectangle whose top-left corner is (10, 20), in the cell font: glyphs
// 6 pixels apart, lines 8 pixels apart, the space drawn as nothing.
constexpr int32_t kLeft = 10;
constexpr int32_t kTop = 20;

// Width and height count pixels, while the layout takes inclusive edges; Layout converts them. The
// glyphs are the expected top-left positions in drawing order, without entries for spaces, tabs or
// control characters.
struct LayoutCase {
    const char* what;
    const char* text;
    int32_t width;
    int32_t height;
    uint32_t flags;
    Positions glyphs;
};

// Returns the position of each glyph the layout reports. A height of 0 turns into a bottom edge of
// 19, one above the top at 20. The layout is walked twice because a walk must not use up the
// cursor or alter the stored lines.
Positions Layout(NFont& font, const LayoutCase& c) {
    NTextCursor cursor(c.text, font);
    NTextLayout layout(kLeft, kTop, kLeft + c.width - 1, kTop + c.height - 1, cursor, c.flags);
    Positions drawn;
    layout.ForEachGlyph([&](const NFontGlyph&, int32_t x, int32_t y) { drawn.emplace_back(x, y); });
    Positions again;
    layout.ForEachGlyph([&](const NFontGlyph&, int32_t x, int32_t y) { again.emplace_back(x, y); });
    EXPECT_EQ(again, drawn) << "a second walk of the same layout";
    return drawn;
}

} // namespace

TEST(TextLayout, PlacesEveryGlyphByWrappingAndAlignment) {
    using namespace NTextAlign;
    // Centring "ab" in 17 pixels leaves 5 free, and half of that rounds up to 3, so it starts at
    // 13; vertically 13 free pixels round down to 6, giving 26. In the justified case "ab cd"
    // takes 30 of 41 pixels, and the 11 left over go partly between letters: 2 after "a", 7
    // between the words and 2 after "c". The line "ef" ends at a line feed and the last line ends
    // the text, so neither is widened.
    const LayoutCase cases[] = {
        {"a break at a space consumes it", "ab cd", 23, 100, 0, {{10, 20}, {16, 20}, {10, 28}, {16, 28}}},
        {"centring rounds the free room up", "ab", 17, 100, kCenter, {{13, 20}, {19, 20}}},
        {"right alignment", "ab", 17, 100, kRight, {{15, 20}, {21, 20}}},
        {"justification widens wrapped lines only",
         "ab cd ef\ngh ij",
         41,
         100,
         kJustify,
         {{10, 20},
          {18, 20},
          {37, 20},
          {45, 20},
          {10, 28},
          {16, 28},
          {10, 36},
          {16, 36},
          {28, 36},
          {34, 36}}},
        {"justifying a single word leaves it left", "abc", 41, 100, kJustify, {{10, 20}, {16, 20}, {22, 20}}},
        {"two line feeds leave an empty line",
         "ab\n\ncd",
         100,
         100,
         0,
         {{10, 20}, {16, 20}, {10, 36}, {16, 36}}},
        {"bottom", "ab", 17, 20, kBottom, {{10, 32}, {16, 32}}},
        {"vertical centre", "ab", 17, 21, kVerticalCenter, {{10, 26}, {16, 26}}},
        {"a block taller than the rectangle starts at its top",
         "ab cd",
         12,
         10,
         kVerticalCenter,
         {{10, 20}, {16, 20}, {10, 28}, {16, 28}}},
        {"control characters take no room",
         "a\x01"
         "b",
         100,
         100,
         0,
         {{10, 20}, {16, 20}}},
        {"a tab advances like a space", "a\tb", 100, 100, 0, {{10, 20}, {22, 20}}},
        {"a word wider than the line breaks before what does not fit",
         "abcdefg",
         20,
         100,
         0,
         {{10, 20}, {16, 20}, {22, 20}, {10, 28}, {16, 28}, {22, 28}, {10, 36}}},
        {"one line ignores the width and stops at a line feed",
         "ab cd\nef",
         10,
         100,
         kSingleLine,
         {{10, 20}, {16, 20}, {28, 20}, {34, 20}}},
        {"a line that begins below the bottom is not drawn", "ab cd ef", 12, 8, 0, {{10, 20}, {16, 20}}},
        {"the first line is drawn even into a rectangle of no height",
         "ab cd",
         12,
         0,
         0,
         {{10, 20}, {16, 20}}},
        {"a character wider than the rectangle ends the text", "ab", 5, 100, 0, {}},
        {"nothing to lay out", "", 100, 100, kCenter | kVerticalCenter, {}},
    };
    NFont font;
    LoadCellFont(font);
    for (const LayoutCase& c : cases)
        EXPECT_EQ(Layout(font, c), c.glyphs) << c.what;
}

TEST(TextLayout, JustifiedLinesEndAtTheRightEdgeAndTheLastLineStaysLeft) {
    // Words of two and three letters: every width from 42 on holds two words a line, so each wrapped
    // line has a space to take the pixels left over. A line ends where its last glyph's advance ends.
    NFont font;
    LoadCellFont(font);
    const char* text = "ab cde fg hij kl mno pq rs tuv wx yz abc de fgh";
    for (int32_t width = 42; width <= 120; ++width) {
        NTextCursor cursor(text, font);
        NTextLayout layout(kLeft, kTop, kLeft + width - 1, kTop + 999, cursor, NTextAlign::kJustify);
        // A new entry starts whenever the top changes, which relies on glyphs arriving line by
        // line.
        std::vector<std::pair<int32_t, std::vector<int32_t>>> lines; // top and glyph lefts of each line
        layout.ForEachGlyph([&](const NFontGlyph&, int32_t x, int32_t y) {
            if (lines.empty() || lines.back().first != y)
                lines.emplace_back(y, std::vector<int32_t>());
            lines.back().second.push_back(x);
        });
        ASSERT_EQ(static_cast<int32_t>(lines.size()), layout.GetLineCount()) << width;
        // Without a second line the loop below would check nothing. The text is 47 cells or 282
        // pixels long, so even the widest rectangle of 120 wraps it.
        ASSERT_GE(lines.size(), 2u) << width;
        for (size_t line = 0; line + 1 < lines.size(); ++line)
            EXPECT_EQ(lines[line].second.back() + kCellAdvance, kLeft + width)
                << "width " << width << ", line " << line;
        for (int32_t x : lines.back().second)
            EXPECT_EQ((x - kLeft) % kCellAdvance, 0) << "the last line is not widened; width " << width;
    }
}

TEST(TextLayout, MeasuresLinesHeightAndWidestLine) {
    NFont font;
    LoadCellFont(font);
    struct Case {
        const char* text;
        int32_t width;
        uint32_t flags;
        int32_t lines;
        int32_t widest;
    };
    // The space consumed by a break does not count: "ab cd" wrapped at 23 is 12 wide, not 18. A
    // single line stops at the line feed and may exceed its rectangle, so a width of 1 still
    // measures 36.
    const Case cases[] = {
        {"ab cd", 23, 0, 2, 12},
        {"abc de\nf", 100, 0, 2, 36},
        {"abc de\nf", 1, NTextAlign::kSingleLine, 1, 36},
        {"ab", 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        NTextCursor cursor(c.text, font);
        NTextLayout layout(0, 0, c.width - 1, 99, cursor, c.flags);
        EXPECT_EQ(layout.GetLineCount(), c.lines) << c.text;
        EXPECT_EQ(layout.GetTotalHeight(), c.lines * kCellLineHeight) << c.text;
        EXPECT_EQ(layout.GetWidestLine(), c.widest) << c.text;
    }
}

TEST(TextLayout, ExtremeRectanglesAndSpacingStayBounded) {
    NFont font;
    LoadCellFont(font);
    // Drives each advance far below zero, so that a pen position moves backwards and the width
    // test alone cannot be relied on to end a line.
    font.SetCharacterSpacing(-1000000);
    const NString text(u"ab cd\tef\ngh\u00e9");
    // The first rectangle is 2^32 pixels wide, more than int32_t can hold; the second is inverted
    // and the third has no width or height.
    const std::tuple<int32_t, int32_t, int32_t, int32_t> rectangles[] = {
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
        {0, 0, -1, -1}};
    for (auto [left, top, right, bottom] : rectangles) {
        // Runs through each combination of the five lowest flag bits, including alignments that
        // contradict each other.
        for (uint32_t flags = 0; flags < 32; ++flags) {
            NTextCursor cursor(text, font);
            NTextLayout layout(left, top, right, bottom, cursor, flags);
            int glyphs = 0;
            layout.ForEachGlyph([&](const NFontGlyph&, int32_t, int32_t) { ++glyphs; });
            EXPECT_LE(glyphs, text.GetLength());
        }
    }
}
