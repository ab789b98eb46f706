/*
 * Drives a combo edit and its drop-down list with simulated keys and clicks, then compares the
 * edit's text, the list's visibility and the posted change events. MakeCombo fills the list and
 * gives the edit the focus, Key and Choose send input and pump the events it caused, and IsDown
 * tells whether the list is showing. A test opens the list and pumps before it asks for item
 * rectangles or clicks in it. The tests cover choosing and cancelling, the ways to open the list,
 * deletion while it is down, and replacing the items.
 */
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
        // SetItems returns the number of items it took, so a dropped text shows up here and not
        // later as a wrong index.
        EXPECT_EQ(combo.SetItems(texts), static_cast<int32_t>(items.size()));
        ShowAndFocus(combo);
        return combo;
    }
    void Key(uint32_t key) {
        Desktop().KeyDown(key);
        Desktop().KeyUp(key);
        Pump();
    }
    bool IsDown(NComboEdit& combo) { return Desktop().IsWindowVisible(combo.GetDropDown()); }
    /// Clicks the drop-down's item `index`.
    void Choose(NComboEdit& combo, int32_t index) {
        // The list must already be down, as the click goes to the item's place in the shown menu.
        NComboEditMenu& menu = combo.GetDropDown();
        const NRect item = menu.GetItemRectangle(index);
        // Clicks right after a window was hidden are dropped.
        Desktop().AdvanceClock(200);
        ClickAt(menu, item.left + 3, item.top + 3);
        Pump();
    }
};

} // namespace

// The rows "ABCDEF" and "abcdef" differ in case only: the first replaces the text and posts once,
// the second equals the present text and posts nothing, so the comparison is case-sensitive.
TEST_F(ComboEdit, AChoiceReplacesTheTextExactlyAndPostsOnlyARealChange) {
    struct Case {
        int32_t chosen;
        const char* expected;
        int posts;
    };
    // -1: Escape after hovering over an item.
    for (const Case& c :
         {Case{-1, "abcdef", 0}, Case{0, "one", 1}, Case{1, "ABCDEF", 1}, Case{2, "abcdef", 0}}) {
        SCOPED_TRACE(c.chosen);
        NComboEdit& combo = MakeCombo("abcdef", {"one", "ABCDEF", "abcdef"});
        // A cursor near the end and a selection give the choice something to disturb: after a
        // change the selection must be gone and the cursor kept as far as the new text allows.
        combo.SetCursorPosition(5);
        combo.SetSelection(1, 3);
        NPostCounter changes(combo.changeEvent);
        combo.ShowMenu();
        Pump();
        ASSERT_TRUE(IsDown(combo));
        NComboEditMenu& menu = combo.GetDropDown();
        EXPECT_EQ(menu.GetItemCount(), 3);
        EXPECT_EQ(Utf8(menu.GetItemText(1)), "ABCDEF");
        if (c.chosen < 0) {
            // The pointer rests on "ABCDEF", which differs from the edit's text, so a text taken
            // over by hovering alone would be noticed.
            const NRect item = menu.GetItemRectangle(1);
            MoveTo(menu, item.left + 3, item.top + 3);
            Key(kKeyEscape);
        } else {
            Choose(combo, c.chosen);
        }
        EXPECT_FALSE(IsDown(combo));
        // The id is 0 whichever item was chosen and -1 after Escape, so it tells that a choice was
        // made but not which one.
        EXPECT_EQ(menu.GetChosenId(), c.chosen < 0 ? -1 : 0);
        EXPECT_EQ(Utf8(combo.GetText()), c.expected);
        EXPECT_EQ(changes.Delivered(), c.posts);
        if (c.posts > 0) {
            // "one" has 3 characters, so the cursor moves from 5 to 3; "ABCDEF" has 6, so it stays
            // at 5.
            EXPECT_EQ(combo.GetCursorPosition(), std::min(5, combo.GetText().GetLength()));
            EXPECT_FALSE(combo.HasSelection());
        }
        delete &combo;
    }
}

