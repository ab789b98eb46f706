/*
 * Clicks the keys of an on-screen keyboard tied to an edit and checks what arrives in the edit's
 * text. MakeKeyboard places the keyboard in the same window and focuses the edit; TypeAt then sets
 * text and cursor, clicks a run of keys and returns the result. The edit's filter is set before
 * the keyboard is made, and the tests check which key groups and enabled keys follow from it. The
 * rest covers automatic capitals, the caps modes with their boxes, the edit's own limits, and a
 * keyboard that outlives its edit.
 */
#include "KeyboardTestSupport.h"

#include "foundation/text/NBaseLetter.h"

#include <gtest/gtest.h>

namespace {

/// An edit in the window and, below it, a keyboard typing into it, as a dialog embeds one.
class KeyboardControl : public KeyboardFixture {
protected:
    NKeyboardControl& MakeKeyboard(NEdit& edit) {
        NKeyboardControl& keyboard = edit.CreateKeyboard(window);
        keyboard.StorePosition(10, 40);
        keyboard.StoreSize(860, 300);
        ShowAndFocus(edit);
        return keyboard;
    }
    /// Clicks the keys of `keys` (capitals for letters) with the edit's cursor at `cursor`.
    std::string TypeAt(NEdit& edit, NKeyboardControl& keyboard, const char* text, int32_t cursor,
                       const char* keys) {
        // The text goes in before the cursor because the position counts in the new text. The keys
        // are then clicked one by one, so the case of each letter can depend on what the key
        // before it wrote.
        edit.SetText(NString::FromNarrow(text));
        edit.SetCursorPosition(cursor);
        for (const char* key = keys; *key != 0; ++key)
            ClickKey(keyboard, *key);
        return Utf8(edit.GetText());
    }
};

} // namespace

TEST_F(KeyboardControl, ShowsTheKeyGroupsTheFilterCanUseAndDisablesWhatItRefuses) {
    struct Case {
        const char* name;
        const NCharFilter::Interface* filter;
        bool letters;
        bool digits;
        bool signs;
        const char* enabled;
        const char* disabled;
    };
    // The three flags name the expected groups, and the strings list single keys. A group can
    // appear with some keys disabled: the hexadecimal row shows the letters but refuses G, Q and
    // Z. The "alpha" row has no sign group, yet its "." and "-" must be found and enabled.
    const Case cases[] = {
        {"all", &NAllFilter, true, true, true, "QA1.-@", ""},
        {"letters", &NLettersFilter, true, false, false, "QZ", ""},
        {"alpha", &NAlphaFilter, true, true, false, "Q1.-", ""},
        {"alpha strict", &NAlphaStrictFilter, true, true, false, "Q1", ".-"},
        {"hexadecimal", &NIntegerHexaFilter, true, true, false, "ABCDEF09", "GQZ.-"},
        {"integer", &NIntegerFilter, false, true, false, "09-", "."},
        {"float", &NFloatFilter, false, true, false, "09-.", ""},
    };
    for (const Case& c : cases) {
        NEdit& edit = MakeEdit("");
        edit.SetFilter(*c.filter);
        NKeyboardControl& keyboard = MakeKeyboard(edit);
        EXPECT_EQ(FindControl(keyboard, "Letters") != nullptr, c.letters) << c.name;
        EXPECT_EQ(FindControl(keyboard, "AutoCapsLock") != nullptr, c.letters) << c.name;
        EXPECT_EQ(FindControl(keyboard, "Numbers") != nullptr, c.digits) << c.name;
        EXPECT_EQ(FindControl(keyboard, "SpecChar") != nullptr, c.signs) << c.name;
        EXPECT_NE(FindControl(keyboard, "BackSpace"), nullptr) << c.name;
        EXPECT_NE(FindControl(keyboard, "Delete"), nullptr) << c.name;
        // Tab and Enter are absent here because the edit has a single line; the multi-line test
        // expects both.
        EXPECT_EQ(FindControl(keyboard, "Tab"), nullptr) << c.name;
        EXPECT_EQ(FindControl(keyboard, "Enter"), nullptr) << c.name;
        for (const char* key = c.enabled; *key != 0; ++key) {
            NKeyboardKey* shown = keyboard.FindCharacterKey(static_cast<char16_t>(*key));
            ASSERT_NE(shown, nullptr) << c.name << " " << *key;
            EXPECT_TRUE(shown->GetState().enabled) << c.name << " " << *key;
        }
        for (const char* key = c.disabled; *key != 0; ++key) {
            // A refused character may have no key at all or a disabled one; both count as refused.
            // An accepted character must have an enabled key.
            if (NKeyboardKey* shown = keyboard.FindCharacterKey(static_cast<char16_t>(*key))) {
                EXPECT_FALSE(shown->GetState().enabled) << c.name << " " << *key;
            }
        }
        // Without the letters the number group must be at least 150 wide.
        if (!c.letters) {
            EXPECT_GE(FindControl(keyboard, "Numbers")->GetWidth(), 150) << c.name;
        }
        delete &keyboard;
        delete &edit;
    }
}

