// The GUI description reader of the tab set: fit mode, and one tab per item with its content and width.
#include "TabsTestSupport.h"

#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NTabSet.h"
#include "support/NDescriptionMarkup.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TabSetDescription : public NGuiFixture {
protected:
    NTabSet& Load(const char* markup) {
        // Each call gets a window id of its own, since one test loads twice.
        NWindow& window = MakeWindow({400, 80}, {0, 0}, ("window" + std::to_string(++windows_)).c_str());
        auto& tabs = window.AddChild<NTabSet>("tabs");
        window.MakeLayout<NLayoutTop>().AddControl(tabs);
        tabs.LoadFromXml(NParseDescription(markup));
        tabs.ComputeMinimalSizes();
        Show(window);
        Pump();
        return tabs;
    }
    /// The tabs' texts, as the tab menu lists them.
    static std::vector<std::string> Texts(NTabSet& tabs) {
        // Opens the menu, reads one entry per tab and closes it again; the entries must stand in
        // tab order for the comparison to hold.
        tabs.ShowTabMenu();
        std::vector<std::string> texts;
        NMenu& menu = *tabs.GetTabMenu();
        for (int32_t i = 0; i < tabs.GetTabCount(); ++i)
            texts.push_back(Utf8(menu.GetItem(i)->content->GetText()));
        menu.HideWindow();
        return texts;
    }
    static int32_t WidthOf(NTabSet& tabs, int32_t index) {
        const NRect tab = tabs.GetTabRect(index);
        return tab.right - tab.left + 1;
    }

private:
    int windows_ = 0;
};

TEST_F(TabSetDescription, EachItemIsATabWithItsContentAndWidth) {
    NTabSet& tabs = Load(R"(<tabset><items>
        <item text="abc"/><item text="abc" size="50"/><item text="abc" size="-4"/><other text="no"/>
        <item icon="zoomin" text="four" size="99999999999"/></items></tabset>)");
    // Four tabs from five elements: the one named other is passed over.
    ASSERT_EQ(tabs.GetTabCount(), 4);
    EXPECT_EQ(Texts(tabs), (std::vector<std::string>{"abc", "abc", "abc", "four"}));
    EXPECT_FALSE(tabs.IsFitMode());
    EXPECT_NE(WidthOf(tabs, 1), WidthOf(tabs, 0));
    EXPECT_EQ(WidthOf(tabs, 2), WidthOf(tabs, 0)) << "no width of its own: measured";
    // Taking the difference of two tabs cancels whatever the tab set adds to a given width: 32767
    // - 50 = 32717 remains. The number in the markup is far beyond a 32-bit integer.
    EXPECT_EQ(WidthOf(tabs, 3) - WidthOf(tabs, 1), 32767 - 50) << "widths as given, held to 32767";
    // A description gives a tab its content, not a page.
    EXPECT_EQ(tabs.GetPage(0), nullptr);
}

TEST_F(TabSetDescription, FitModeAndNoItemsElementMakeNoTabs) {
    // An item directly under the root makes no tab; it has to stand inside the items element.
    NTabSet& fit = Load(R"(<tabset fitallbuttons="1"><item text="outside items"/></tabset>)");
    EXPECT_TRUE(fit.IsFitMode());
    EXPECT_EQ(fit.GetTabCount(), 0);
    NTabSet& empty = Load(R"(<tabset fitallbuttons="0"><items/></tabset>)");
    EXPECT_FALSE(empty.IsFitMode());
    EXPECT_EQ(empty.GetTabCount(), 0);
}

TEST_F(TabSetDescription, AnItemWithABadAlignmentFailsAfterTheTabsBeforeIt) {
    NWindow& window = MakeWindow({400, 80});
    auto& tabs = window.AddChild<NTabSet>("tabs");
    // Load is not used here: the failure has to be caught around the reading itself, and the tab
    // set must be at hand afterwards to count its tabs.
    const std::string failure = NDescriptionFailure([&tabs] {
        tabs.LoadFromXml(NParseDescription(
            R"(<tabset><items><item text="a"/><item text="b" alignment="top,left"/></items></tabset>)"));
    });
    EXPECT_EQ(failure, "Invalid NAlignment identifier to parse (top,left).");
    // Tab a was added before b was read and stays; b is not added at all.
    EXPECT_EQ(tabs.GetTabCount(), 1);
}

} // namespace