TEST_F(ComboEdit, UpDownAndTheButtonOpenTheListAlsoWhenReadOnlyWhileSpaceTypesABlank) {
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        NComboEdit& combo = MakeCombo("a", {"b"});
        combo.SetOption(NEdit::Option::ReadOnly, readOnly);
        combo.SetCursorPosition(1);
        for (const uint32_t key : {kKeyUp, kKeyDown}) {
            // The focus is set again for each key, so that Up and Down both start from the edit
            // with its list closed.
            ShowAndFocus(combo);
            Key(key);
            EXPECT_TRUE(IsDown(combo)) << key;
            Key(kKeyEscape);
            EXPECT_FALSE(IsDown(combo)) << key;
        }
        ShowAndFocus(combo);
        // Clicks right after a window was hidden are dropped.
        Desktop().AdvanceClock(200);
        ClickMiddle(combo.GetMenuButton());
        Pump();
        EXPECT_TRUE(IsDown(combo));
        // Enter takes the list's only item with no arrow key before it. The text becomes "b" in
        // the read-only round too: that option stops typing, not choosing.
        Key(kKeyEnter);
        EXPECT_FALSE(IsDown(combo));
        EXPECT_EQ(Utf8(combo.GetText()), "b");

        ShowAndFocus(combo);
        Desktop().TypeText(NString::FromNarrow(" "));
        Pump();
        EXPECT_FALSE(IsDown(combo));
        // The cursor was at 1 in "a" and is still at 1 in "b", so the typed blank lands at the
        // end.
        EXPECT_EQ(Utf8(combo.GetText()), readOnly ? "b" : "b ");
        delete &combo;
    }
}

TEST_F(ComboEdit, DeletingTheComboWhileItsListIsDownTakesTheListAway) {
    NComboEdit& combo = MakeCombo("a", {"b", "c"});
    combo.ShowMenu();
    Pump();
    ASSERT_TRUE(IsDown(combo));
    // The watch is taken before the deletion because it can still be asked afterwards, when a
    // reference to the list could not be used.
    const NControlWatch list = combo.GetDropDown().Watch();
    delete &combo;
    EXPECT_FALSE(list.IsAlive());
    // The pointer and keys that would have reached the list go nowhere harmful.
    Key(kKeyDown);
    Key(kKeyEnter);
    ClickAt(window, 5, 5);
    Pump();
}

TEST_F(ComboEdit, SetItemsReplacesTheListWhichOpensWithTheNewTextsAndTheHelpAddsTheListLine) {
    NComboEdit& combo = MakeCombo("", {"x", "y"});
    NStringList texts;
    texts.Add(NString::FromNarrow("a much longer text"));
    EXPECT_EQ(combo.SetItems(texts), 1);
    combo.ShowMenu();
    Pump();
    // This reference is used again after the next SetItems, so the test relies on the combo
    // keeping the same menu object when its items change.
    NComboEditMenu& menu = combo.GetDropDown();
    ASSERT_EQ(menu.GetItemCount(), 1);
    EXPECT_EQ(Utf8(menu.GetItemText(0)), "a much longer text");
    // The text has 18 characters, and the items it replaces had one each. The width is a lower
    // bound, which leaves room for margins.
    EXPECT_GE(menu.GetWidth(), 18 * NTestStyle::kCharWidth) << "measured anew for the longer text";
    Key(kKeyEscape);

    // Without items the list opens empty, chooses nothing and shows the "no" cursor.
    EXPECT_EQ(combo.SetItems(NStringList()), 0);
    ShowAndFocus(combo);
    combo.ShowMenu();
    Pump();
    EXPECT_TRUE(IsDown(combo));
    EXPECT_EQ(menu.GetItemCount(), 0);
    NCursor* cursor = nullptr;
    EXPECT_EQ(menu.GetCursorAt(2, 2, cursor), NStdCursor::No);
    // With nothing to choose, Enter leaves the list down; Escape still closes it.
    Key(kKeyEnter);
    EXPECT_TRUE(IsDown(combo));
    Key(kKeyEscape);
    EXPECT_FALSE(IsDown(combo));
    EXPECT_EQ(Utf8(combo.GetText()), "");

    NXMLItem help("help");
    combo.GetHelpText(help);
    EXPECT_EQ(Utf8(help.GetAttributeOr("controlname", "")), "Combo-edit");
    std::string last;
    int lines = 0;
    NXMLItem::Iterator items(&help, "controlitem");
    // Only the last line is kept, so the test fixes the number of lines and the place and wording
    // of the list's line, but not the wording of the other five.
    while (NXMLItem* line = items.Next()) {
        last = Utf8(line->Text());
        ++lines;
    }
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(last, "<control>Up, Down or Space key</control> or a click on the button shows the menu.");
}