TEST_F(KeyboardControl, MultiLineEditsGetTabAndEnterWhichInsertTheirCharactersPastTheFilter) {
    auto& edit = MakeEdit<NMultiLineEdit>("ab", {200, 60});
    // The strict filter is set to show that Tab and Enter get past it: at cursor 1 in "ab" they
    // give "a", tab, line feed, "b".
    edit.SetFilter(NAlphaStrictFilter);
    NKeyboardControl& keyboard = MakeKeyboard(edit);
    ASSERT_NE(FindControl(keyboard, "Tab"), nullptr);
    ASSERT_NE(FindControl(keyboard, "Enter"), nullptr);
    edit.SetCursorPosition(1);
    ClickKey(keyboard, "Tab");
    ClickKey(keyboard, "Enter");
    EXPECT_EQ(Utf8(edit.GetText()), "a\t\nb");
    edit.SetText(NString::FromNarrow("abcd"));
    // From cursor 2 in "abcd", BackSpace removes the "b" before it and Delete the "c" after it,
    // which leaves "ad".
    edit.SetCursorPosition(2);
    ClickKey(keyboard, "BackSpace");
    ClickKey(keyboard, "Delete");
    EXPECT_EQ(Utf8(edit.GetText()), "ad");
}

TEST_F(KeyboardControl, AutoCapsWritesACapitalAtTheStartOfTheTextAndOfEverySentence) {
    struct Case {
        const char* text;
        int32_t cursor;
        const char* keys;
        const char* expected;
    };
    // A capital is due at the start of the text, or after ".", "!" or "?" with blanks, a line feed
    // or an opening bracket between. A comma, a digit or a letter before the cursor gives a small
    // letter. In the first row "B" comes out small because "A" already stands before it, and in
    // the last row the typed "1" has used up the start.
    const Case cases[] = {
        {"", 0, "AB", "Ab"},
        {"Hi. ", 4, "A", "Hi. A"},
        {"Hi, ", 4, "A", "Hi, a"},
        {"Stop!\n", 6, "A", "Stop!\nA"},
        {"Why? (", 6, "A", "Why? (A"},
        {"word", 2, "A", "woard"},
        {"route 9 ", 8, "A", "route 9 a"},
        {"text", 0, "A", "Atext"},
        {"", 0, "1A", "1a"},
    };
    NEdit& edit = MakeEdit("");
    NKeyboardControl& keyboard = MakeKeyboard(edit);
    ASSERT_EQ(keyboard.GetCapsMode(), NKeyboardControl::CapsMode::Auto);
    for (const Case& c : cases)
        EXPECT_EQ(TypeAt(edit, keyboard, c.text, c.cursor, c.keys), c.expected) << c.text;
    // With a selection, the text before the selection decides, and the key replaces it.
    edit.SetText("One. two");
    edit.SetSelection(5, 8);
    ClickKey(keyboard, 'T');
    EXPECT_EQ(Utf8(edit.GetText()), "One. T");
    edit.SetText("one two");
    // The selection is given backwards, from 7 to 4. The text that decides must still end at its
    // lower end, "one ", so the letter is small.
    edit.SetSelection(7, 4);
    ClickKey(keyboard, 'T');
    EXPECT_EQ(Utf8(edit.GetText()), "one t");
}

