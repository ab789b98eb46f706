// Placed objects: rules, rectangles, bar indicators and images, their sizes and where they draw.
#include "gui/richtext/NSTML.h"

#include "RichTextDrawer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const NColor kWhite = RichTextDrawer::kBackground;
const NColor kRed = NColorFromValue(0xFFFF0000);
const NColor kBlack = NColorFromValue(0xFF000000);

struct Document {
    explicit Document(const char* markup, int32_t width = 320, int32_t height = 60) : drawer(width, height) {
        stml.SetText(NString::FromNarrow(markup));
    }
    void Paint(int32_t right, int32_t bottom) {
        stml.Paint(drawer, NRect{0, 0, right, bottom}, false, -1, NColor{});
    }
    int32_t Height(int32_t width) { return stml.GetHeightForWidth(drawer, width, nullptr, -1); }

    RichTextDrawer drawer;
    NSTML stml;
};

TEST(RichTextObjects, RulesSpanTheWidthLessTheirSpaceAndCentreInTheirItem) {
    Document rule("<hline>");
    rule.Paint(299, 59);
    EXPECT_EQ(rule.Height(300), 13);
    EXPECT_EQ(rule.drawer.FirstInkedColumn(0, 59), 6);
    EXPECT_EQ(rule.drawer.LastInkedColumn(0, 59), 293);
    EXPECT_EQ(rule.drawer.FirstInkedRow(0, 319), 5);
    EXPECT_EQ(rule.drawer.LastInkedRow(0, 319), 5);
    // The shape colour at opacity 200 over white.
    const NColor shape = RichTextDrawer::StdColor(NStdColor::Shape);
    const NColor drawn = rule.drawer.PixelAt(100, 5);
    EXPECT_NEAR(drawn.red, (shape.red * 201 + 255 * 55) / 256, 2);

    Document thick("<hline size=3 vspace=0 hspace=0 color=red>text");
    thick.Paint(299, 59);
    EXPECT_EQ(thick.drawer.FirstInkedRow(0, 319), 0);
    EXPECT_EQ(thick.drawer.LastInkedColumn(0, 2), 299);
    // The paragraph after the rule starts below its three rows.
    EXPECT_EQ(thick.drawer.FirstInkedRow(0, 4), 0);
    EXPECT_TRUE(thick.drawer.IsInked(0, 9));
    EXPECT_FALSE(thick.drawer.IsInked(2, 4));
    EXPECT_FALSE(thick.drawer.IsInked(0, 10));
}

TEST(RichTextObjects, RectanglesTakeTheirHeightInLayoutButNotInTheMeasure) {
    Document document("<rectangle width=100% height=20 color=00ff00 bordercolor=000000>");
    EXPECT_EQ(document.Height(300), 1);
    document.Paint(299, 59);
    EXPECT_EQ(document.drawer.PixelAt(0, 0), kBlack);
    EXPECT_EQ(document.drawer.PixelAt(299, 19), kBlack);
    EXPECT_EQ(document.drawer.PixelAt(150, 10), NColorFromValue(0xFF00FF00));
    EXPECT_EQ(document.drawer.PixelAt(150, 20), kWhite);

    // Pixel sizes follow the style's scale, limited to the space offered.
    Document scaled("<rectangle width=10 height=10><rectangle width=500 color=0000ff>");
    scaled.drawer.SetScale(200);
    scaled.Paint(299, 59);
    EXPECT_EQ(scaled.drawer.PixelAt(19, 19), kRed);
    EXPECT_EQ(scaled.drawer.PixelAt(20, 10), kWhite);
    EXPECT_EQ(scaled.drawer.LastInkedColumn(20, 20), 299);
    EXPECT_EQ(scaled.drawer.PixelAt(10, 20), NColorFromValue(0xFF0000FF));
}

TEST(RichTextObjects, IndicatorsGrowFromTheMiddleTowardsTheValue) {
    struct Case {
        const char* scale;
        /// The red columns in a row inside the border (the marker covers 48 to 50), or -1 for none.
        int32_t firstRed;
        int32_t lastRed;
    };
    const Case cases[] = {
        {"min=-1 max=1 middle=0 value=0.5", 51, 74},
        // The value is limited to the scale; the bar reaches past the border's right column.
        {"min=-1 max=1 middle=0 value=5", 51, 99},
        {"min=-1 max=1 middle=0 value=-0.5", 24, 47},
        // A scale without extent has no positions: only the border is drawn.
        {"min=1 max=1 middle=1 value=1", -1, -1},
        {"min=0 max=0 value=3", -1, -1},
    };
    for (const Case& c : cases) {
        const std::string markup = std::string("<indicator width=100 height=8 ") + c.scale + ">";
        Document document(markup.c_str());
        document.Paint(199, 59);
        RichTextDrawer& d = document.drawer;
        int32_t first = -1;
        int32_t last = -1;
        for (int32_t x = 0; x < 200; ++x) {
            const NColor pixel = d.PixelAt(x, 3);
            if (pixel.red > 200 && pixel.green < 60) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        EXPECT_EQ(first, c.firstRed) << c.scale;
        EXPECT_EQ(last, c.lastRed) << c.scale;
        const bool scale = c.firstRed >= 0;
        EXPECT_EQ(d.PixelAt(49, 3), scale ? kBlack : kWhite) << c.scale;
        EXPECT_EQ(d.PixelAt(1, 1), kBlack) << c.scale;
        EXPECT_EQ(d.PixelAt(98, 6), kBlack) << c.scale;
        EXPECT_EQ(d.PixelAt(0, 3), kWhite) << c.scale;
    }
}

TEST(RichTextObjects, ImagesTakeTheirOwnSizeAndAMissingImageIsNothing) {
    Document missing("<left><img number=9><img width=20 height=20>x");
    // Neither image resolves: both are 0 by 0 and the text starts at the left.
    EXPECT_EQ(missing.stml.GetMinimalWidth(missing.drawer, -1), RichTextDrawer::kNormal.width);
    missing.Paint(199, 59);
    EXPECT_EQ(missing.drawer.FirstInkedColumn(0, 59), 0);
    EXPECT_EQ(missing.drawer.LastInkedColumn(0, 59), 4);

    Document line("<left><img number=1><img icon=bullet2 align=center>");
    NBitmap tall;
    tall.Create(2, 30);
    tall.Fill(kRed);
    line.stml.SetImage(1, &tall);
    line.Paint(199, 59);
    const int32_t icon = RichTextDrawer::kIconSize;
    // The icon's cell is as wide as the icon, and the icon centres down the 30-pixel line.
    EXPECT_EQ(line.drawer.FirstInkedRow(2, 2 + icon - 1), (29 - icon) / 2);
    EXPECT_EQ(line.drawer.LastInkedRow(2, 2 + icon - 1), (29 - icon) / 2 + icon - 1);
    EXPECT_TRUE(RichTextDrawer::Near(line.drawer.PixelAt(2, 10),
                                     RichTextDrawer::ImageColor(static_cast<int32_t>(NStdIcon::Bullet2))));
    EXPECT_EQ(line.drawer.LastInkedColumn(0, 59), 2 + icon - 1);

    Document table("<left><img id=pic><img bitmap=no>");
    table.stml.SetImage(0x636970, NStdIcon::Play);
    EXPECT_EQ(table.stml.GetMinimalWidth(table.drawer, -1),
              RichTextDrawer::kIconSize + RichTextDrawer::kBitmapSize);
}

} // namespace
