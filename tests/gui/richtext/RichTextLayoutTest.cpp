// Paragraph layout: line breaking, alignment and justification, baselines, inverse runs, backgrounds and
// the document's measures. The drawer's cell fonts make every character a box of known place.
#include "gui/richtext/NSTML.h"

#include "RichTextDrawer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kCell = RichTextDrawer::kNormal.width;
const NColor kText = RichTextDrawer::StdColor(NStdColor::Text);

NColor ChannelsInverted(NColor color) {
    return NColor{static_cast<uint8_t>(255 - color.blue), static_cast<uint8_t>(255 - color.green),
                  static_cast<uint8_t>(255 - color.red), color.alpha};
}

NColor ValueInverted(NColor color) {
    NColorHSV hsv = NColorToHSV(color);
    hsv.value = static_cast<uint8_t>(255 - hsv.value);
    NColorFromHSV(color, hsv);
    return color;
}

struct Document {
    explicit Document(const char* markup, int32_t width = 200, int32_t height = 100) : drawer(width, height) {
        stml.SetText(NString::FromNarrow(markup));
    }
    /// Paints into (0, 0, right, bottom) in the style's text colour.
    void Paint(int32_t right, int32_t bottom, bool inverted = false) {
        stml.Paint(drawer, NRect{0, 0, right, bottom}, inverted, -1, NColor{});
    }

    RichTextDrawer drawer;
    NSTML stml;
};

TEST(RichTextLayout, LinesBreakAtBlanksAndWordsTooWideAreCut) {
    struct Case {
        const char* markup;
        int32_t width;
        int32_t height;
        int32_t naturalWidth;
    };
    const Case cases[] = {
        // The space a line breaks at is neither counted nor painted.
        {"aaa bbb ccc", 40, 24, 18},
        {"abcdefgh", 20, 24, 18},
        {"a\nb", 100, 16, 6},
        // A character wider than the width ends the layout: an empty paragraph's one line remains.
        {"ab", 5, 8, 0},
        {"<p/>", 100, 8, 0},
        {"<l1>A</l1> b", 100, 16, 24},
        // One line up to the first line feed, however narrow.
        {"<p singleline=1>aaa bbb ccc\nddd</p>", 40, 8, 66},
    };
    for (const Case& c : cases) {
        Document document(c.markup);
        int32_t natural = -1;
        EXPECT_EQ(document.stml.GetHeightForWidth(document.drawer, c.width, &natural, -1), c.height)
            << c.markup;
        EXPECT_EQ(natural, c.naturalWidth) << c.markup;
    }
}

TEST(RichTextLayout, JustifiedLinesReachTheRightEdgeExceptTheLast) {
    struct Case {
        const char* markup;
        int32_t width;
        /// The last inked column of the first and of the second line.
        int32_t firstLineEnd;
        int32_t lastLineEnd;
    };
    const Case cases[] = {
        // Two spare pixels go to the two gaps.
        {"aa bb cc dd", 50, 48, 10},
        // Twelve spare pixels, six to each gap.
        {"aa bb cc dd", 60, 58, 10},
        {"<left>aa bb cc dd", 60, 46, 10},
        // A line ended by a line feed stays as it is.
        {"aa bb\ncc dd", 60, 28, 28},
    };
    for (const Case& c : cases) {
        Document document(c.markup);
        document.Paint(c.width - 1, 99);
        EXPECT_EQ(document.drawer.LastInkedColumn(0, 7), c.firstLineEnd) << c.markup << " " << c.width;
        EXPECT_EQ(document.drawer.LastInkedColumn(8, 15), c.lastLineEnd) << c.markup << " " << c.width;
    }
}

