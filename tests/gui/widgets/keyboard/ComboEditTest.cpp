#include "KeyboardTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "foundation/containers/NStringList.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NComboEdit.h"

#include <gtest/gtest.h>

namespace {

class ComboEdit : public KeyboardFixture {
protected:
    NComboEdit& MakeCombo(const char* text, std::initializer_list<const char*> items) {
        auto& combo = MakeEdit<NComboEdit>(text);
        NStringList texts;
        for (const char* item : items)
            texts.Add(NString::FromNarrow(item));
        EXPECT_EQ(combo.SetItems(texts), static_cast<int32_t>(items.size()));
        ShowAndFocus(combo);
        return combo;
    }
    void Key(uint32_t key) {
        Desktop().KeyDown(key);
        Desktop().KeyUp(key);
        Pump();
    }
};

} // namespace

TEST_F(ComboEdit, AChoiceReplacesTheTextExactlyAndPostsOnlyARealChange) {
    struct Case {
        int32_t chosen;
        const char* expected;
        int posts;
    };
    const Case cases[] = {
        {-1, "abcdef", 0}, {0, "one", 1},    {1, "ABCDEF", 1},
        {2, "abcdef", 0},  {3, "abcdef", 0}, {INT32_MAX, "abcdef", 0},
    };
    for (const Case& c : cases) {
        NComboEdit& combo = MakeCombo("abcdef", {"one", "ABCDEF", "abcdef"});
        combo.SetCursorPosition(5);
        combo.SetSelection(1, 3);
        NPostCounter changes(combo.changeEvent);
        combo.ShowMenu();
        combo.OnMenuClosed(c.chosen);
        EXPECT_FALSE(combo.IsMenuOpen()) << c.chosen;
        EXPECT_EQ(Utf8(combo.GetText()), c.expected) << c.chosen;
        EXPECT_EQ(changes.Delivered(), c.posts) << c.chosen;
        if (c.posts > 0) {
            EXPECT_EQ(combo.GetCursorPosition(), std::min(5, combo.GetText().GetLength())) << c.chosen;
            EXPECT_FALSE(combo.HasSelection()) << c.chosen;
        }
        delete &combo;
    }
}

TEST_F(ComboEdit, UpDownAndTheButtonOpenTheListAlsoWhenReadOnlyWhileSpaceTypesABlank) {
    for (const bool readOnly : {false, true}) {
        NComboEdit& combo = MakeCombo("a", {"b"});
        combo.SetOption(NEdit::Option::ReadOnly, readOnly);
        combo.SetCursorPosition(1);
        for (const uint32_t key : {kKeyUp, kKeyDown}) {
            Key(key);
            EXPECT_TRUE(combo.IsMenuOpen()) << readOnly << " " << key;
            combo.OnMenuClosed(-1);
        }
        ClickMiddle(combo.GetMenuButton());
        EXPECT_TRUE(combo.IsMenuOpen()) << readOnly;
        combo.OnMenuClosed(0);
        EXPECT_EQ(Utf8(combo.GetText()), "b") << readOnly;

        Desktop().TypeText(NString::FromNarrow(" "));
        Pump();
        EXPECT_FALSE(combo.IsMenuOpen()) << readOnly;
        EXPECT_EQ(Utf8(combo.GetText()), readOnly ? "b" : "b ");
        delete &combo;
    }
}

TEST_F(ComboEdit, SetItemsReplacesTheListAndTheHelpAddsTheListLine) {
    NComboEdit& combo = MakeCombo("", {"x", "y"});
    NStringList texts;
    texts.Add(NString::FromNarrow("z"));
    EXPECT_EQ(combo.SetItems(texts), 1);
    ASSERT_EQ(combo.GetItems().size(), 1U);
    EXPECT_EQ(Utf8(combo.GetItems()[0].GetText()), "z");
    EXPECT_EQ(combo.SetItems(NStringList()), 0);
    combo.ShowMenu();
    combo.OnMenuClosed(0);
    EXPECT_EQ(Utf8(combo.GetText()), "");

    NXMLItem help("help");
    combo.GetHelpText(help);
    EXPECT_EQ(Utf8(help.GetAttributeOr("controlname", "")), "Combo-edit");
    std::string last;
    int lines = 0;
    NXMLItem::Iterator items(&help, "controlitem");
    while (NXMLItem* line = items.Next()) {
        last = Utf8(line->Text());
        ++lines;
    }
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(last, "<control>Up, Down or Space key</control> or a click on the button shows the menu.");
}