TEST_F(KeyboardControl, CapsLockAndDisabledModesFixTheCaseAndTheBoxesStayExclusive) {
    NEdit& edit = MakeEdit("");
    NKeyboardControl& keyboard = MakeKeyboard(edit);
    // The boxes are looked up by name and cast without a type check, so these names must belong to
    // check boxes. A failed lookup stays null through the cast and is caught by the assertion
    // below.
    auto* autoBox = static_cast<NCheckBox*>(FindControl(keyboard, "AutoCapsLock"));
    auto* lockBox = static_cast<NCheckBox*>(FindControl(keyboard, "CapsLock"));
    auto* offBox = static_cast<NCheckBox*>(FindControl(keyboard, "NoCapsLock"));
    ASSERT_TRUE(autoBox != nullptr && lockBox != nullptr && offBox != nullptr);

    ClickAt(*lockBox, 4, 4);
    Pump();
    EXPECT_EQ(keyboard.GetCapsMode(), NKeyboardControl::CapsMode::Lock);
    EXPECT_EQ(autoBox->GetCheck(), NCheckBoxState::Off);
    // The letters go to the end of a word, where the automatic mode would write "wordab".
    EXPECT_EQ(TypeAt(edit, keyboard, "word", 4, "AB"), "wordAB");

    ClickAt(*offBox, 4, 4);
    Pump();
    EXPECT_EQ(keyboard.GetCapsMode(), NKeyboardControl::CapsMode::Off);
    EXPECT_EQ(lockBox->GetCheck(), NCheckBoxState::Off);
    // An empty text is where the automatic mode would write "Ab", so the small "a" comes from the
    // mode.
    EXPECT_EQ(TypeAt(edit, keyboard, "", 0, "AB"), "ab");

    // Here the mode is set by code and not by a click, and the boxes must follow it.
    keyboard.SetCapsMode(NKeyboardControl::CapsMode::Auto);
    EXPECT_EQ(autoBox->GetCheck(), NCheckBoxState::On);
    EXPECT_EQ(offBox->GetCheck(), NCheckBoxState::Off);
    EXPECT_EQ(TypeAt(edit, keyboard, "", 0, "AB"), "Ab");
}

TEST_F(KeyboardControl, TheEditsOwnRulesDecideWhatAKeyChanges) {
    NEdit& edit = MakeEdit("");
    NKeyboardControl& keyboard = MakeKeyboard(edit);
    NPostCounter changes(edit.changeEvent);
    edit.SetMaxLength(3);
    // "ab" has room for one more character under the limit of 3: "c" goes in, D and E are refused.
    EXPECT_EQ(TypeAt(edit, keyboard, "ab", 2, "CDE"), "abc");
    // One post for three clicks: neither the refused keys nor the SetText inside TypeAt count.
    EXPECT_EQ(changes.Delivered(), 1);

    // The length limit is lifted first, so that only the read-only option can refuse the next
    // keys.
    edit.SetMaxLength(NEdit::kUnlimitedLength);
    edit.SetOption(NEdit::Option::ReadOnly, true);
    // The text goes from "abc" to "ab" here, so SetText still works on a read-only edit while the
    // keys do not.
    EXPECT_EQ(TypeAt(edit, keyboard, "ab", 2, "C"), "ab");
    ClickKey(keyboard, "BackSpace");
    EXPECT_EQ(Utf8(edit.GetText()), "ab");
    // The 0 after the earlier 1 means that each call counts only the posts since the last one.
    EXPECT_EQ(changes.Delivered(), 0);
}

TEST_F(KeyboardControl, AKeyOfADisabledOrForgottenTargetDoesNothing) {
    NEdit& edit = MakeEdit("");
    edit.SetFilter(NIntegerFilter);
    NKeyboardControl& keyboard = MakeKeyboard(edit);
    // The integer filter refuses ".", so the click between the two digits leaves no trace.
    EXPECT_EQ(TypeAt(edit, keyboard, "", 0, "1.2"), "12");
    // The edit goes first and the keyboard stays. The next click must find no target, so the
    // keyboard has to drop its edit when that is deleted.
    delete &edit;
    ClickKey(keyboard, '3');
    EXPECT_EQ(keyboard.GetTargetEdit(), nullptr);
}