TEST(RichTextLayout, JustificationWidensTheGapsAndNeverSpreadsLetters) {
    struct Case {
        const char* markup;
        int32_t width;
        /// Where the boxes of the first line start.
        std::vector<int32_t> boxes;
    };
    const Case cases[] = {
        {"aa bb cc dd", 60, {0, 6, 24, 30, 48, 54}},
        // Seven spare pixels: the first gap takes three, the second four.
        {"aa bb cc dd", 55, {0, 6, 21, 27, 43, 49}},
        // A line holding a single word stays as it is, however much room it leaves.
        {"aaaa bbbbbbbbbbbb", 40, {0, 6, 12, 18}},
    };
    for (const Case& c : cases) {
        Document document(c.markup);
        document.Paint(c.width - 1, 99);
        std::vector<int32_t> boxes;
        for (int32_t x = 0; x < c.width; ++x)
            if (document.drawer.IsInked(x, 0) && (x == 0 || !document.drawer.IsInked(x - 1, 0)))
                boxes.push_back(x);
        EXPECT_EQ(boxes, c.boxes) << c.markup << " " << c.width;
    }
}

TEST(RichTextLayout, AlignedLinesStartWhereTheSpareWidthPutsThem) {
    struct Case {
        const char* markup;
        /// Painted in a rectangle 21 pixels wide; the first and last inked column in the box's middle row.
        int32_t first;
        int32_t last;
    };
    const Case cases[] = {
        {"<left>ab", 0, 10},
        {"<center>ab", 5, 15},
        {"<right>ab", 9, 19},
        // The last line of a justified paragraph is not spread.
        {"ab", 0, 10},
        // Wider than the rectangle: centred across it, overflowing on both sides.
        {"<center singleline=1>abcdefgh", 3, 33},
    };
    for (const Case& c : cases) {
        Document document(c.markup, 60);
        document.Paint(20, 99);
        EXPECT_EQ(document.drawer.FirstInkedColumn(3, 3), c.first) << c.markup;
        EXPECT_EQ(document.drawer.LastInkedColumn(3, 3), c.last) << c.markup;
    }
}

TEST(RichTextLayout, TextSitsOnOneBaselineAndObjectsCentreInTheLine) {
    Document fonts("<left>a<l1>B</l1>");
    fonts.Paint(199, 99);
    // The small box's top lies the difference of the ascents below the large one's.
    EXPECT_EQ(fonts.drawer.FirstInkedRow(0, 4),
              RichTextDrawer::kLarge.ascent - RichTextDrawer::kNormal.ascent);
    EXPECT_EQ(fonts.drawer.FirstInkedRow(kCell, kCell + 10), 0);

    Document objects("<left><img number=1><img number=2>a");
    NBitmap tall;
    tall.Create(4, 30);
    tall.Fill(NColorFromValue(0xFF00FF00));
    NBitmap small;
    small.Create(4, 10);
    small.Fill(NColorFromValue(0xFF0000FF));
    objects.stml.SetImage(1, &tall);
    objects.stml.SetImage(2, &small);
    objects.Paint(199, 99);
    EXPECT_EQ(objects.drawer.FirstInkedRow(0, 3), 0);
    EXPECT_EQ(objects.drawer.LastInkedRow(0, 3), 29);
    EXPECT_EQ(objects.drawer.FirstInkedRow(4, 7), 9);
    EXPECT_EQ(objects.drawer.LastInkedRow(4, 7), 18);
    // The text's baseline stays at its own ascent below the line's top.
    EXPECT_EQ(objects.drawer.FirstInkedRow(8, 12), 0);
    EXPECT_EQ(objects.stml.GetHeightForWidth(objects.drawer, 200, nullptr, -1), 30);
}

TEST(RichTextLayout, InverseRunsPaintTheirCellsInTheTextColour) {
    struct Case {
        const char* markup;
        /// Whether the cell after "ab" is filled.
        bool thirdCellFilled;
    };
    const Case cases[] = {
        {"<left><ci>ab </ci>", true},
        // A single line does not paint the blank at the end of its paragraph.
        {"<left singleline=1><ci>ab </ci>", false},
        {"<left><ci>ab</ci>c", false},
    };
    for (const Case& c : cases) {
        Document document(c.markup);
        document.Paint(199, 99);
        EXPECT_TRUE(RichTextDrawer::Near(document.drawer.PixelAt(2, 3), kText)) << c.markup;
        EXPECT_TRUE(RichTextDrawer::Near(document.drawer.PixelAt(0, 0), ValueInverted(kText))) << c.markup;
        EXPECT_EQ(RichTextDrawer::Near(document.drawer.PixelAt(2 * kCell + 2, 3), kText), c.thirdCellFilled)
            << c.markup;
    }
}

