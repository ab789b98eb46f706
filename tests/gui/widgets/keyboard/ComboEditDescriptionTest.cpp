// The GUI description reader of the combo edit: the edit's attributes, then the drop-down's texts, which
// replace the list whole or, when one lacks its text, not at all.
#include "KeyboardTestSupport.h"

#include "foundation/containers/NStringList.h"
#include "gui/widgets/NComboEdit.h"
#include "support/NDescriptionMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every test starts from a list holding "old", so a list that was replaced, emptied or left alone
// gives three different results.
class ComboEditDescription : public KeyboardFixture {
protected:
    /// A combo edit whose drop-down offers "old".
    NComboEdit& MakeCombo() {
        NComboEdit& combo = MakeEdit<NComboEdit>("");
        NStringList texts;
        texts.Add(NString("old"));
        combo.SetItems(texts);
        return combo;
    }
    // Reads the texts in list order through the drop-down, which need not be shown for this.
    static std::vector<std::string> Texts(NComboEdit& combo) {
        std::vector<std::string> texts;
        const NComboEditItemList& items = combo.GetDropDown().EnsureItemList();
        for (const NComboEditItem* item : items)
            texts.push_back(Utf8(item->GetText()));
        return texts;
    }
};

TEST_F(ComboEditDescription, ItemsReplaceTheListInOrderAndAMissingItemsElementEmptiesIt) {
    struct Case {
        const char* markup;
        std::vector<std::string> texts;
    };
    // In the first row "Item" counts as well as "item", "other" is skipped and an empty text
    // attribute is still a text, so four children give three entries. In the last row the item
    // stands outside "items" and is not taken.
    const Case cases[] = {
        {R"(<comboedit><items><item text="one"/><Item text="Two"/><other text="x"/><item text=""/></items></comboedit>)",
         {"one", "Two", ""}},
        {R"(<comboedit/>)", {}},
        {R"(<comboedit><items/></comboedit>)", {}},
        {R"(<comboedit><item text="not in items"/></comboedit>)", {}},
    };
    for (const Case& c : cases) {
        NComboEdit& combo = MakeCombo();
        combo.LoadFromXml(NParseDescription(c.markup));
        EXPECT_EQ(Texts(combo), c.texts) << c.markup;
    }
}

TEST_F(ComboEditDescription, AnItemWithoutTextFailsAndLeavesTheListButNotTheEditAttributes) {
    NComboEdit& combo = MakeCombo();
    // The first item is valid and only the second lacks its text, so finding "old" and not "a"
    // afterwards shows that nothing enters the list before all items are read.
    const std::string failure = NDescriptionFailure([&combo] {
        combo.LoadFromXml(NParseDescription(
            R"(<comboedit text="typed" readonly="1"><items><item text="a"/><item/></items></comboedit>)"));
    });
    EXPECT_EQ(failure, "Could not find required attribute (text).");
    EXPECT_EQ(Texts(combo), std::vector<std::string>{"old"});
    EXPECT_EQ(Utf8(combo.GetText()), "typed");
    EXPECT_TRUE(combo.HasOption(NEdit::Option::ReadOnly));
    EXPECT_TRUE(combo.GetKeyboardButton() == nullptr || !combo.GetKeyboardButton()->GetState().visible);
}

TEST_F(ComboEditDescription, ADescribedTextIsChosenFromTheDropDown) {
    NComboEdit& combo = MakeCombo();
    combo.LoadFromXml(NParseDescription(
        R"(<comboedit><items><item text="alpha"/><item text="beta"/></items></comboedit>)"));
    ShowAndFocus(combo);
    combo.ShowMenu();
    Pump();
    NComboEditMenu& menu = combo.GetDropDown();
    // Index 1 is "beta". The rectangle is asked for once the menu is up, and the 3 pixel inset
    // puts the click inside the item instead of on its edge.
    const NRect second = menu.GetItemRectangle(1);
    Desktop().AdvanceClock(200);
    ClickAt(menu, second.left + 3, second.top + 3);
    Pump();
    EXPECT_EQ(Utf8(combo.GetText()), "beta");
}

} // namespace
