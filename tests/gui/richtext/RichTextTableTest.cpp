// Table rows and list items: how a row shares its width, how tall it is, where its cells paint, and rows
// nested in cells.
#include "gui/richtext/NSTML.h"
#include "gui/richtext/NSTMLTable.h"

#include "RichTextDrawer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kPadding = 2;

struct Document {
    explicit Document(const char* markup, int32_t width = 320, int32_t height = 80) : drawer(width, height) {
        stml.SetText(NString::FromNarrow(markup));
    }
    void Paint(int32_t right, int32_t bottom) {
        stml.Paint(drawer, NRect{0, 0, right, bottom}, false, -1, NColor{});
    }
    NSTMLTableRow& Row(int32_t index) { return dynamic_cast<NSTMLTableRow&>(stml.GetItem(index)); }
    /// The left edge of the first character box at or after `x` in row `y`.
    int32_t BoxAt(int32_t x, int32_t y) {
        for (; x < drawer.GetBitmap().Width(); ++x) {
            if (drawer.IsInked(x, y))
                return x;
        }
        return -1;
    }

    RichTextDrawer drawer;
    NSTML stml;
};

TEST(RichTextTables, RowsShareTheirWidthAmongTheCells) {
    struct Case {
        const char* markup;
        int32_t width;
        std::vector<int32_t> widths;
    };
    const Case cases[] = {
        // Cells without a width share what the others leave of 100 percent.
        {"<tr><td>a</td><td>b</td></tr>", 200, {100, 100}},
        {"<tr cellspaces=10><td width=30%>a<td>b</tr>", 210, {60, 140}},
        {"<tr><td>a<td>b<td>c</tr>", 300, {99, 99, 102}},
        // Fixed cells first (pixels or a metric, with the margins), percentages of the rest.
        {"<tr padding=3 border=1><td width=40>a<td width=MaxStdIconSizeX padding=0>b<td>c</tr>",
         208,
         {44, RichTextDrawer::Metric(NStdMetric::MaxStdIconSizeX), 200 - 44 - 39}},
        // An autosize cell takes its content's natural width and its margins twice.
        {"<tr><td autosize=1><img icon=left></td><td>x</tr>", 200, {16 + 4 + 4, 176}},
        // With a maximum its text wraps there: "aaa bbb" is the widest line that fits in 50.
        {"<tr><td autosize=1 maxwidth=50>aaa bbb ccc</td><td>x</tr>", 200, {42 + 4 + 4, 150}},
        // Percentages beyond 100 leave nothing for the unset cells.
        {"<tr><td width=80%>a<td width=50%>b<td>c</tr>", 200, {160, 100, 0}},
    };
    for (const Case& c : cases) {
        Document document(c.markup);
        document.Paint(c.width - 1, 79);
        NSTMLTableRow& row = document.Row(0);
        ASSERT_EQ(row.GetCellCount(), static_cast<int32_t>(c.widths.size())) << c.markup;
        for (int32_t i = 0; i < row.GetCellCount(); ++i)
            EXPECT_EQ(row.GetCell(i).widthInUse, c.widths[static_cast<size_t>(i)])
                << c.markup << " cell " << i;
    }
    // The shares are fixed once made.
    Document halves("<tr><td>a</td><td>b</td></tr>");
    halves.Paint(199, 79);
    EXPECT_EQ(halves.Row(0).GetCell(1).width.value, 50);
    // Scanned in a row inside the boxes, where only their sides are inked.
    EXPECT_EQ(halves.BoxAt(0, 4), kPadding);
    EXPECT_EQ(halves.BoxAt(kPadding + 6, 4), 100 + kPadding);

    Document spaced("<tr cellspaces=10><td width=30%>a<td>b</tr>");
    spaced.Paint(209, 79);
    EXPECT_EQ(spaced.BoxAt(kPadding + 6, 4), 70 + kPadding);
}