TEST(RichTextLayout, BackgroundsAndTheInvertedLook) {
    struct Case {
        const char* markup;
        bool inverted;
        /// The glyph's corner.
        NColor glyph;
        /// The ground beside the glyph in the top row: untouched, or near this colour (a fill is a gradient).
        bool filled;
        NColor ground;
    };
    const NColor white = RichTextDrawer::kBackground;
    const Case cases[] = {
        {"a", false, kText, false, white},
        {"a", true, ValueInverted(kText), false, white},
        // A fill of its own colour paints its text as not inverted.
        {"<p fill=ff0000>a", false, kText, true, NColorFromValue(0xFFFF0000)},
        // ... and turns the fill's brightness over when asked for the inverted look.
        {"<p fill=ff0000>a", true, kText, true, NColorFromValue(0xFF000000)},
        {"<p invert=1>a", false, ValueInverted(kText), true, kText},
        {"<p invert=1>a", true, kText, true, ChannelsInverted(kText)},
        {"<p fillalpha=ff>a", false, kText, true, kText},
    };
    for (const Case& c : cases) {
        Document document(c.markup);
        document.Paint(199, 99, c.inverted);
        EXPECT_TRUE(RichTextDrawer::Near(document.drawer.PixelAt(0, 0), c.glyph))
            << c.markup << " " << c.inverted;
        const NColor ground = document.drawer.PixelAt(kCell - 1, 0);
        EXPECT_EQ(ground != white, c.filled) << c.markup << " " << c.inverted;
        EXPECT_TRUE(RichTextDrawer::Near(ground, c.ground)) << c.markup << " " << c.inverted;
    }
}

TEST(RichTextLayout, ParagraphsStackDownTheDocument) {
    Document document("aaa bbb ccc<p>ddd");
    document.Paint(19, 99);
    EXPECT_EQ(document.stml.GetItem(0).GetHeight(), 24);
    EXPECT_EQ(document.drawer.FirstInkedRow(0, 4), 0);
    EXPECT_EQ(document.drawer.LastInkedRow(0, 199), 24 + 6);
}

TEST(RichTextLayout, DocumentMeasures) {
    Document words("aaa bbb ccc");
    RichTextDrawer& drawer = words.drawer;
    EXPECT_EQ(words.stml.GetMinimalWidth(drawer, -1), 18);
    EXPECT_EQ(words.stml.GetMinimalHeight(drawer, -1), 8);
    EXPECT_EQ(words.stml.GetWidthForHeight(drawer, 16, -1), 42);
    EXPECT_EQ(words.stml.GetWidthForHeight(drawer, 8, -1), 66);
    // When even the natural width does not fit, the natural width.
    EXPECT_EQ(words.stml.GetWidthForHeight(drawer, 1, -1), 66);

    Document mixed("a<img icon=left>bb cc<l2>d");
    EXPECT_EQ(mixed.stml.GetMinimalWidth(mixed.drawer, -1), kCell + RichTextDrawer::kIconSize + 2 * kCell);
    EXPECT_EQ(mixed.stml.GetMinimalHeight(mixed.drawer, -1), RichTextDrawer::kLarge.height);
}

TEST(RichTextLayout, ACopyPaintsTheSame) {
    Document original(
        "<center><b>Title</b><p>text <img icon=play> <cred>red</cred><hline><tr><td>a<td>b</tr>");
    original.Paint(99, 99);
    NSTML copy(original.stml);
    RichTextDrawer other(200, 100);
    copy.Paint(other, NRect{0, 0, 99, 99}, false, -1, NColor{});
    int32_t differences = 0;
    for (int32_t y = 0; y < 100; ++y) {
        for (int32_t x = 0; x < 200; ++x)
            differences += original.drawer.PixelAt(x, y) != other.PixelAt(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(original.drawer.LastInkedRow(0, 199), 30);
}

} // namespace
