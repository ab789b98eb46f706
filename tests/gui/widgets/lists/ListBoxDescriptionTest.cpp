// The GUI description reader of the list box's items: each "item" element a row after the rows there are,
// with its content and flags, and the list's "selected" read again so that it may name one of them.
#include "ListBoxTestSupport.h"

#include "support/NDescriptionMarkup.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ListBoxDescription : public NGuiFixture {
protected:
    NListBox& MakeList() { return MakeWindow({200, 100}, {0, 0}, NextId()).AddChild<NListBox>("list"); }
    static std::string TextsOf(const NListBox& list) {
        std::string texts;
        for (int32_t i = 0; i < list.GetItemCount(); ++i)
            texts += (i > 0 ? " " : "") + Utf8(list.GetItemText(i));
        return texts;
    }

private:
    const char* NextId() {
        id_ = "window" + std::to_string(++windows_);
        return id_.c_str();
    }
    std::string id_;
    int windows_ = 0;
};

TEST_F(ListBoxDescription, ItemsReadTheirContentAndFlagsAndFollowTheItemsThereAre) {
    NListBox& list = MakeList();
    list.AddItem(std::make_unique<NListBoxItem>(NMakeTextContent("first")));
    list.LoadFromXml(NParseDescription(R"(<listbox multiselect="1" itemchecks="1">
        <item text="plain"/>
        <item text="checked" check="1" hascheckbox="0"/>
        <item text="third" check="6" enabled="0" selected="1"/>
        <Item stml="&lt;b&gt;rich&lt;/b&gt;" check="-1"/>
        <value text="not an item"/>
    </listbox>)"));
    ASSERT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(TextsOf(list), "first plain checked third ");
    struct Expected {
        int32_t index;
        uint8_t flags;
    };
    using F = NItemFlags;
    const Expected expected[] = {
        {1, F::kDefault},
        {2, F::kEnabled | 1},
        {3, F::kHasCheckBox | F::kMarked | 2},
        {4, F::kDefault | 3},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(list.GetItemFlags(e.index), e.flags) << e.index;
    EXPECT_TRUE(list.GetItem(4)->content->HasRichText()) << "rich text, not its markup";
}

TEST_F(ListBoxDescription, SelectedMayNameAnItemJustAdded) {
    struct Case {
        const char* markup;
        int32_t current;
    };
    const Case cases[] = {
        {R"(<listbox selected="2"><item text="a"/><item text="b"/><item text="c"/></listbox>)", 2},
        {R"(<listbox selected="7"><item text="a"/><item text="b"/></listbox>)", 0},
        {R"(<listbox selected="-3"><item text="a"/><item text="b"/></listbox>)", 0},
    };
    for (const Case& c : cases) {
        NListBox& list = MakeList();
        list.LoadFromXml(NParseDescription(c.markup));
        EXPECT_EQ(list.GetCurrentIndex(), c.current) << c.markup;
    }
}

TEST_F(ListBoxDescription, AFailingItemLeavesTheItemsBeforeItCounted) {
    NListBox& list = MakeList();
    const std::string failure = NDescriptionFailure([&list] {
        list.LoadFromXml(NParseDescription(
            R"(<listbox><item text="a"/><item text="b"/><item text="c" alignment="middle"/></listbox>)"));
    });
    EXPECT_EQ(failure, "Invalid NAlignment identifier to parse (middle).");
    EXPECT_EQ(TextsOf(list), "a b");
    list.SetSelected(1, false);
    EXPECT_EQ(list.GetCurrentIndex(), 1) << "the items read before the failure are the list's";
}

} // namespace