TEST(RichTextTables, RowHeightsAndVerticalAlignment) {
    Document document("<tr><td>a\nb\nc<td valign=center>x<td valign=bottom>y</tr>"
                      "<tr height=100%><td>z</tr>");
    document.Paint(299, 79);
    const int32_t line = RichTextDrawer::kNormal.height;
    EXPECT_EQ(document.Row(0).GetHeight(), 3 * line + 2 * kPadding);
    // Centred: the middle of the row less half the content; at the bottom: the row's inner bottom.
    EXPECT_EQ(document.drawer.FirstInkedRow(99 + kPadding, 99 + kPadding + 4), 13 - 3);
    EXPECT_EQ(document.drawer.FirstInkedRow(198 + kPadding, 198 + kPadding + 4), 25 - 7);
    EXPECT_EQ(document.drawer.LastInkedRow(198 + kPadding, 198 + kPadding + 4), 25 - 1);
    // A percentage of what is left of the height, however little the cells need; the measure reports
    // the need.
    EXPECT_EQ(document.Row(1).GetHeight(), 80 - 28);
    int32_t natural = 0;
    EXPECT_EQ(document.stml.GetHeightForWidth(document.drawer, 300, &natural, -1), 28 + line + 2 * kPadding);

    Document fixed("<tr height=30><td>a</tr><tr height=MaxStdIconSizeY><td>b</tr>");
    EXPECT_EQ(fixed.stml.GetHeightForWidth(fixed.drawer, 300, nullptr, -1),
              30 + RichTextDrawer::Metric(NStdMetric::MaxStdIconSizeY));
    EXPECT_EQ(fixed.stml.GetMinimalHeight(fixed.drawer, -1),
              30 + RichTextDrawer::Metric(NStdMetric::MaxStdIconSizeY));
}

TEST(RichTextTables, MinimalAndNaturalWidths) {
    Document document("<tr cellspaces=4><td width=40>a<td>bbb ccc</tr>");
    const int32_t margins = 2 * kPadding;
    // The fixed cell, the spacing, and the row width at which the percentage holds the widest word.
    EXPECT_EQ(document.stml.GetMinimalWidth(document.drawer, -1), 40 + margins + 4 + 18 + margins);
    int32_t natural = 0;
    document.stml.GetHeightForWidth(document.drawer, 1000, &natural, -1);
    EXPECT_EQ(natural, 40 + margins + 4 + 42 + margins);

    Document halves("<tr><td width=50%>aaaa<td width=25%>b</tr>");
    // ceil(28 x 100 / 50) = 56 is the widest need of the two cells.
    EXPECT_EQ(halves.stml.GetMinimalWidth(halves.drawer, -1), 56);
    EXPECT_GE(halves.stml.GetWidthForHeight(halves.drawer, 12, -1), 56);
}

TEST(RichTextTables, NestedRowsAndListItems) {
    Document nested("<tr><td><tr><td>x</td><td>y</td></tr>z</td><td>w</tr>");
    nested.Paint(199, 79);
    // The inner row's cells halve the outer cell's 96 pixels; the text after the inner row goes on in the
    // outer cell, below it.
    EXPECT_EQ(nested.BoxAt(0, 6), 2 * kPadding);
    EXPECT_EQ(nested.BoxAt(2 * kPadding + 5, 6), kPadding + 48 + kPadding);
    EXPECT_EQ(nested.BoxAt(0, kPadding + 12 + 2), kPadding);
    EXPECT_EQ(nested.BoxAt(60, 4), 100 + kPadding);

    Document list("<li>a\nb\nc</li><li size=1>d</li>");
    list.Paint(199, 79);
    const int32_t icon = RichTextDrawer::kIconSize;
    const int32_t bulletWidth = icon + 4 * kPadding;
    // The text beside the bullet cell; the bullet at the first of the three lines, not down the middle.
    EXPECT_EQ(list.BoxAt(icon + kPadding, kPadding), bulletWidth + kPadding);
    EXPECT_EQ(list.drawer.FirstInkedRow(kPadding, kPadding + icon - 1), kPadding);
    EXPECT_TRUE(RichTextDrawer::Near(list.drawer.PixelAt(kPadding, 10),
                                     RichTextDrawer::ImageColor(static_cast<int32_t>(NStdIcon::Bullet2))));
    const int32_t second = list.Row(0).GetHeight();
    EXPECT_TRUE(RichTextDrawer::Near(list.drawer.PixelAt(kPadding, second + kPadding + 1),
                                     RichTextDrawer::ImageColor(static_cast<int32_t>(NStdIcon::Bullet1))));
}

TEST(RichTextTables, BordersAndCellFills) {
    Document document("<tr border=1 padding=1><td border=1 padding=0 fill=00ff00>a</tr>");
    document.Paint(99, 79);
    const NColor text = RichTextDrawer::StdColor(NStdColor::Text);
    // The row's ring, the padding, the cell's ring, then the cell's fill.
    EXPECT_TRUE(RichTextDrawer::Near(document.drawer.PixelAt(50, 0), text));
    EXPECT_EQ(document.drawer.PixelAt(50, 1), RichTextDrawer::kBackground);
    EXPECT_TRUE(RichTextDrawer::Near(document.drawer.PixelAt(50, 2), text));
    EXPECT_GT(document.drawer.PixelAt(50, 3).green, 240);
    EXPECT_LT(document.drawer.PixelAt(50, 3).red, 20);
    EXPECT_EQ(document.Row(0).GetHeight(), 2 * 2 + 2 * 1 + 8);
}

} // namespace
