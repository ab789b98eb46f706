// The GUI description reader of edits: the options, the length that cuts the text given after it, the
// cursor and the selection held to the text, the show character and the filters by name.
#include "EditTestSupport.h"

#include "foundation/text/NBaseLetter.h"
#include "support/NDescriptionMarkup.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Supplies the bare edit that a markup is then loaded into, so what a check sees comes from the
// defaults and that markup alone.
class EditDescription : public EditFixture {
protected:
    /// An edit as the description loader makes it: empty, with its keyboard button.
    NEdit& MakeDescribedEdit() {
        // The last argument asks for the keyboard button. Without it GetKeyboardButton() is null,
        // and the checks of its visibility would dereference that.
        auto& edit = window.AddChild<NEdit>("edit", NString(), true);
        edit.StoreSize(200, 20);
        return edit;
    }
};

// Each row pairs a markup with a check of the edit after loading it. Numbers out of range are held
// to the nearest allowed value: a maxlength of -5 acts as 0 and leaves no text, a cursorpos of 10
// in "abc" becomes 3, and digits too long for an integer end at the limit on their side.
TEST_F(EditDescription, AttributesReachTheirProperties) {
    struct Case {
        const char* markup;
        std::function<bool(NEdit&)> holds;
    };
    const Case cases[] = {
        {R"(<edit/>)",
         [](NEdit& e) {
             // Filters are compared by address, so this tells which filter object is set.
             return e.HasOption(NEdit::Option::WrapLines) && !e.HasOption(NEdit::Option::ReadOnly) &&
                    e.GetMaxLength() == NEdit::kUnlimitedLength && &e.GetFilter() == &NAllFilter &&
                    e.GetKeyboardButton()->GetState().visible;
         }},
        {R"(<edit wraplines="0" multiline="1" centertext="1"/>)",
         [](NEdit& e) {
             return !e.HasOption(NEdit::Option::WrapLines) && e.HasOption(NEdit::Option::MultiLine) &&
                    e.HasOption(NEdit::Option::CenterText);
         }},
        {R"(<edit readonly="1"/>)",
         [](NEdit& e) {
             return e.HasOption(NEdit::Option::ReadOnly) && !e.GetKeyboardButton()->GetState().visible;
         }},
        {R"(<edit text="abcdef" maxlength="3"/>)",
         [](NEdit& e) { return Utf8(e.GetText()) == "abc" && e.GetMaxLength() == 3; }},
        {R"(<edit text="abc" maxlength="-5"/>)", [](NEdit& e) { return e.GetText().IsEmpty(); }},
        {R"(<edit maxlength="99999999999999999999999"/>)",
         [](NEdit& e) { return e.GetMaxLength() == NEdit::kUnlimitedLength; }},
        {R"(<edit text="abc" cursorpos="10"/>)", [](NEdit& e) { return e.GetCursorPosition() == 3; }},
        {R"(<edit text="abc" cursorpos="-99999999999999999999"/>)",
         [](NEdit& e) { return e.GetCursorPosition() == 0; }},
        {R"(<edit text="secret" showchar="*#"/>)",
         [](NEdit& e) { return e.GetShowCharacter() == u'*' && Utf8(e.GetDisplayText()) == "******"; }},
        {R"(<edit showchar=""/>)", [](NEdit& e) { return e.GetShowCharacter() == 0; }},
        {R"(<edit text="hello" selectionstart="1" selectionend="3"/>)",
         [](NEdit& e) { return Selected(e) == "el"; }},
        {R"(<edit text="hello" selectionstart="3" selectionend="99"/>)",
         [](NEdit& e) { return Selected(e) == "lo"; }},
        {R"(<edit filter="Float"/>)", [](NEdit& e) { return &e.GetFilter() == &NFloatFilter; }},
        {R"(<edit filter="INT"/>)", [](NEdit& e) { return &e.GetFilter() == &NIntegerFilter; }},
        {R"(<edit filter="hex"/>)", [](NEdit& e) { return &e.GetFilter() == &NAllFilter; }},
    };
    // A new edit per row keeps one row's attributes from reaching the next.
    for (const Case& c : cases) {
        NEdit& edit = MakeDescribedEdit();
        edit.LoadFromXml(NParseDescription(c.markup));
        EXPECT_TRUE(c.holds(edit)) << c.markup;
    }
}

// SetSelection takes the fixed end first and the moving end second. From (1, 4), a selectionend of
// 2 gives (1, 2), which is "b". A selectionstart of 5 then gives (5, 2), and this backward range
// covers characters 2 to 4, "cde".
TEST_F(EditDescription, ASelectionEndNotGivenIsTheSelectionsEndNow) {
    NEdit& edit = MakeDescribedEdit();
    edit.SetText("abcdef");
    edit.SetSelection(1, 4);
    edit.LoadFromXml(NParseDescription(R"(<edit selectionend="2"/>)"));
    EXPECT_EQ(Selected(edit), "b");
    edit.LoadFromXml(NParseDescription(R"(<edit selectionstart="5"/>)"));
    EXPECT_EQ(Selected(edit), "cde") << "the fixed end moved, the moving end stayed";
}

// Loading a filter does not go back over the text, so the x stays. Typing tests character by
// character: the a and the point are dropped, while the minus passes even in the middle of the
// text.
TEST_F(EditDescription, AFilterOnlyRulesWhatTheUserTypes) {
    NEdit& edit = MakeEdit("x1");
    edit.LoadFromXml(NParseDescription(R"(<edit filter="int" cursorpos="2"/>)"));
    Type("a-7.");
    EXPECT_EQ(Utf8(edit.GetText()), "x1-7") << "the text given stays; typing keeps to the filter";
}

} // namespace
