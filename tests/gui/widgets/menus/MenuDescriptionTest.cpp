// The GUI description readers of menus and menu bars: items with their captions, icons and ids after the
// items there are, sub-menus and drop-downs from nested items, and a nesting bound that keeps a deep
// description from exhausting the stack.
#include "MenusTestSupport.h"

#include "gui/widgets/NMenuBar.h"
#include "support/NDescriptionMarkup.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class MenuDescription : public MenuFixture {
protected:
    /// The picture of a menu opened at the pointer, then closed again.
    std::vector<NColor> Picture(NMenu& menu) {
        menu.Show(&Owner());
        Pump();
        std::vector<NColor> pixels;
        // Pixels are collected row by row, so two pictures of the same size compare position by
        // position.
        for (int32_t y = 0; y < menu.GetHeight(); ++y)
            for (int32_t x = 0; x < menu.GetWidth(); ++x)
                pixels.push_back(PixelAt(menu, x, y));
        menu.Cancel();
        Pump();
        return pixels;
    }
    // Captions are joined by one space, so a row without a caption shows up as two spaces in a
    // row, as in "Item Open  Odd Low".
    static std::string Captions(const NMenu& menu) {
        std::string captions;
        for (int32_t i = 0; i < menu.GetItemCount(); ++i)
            captions += (i > 0 ? " " : "") + Utf8(menu.GetItemText(i));
        return captions;
    }
};

TEST_F(MenuDescription, ItemsTakeTheirCaptionIconAndIdAfterTheItemsThereAre) {
    // The row that is there already must stay first, so the four described items land at indices 1
    // to 4.
    std::unique_ptr<NMenu> described = MakeMenu(1);
    described->LoadFromXml(NParseDescription(R"(<menu>
        <item text="Open" icon="Load" id="5"/>
        <item/>
        <item text="Odd" icon="nonsense" id="99999999999"/>
        <item text="Low" id="-99999999999"/>
    </menu>)"));
    ASSERT_EQ(described->GetItemCount(), 5);
    EXPECT_EQ(Captions(*described), "Item Open  Odd Low");
    // 100 is the id MakeMenu gave its own row. A missing id reads as 0, and numbers beyond the
    // 32-bit range stop at its limits instead of wrapping round.
    const int32_t ids[] = {100, 5, 0, INT32_MAX, INT32_MIN};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(described->GetItem(i)->id, ids[i]) << i;
        EXPECT_EQ(described->GetItem(i)->GetSubmenu(), nullptr) << i;
    }

    std::unique_ptr<NMenu> built = MakeMenu(1, "built");
    built->AddItem("Open", NStdIcon::Load, 5);
    built->AddItem(NString(), std::nullopt, 0);
    // An unknown icon name gives the same picture as NStdIcon::Left, while a missing icon
    // attribute gives no icon at all.
    built->AddItem("Odd", NStdIcon::Left, INT32_MAX);
    built->AddItem("Low", std::nullopt, INT32_MIN);
    // The comparison happens inside EXPECT_TRUE, so a mismatch prints the message and not two long
    // lists of pixels.
    EXPECT_TRUE(Picture(*described) == Picture(*built)) << "the same rows as the menu built in code";
}

TEST_F(MenuDescription, NestedItemsMakeOwnedSubmenusReadTheSameWay) {
    std::unique_ptr<NMenu> menu = MakeMenu(0);
    menu->LoadFromXml(NParseDescription(R"(<menu>
        <item text="File" id="1">
            <item text="New" id="10"/>
            <item text="Recent" id="11" columncount="3"><item text="a.txt" id="110"/></item>
        </item>
        <item text="Quit" id="2"/>
    </menu>)"));
    ASSERT_EQ(Captions(*menu), "File Quit");
    NMenuItem& file = *menu->GetItem(0);
    ASSERT_NE(file.GetSubmenu(), nullptr);
    // The described item owns its menu, so the sub-menu lives exactly as long as the item keeps it
    // and nobody else may delete it.
    EXPECT_TRUE(file.OwnsSubmenu());
    NMenu& sub = *file.GetSubmenu();
    EXPECT_EQ(Captions(sub), "New Recent");
    NMenuItem& recent = *sub.GetItem(1);
    ASSERT_NE(recent.GetSubmenu(), nullptr);
    EXPECT_EQ(Captions(*recent.GetSubmenu()), "a.txt");
    EXPECT_EQ(recent.GetSubmenu()->GetColumnCount(), 3) << "the item's list-box attributes are its menu's";
    EXPECT_EQ(recent.GetSubmenu()->GetItem(0)->id, 110);
    EXPECT_EQ(menu->GetItem(1)->GetSubmenu(), nullptr);
}

TEST_F(MenuDescription, SubmenusNestNoDeeperThanADocumentMay) {
    NXMLItem element("menu");
    NXMLItem* level = &element;
    // Each level gets one nested item, which makes a chain three times as deep as the reader
    // accepts.
    for (int32_t i = 0; i < 3 * NMenu::kMaxSubmenuLevels; ++i)
        level = level->AddSubItem("item");
    std::unique_ptr<NMenu> menu = MakeMenu(0);
    menu->LoadFromXml(element);
    int32_t depth = 0;
    // The walk follows the first row of each menu and counts the links. It ends at an empty menu
    // or at a row without a sub-menu, which is where the reader stopped descending.
    for (NMenu* at = menu.get(); at->GetItemCount() > 0 && at->GetItem(0)->GetSubmenu() != nullptr;
         at = at->GetItem(0)->GetSubmenu())
        ++depth;
    EXPECT_EQ(depth, NMenu::kMaxSubmenuLevels);
}

TEST_F(MenuDescription, BarEntriesAreDropDownsOrPlainTitlesInOrder) {
    NWindow& window = MakeColumn({400, 120});
    NMenuBar& bar = Add<NMenuBar>(window, "bar");
    // A title added in code keeps index 0, so the described ones follow at 1 and 2.
    bar.AddMenu(NMakeTextContent(NString("Kept")), nullptr);
    bar.LoadFromXml(NParseDescription(R"(<menubar>
        <item text="File"><item text="Open" id="1"/><item text="Save" id="2"><item text="As" id="3"/></item></item>
        <item text="Help" icon="help"/>
    </menubar>)"));
    ASSERT_EQ(bar.GetItemCount(), 3);
    EXPECT_EQ(Utf8(bar.GetItem(1)->content->GetText()), "File");
    EXPECT_EQ(Utf8(bar.GetItem(2)->content->GetText()), "Help");
    EXPECT_TRUE(bar.GetItem(2)->content->HasImage());
    EXPECT_EQ(bar.GetItemMenu(0), nullptr);
    EXPECT_EQ(bar.GetItemMenu(2), nullptr) << "a title without items is a plain command";
    NMenu* file = bar.GetItemMenu(1);
    ASSERT_NE(file, nullptr);
    // Drop-downs from a description belong to their title, as sub-menus belong to their item.
    EXPECT_TRUE(bar.GetItem(1)->OwnsMenu());
    EXPECT_EQ(Captions(*file), "Open Save");
    // Rows of a drop-down may nest further: the item inside "Save" becomes a sub-menu of that row.
    ASSERT_NE(file->GetItem(1)->GetSubmenu(), nullptr);
    EXPECT_EQ(Captions(*file->GetItem(1)->GetSubmenu()), "As");
}

} // namespace
