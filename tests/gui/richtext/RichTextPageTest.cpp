// A whole page of rich text in the embedded face: tag sets, fonts and colours, justified and aligned
// paragraphs, rules, rectangles, an indicator, bullet lists and nested rows with percent and automatic
// widths. The page is written as a PNG (NTESSELLA_STML_PAGE names the file, else the temporary folder).
#include "data/files/NSystemFolders.h"
#include "foundation/text/NPathText.h"
#include "foundation/text/NString.h"
#include "graphics/NFont.h"
#include "graphics/NPNGFile.h"
#include "gui/richtext/NSTML.h"

#include "RichTextDrawer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

/// The test drawer with the embedded face for every standard font.
class PageDrawer : public RichTextDrawer {
public:
    PageDrawer(int32_t width, int32_t height) : RichTextDrawer(width, height) {
        constexpr int32_t kPixels[] = {13, 13, 13, 10, 16, 20, 24, 30};
        for (size_t i = 0; i < fonts_.size(); ++i) {
            fonts_[i].OpenSystemFont(kNEmbeddedFontFamily, i == 1, i == 2, true);
            fonts_[i].SetSize(-kPixels[i], -kPixels[i]);
        }
    }
    NFont* GetStdFont(int32_t index) override {
        return &fonts_[index >= 0 && index < static_cast<int32_t>(fonts_.size()) ? static_cast<size_t>(index)
                                                                                 : 0];
    }

private:
    std::array<NFont, 8> fonts_;
};

const char* const kPage =
    "<tagset name=\"name\"><b><cred></tagset><tagset name=\"key\"><cblue><b></tagset>"
    "<left><l3>NTessella</l3></left><left><s>A page of rich text</s></left><hline>"
    "<justify>The <name>Gain</name> control sets the output level of the equalizer. A justified paragraph "
    "wraps at spaces, and every line but the last reaches the right edge: the spare pixels go after the "
    "characters and to the gaps between the words. Press <key>F1</key> over any control for its help."
    "</justify>"
    "<center><i>A centred line in italics</i></center><right><cgreen>Right-aligned, green</cgreen></right>"
    "<li><left>A bullet item with <b>bold</b> and <ci>inverse</ci> text</left></li>"
    "<li size=1>A second bullet, larger</li><li size=3>And a third one</li>"
    "<rectangle width=100% height=4 color=3060c0>"
    "<tr cellspaces=6 border=1 padding=2>"
    "<td width=30% fill=e0e8ff><center>A cell of thirty percent of the row</center></td>"
    "<td autosize=1 valign=center><img icon=play></td>"
    "<td valign=center><left>The rest of the width, holding a nested row:</left>"
    "<tr cellspaces=2><td fillalpha=30>nested left</td><td width=40% border=1>nested right, 40%</td></tr>"
    "</td></tr>"
    "<left>Level</left><indicator width=300 height=12 min=-1 max=1 middle=0 value=0.6 color=30a040>"
    "<left singleline=1><l1>A single line that is longer than the page and runs out on the right</l1></left>";

TEST(RichTextPage, PaintsAWholePage) {
    constexpr int32_t kWidth = 480;
    constexpr int32_t kHeight = 520;
    PageDrawer drawer(kWidth, kHeight);
    NSTML page;
    page.SetText(kPage);
    const NRect area{12, 12, kWidth - 13, kHeight - 13};
    const int32_t width = area.right - area.left + 1;
    const int32_t height = page.GetHeightForWidth(drawer, width, nullptr, -1);
    EXPECT_GT(height, 300);
    EXPECT_LT(height, kHeight - 24);
    page.Paint(drawer, area, false, -1, NColor{});

    // The measure leaves out the heights that objects take only in layout (the rectangle and the
    // indicator), nothing more; the justified lines reach the right edge and the single last line runs
    // past it.
    const int32_t bottom = drawer.LastInkedRow(0, kWidth - 1);
    EXPECT_GE(bottom, area.top + height - 1);
    EXPECT_LE(bottom, area.top + height - 1 + (4 - 1) + (12 - 1));
    EXPECT_GE(drawer.LastInkedColumn(area.top + 80, area.top + 110), area.right - 2);
    EXPECT_GT(drawer.LastInkedColumn(bottom - 10, bottom), area.right);

    const char* wanted = std::getenv("NTESSELLA_STML_PAGE");
    const NString path = wanted != nullptr && *wanted != 0
                             ? NString::FromNarrow(wanted)
                             : NJoinPath(NGetSystemPath(NSystemFolder::Temporary), "stml-page.png");
    NSavePNGFile(drawer.GetBitmap(), path);
    NBitmap read;
    NLoadPNGFile(read, path);
    EXPECT_EQ(read.Width(), kWidth);
    EXPECT_EQ(read.Height(), kHeight);
}

} // namespace
