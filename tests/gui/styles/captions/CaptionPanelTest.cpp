#include "CaptionTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

TEST_F(CaptionFixture, CaptionPanel_CollapsablePanelShowsOnlyCollapseAndDoubleClickToggles) {
    NWindow& window = MakeCaptionedWindow({200, 120}, 0);
    NPanel& section = AddSection(window, "section");
    section.EditState().collapsable = true;
    Show(window);

    EXPECT_EQ(VisibleButtons(section), Strings{"Collapse"});
    DoubleClickCaption(section);
    EXPECT_TRUE(section.GetState().collapsed);
    DoubleClickCaption(section);
    EXPECT_FALSE(section.GetState().collapsed);
}

} // namespace
