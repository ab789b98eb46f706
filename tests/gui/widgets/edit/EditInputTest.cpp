/*
 * Sends keys, typed text and mouse input to a focused edit and checks where the cursor lands, what
 * is selected and which notices are posted. Expected positions count from the start of the whole
 * text, with a line break taking one position, so in a multi-line edit they are the line's start
 * plus the column. Mouse points are built from the text's left edge, the character width and the
 * line height of the test font.
 */
#include "EditTestSupport.h"

#include "foundation/text/NBaseLetter.h"

#include <gtest/gtest.h>

namespace {

// The Windows virtual-key codes that Key() and Takes() send; typed characters go through Type()
// instead.
enum : uint32_t {
    kBackspace = 8,
    kTab = 9,
    kEnter = 13,
    kPageDown = 34,
    kEnd = 35,
    kHome = 36,
    kLeft = 37,
    kUp = 38,
    kRight = 39,
    kDown = 40,
    kDelete = 46,
};

using EditTyping = EditFixture;
using EditKeys = EditFixture;
using EditMouse = EditFixture;

} // namespace

// A change notice is expected just when something got in, so a refused character must stay silent.
TEST_F(EditTyping, FilterMaximumLengthAndReadOnlyDecideWhatIsInserted) {
    struct Case {
        const NCharFilter::Interface* filter;
        int32_t maxLength;
        bool readOnly;
        const char* typed;
        const char* expected;
    };
    // The integer filter keeps "1-2" of "a1-b2.", as it judges characters and not whether the
    // result is a number. The literal with control characters is split before its b, which would
    // otherwise be read as one more digit of \x7f.
    const Case cases[] = {
        {&NAllFilter, NEdit::kUnlimitedLength, false, "ab 1-", "ab 1-"},
        {&NIntegerFilter, NEdit::kUnlimitedLength, false, "a1-b2.", "1-2"},
        {&NAllFilter, 3, false, "abcdef", "abc"},
        {&NAllFilter, NEdit::kUnlimitedLength, true, "abc", ""},
        // Control characters, also the one that Ctrl+Backspace types.
        {&NAllFilter, NEdit::kUnlimitedLength, false,
         "a\x01\x1f\x7f"
         "b",
         "ab"},
    };
    for (const Case& c : cases) {
        NEdit& edit = MakeEdit("");
        edit.SetFilter(*c.filter);
        edit.SetMaxLength(c.maxLength);
        edit.SetOption(NEdit::Option::ReadOnly, c.readOnly);
        NPostCounter changes(edit.changeEvent);
        Type(c.typed);
        EXPECT_EQ(Utf8(edit.GetText()), c.expected) << c.typed;
        EXPECT_EQ(changes.Delivered() > 0, *c.expected != 0) << c.typed;
        delete &edit;
    }
}

// The selection has to go before the length is checked: four of four characters are used, but
// removing "bc" leaves two and makes room for the X. The cursor then stands behind it, at 2.
TEST_F(EditTyping, TypingReplacesTheSelectionAlsoWhenTheTextIsFull) {
    NEdit& edit = MakeEdit("abcd");
    edit.SetMaxLength(4);
    edit.SetSelection(1, 3);
    edit.SetCursorPosition(3);
    Type("X");
    EXPECT_EQ(Utf8(edit.GetText()), "aXd");
    EXPECT_EQ(edit.GetCursorPosition(), 2);
    EXPECT_FALSE(edit.HasSelection());
}

// From position 2 Backspace takes the b and leaves the cursor at 1, where Delete takes the c. Two
// keys on an empty text still post two notices, while a read-only edit posts none.
TEST_F(EditTyping, BackspaceAndDeleteRemoveOneCharacterOrTheSelectionAndAlwaysPostAChange) {
    NEdit& edit = MakeEdit("abcd");
    NPostCounter changes(edit.changeEvent);
    edit.SetCursorPosition(2);
    Key(kBackspace);
    EXPECT_EQ(Utf8(edit.GetText()), "acd");
    Key(kDelete);
    EXPECT_EQ(Utf8(edit.GetText()), "ad");
    EXPECT_EQ(edit.GetCursorPosition(), 1);
    edit.SetSelection(0, 2);
    Key(kDelete);
    EXPECT_EQ(Utf8(edit.GetText()), "");
    EXPECT_EQ(changes.Delivered(), 3);
    // Nothing left to remove: still a change notice, as the user pressed the key.
    Key(kBackspace);
    Key(kDelete);
    EXPECT_EQ(changes.Delivered(), 2);

    edit.SetText("xy");
    edit.SetOption(NEdit::Option::ReadOnly, true);
    Key(kBackspace);
    EXPECT_EQ(Utf8(edit.GetText()), "xy");
    EXPECT_EQ(changes.Delivered(), 0);
}

// The z is refused, since "ab" already fills the maximum of 2. Tab and line break are inserted all
// the same, so the text ends up with four characters.
TEST_F(EditTyping, CtrlTabAndMultiLineEnterInsertPastTheMaximumLength) {
    NEdit& edit = MakeEdit("ab", true, {124, 60});
    edit.SetMaxLength(2);
    edit.SetCursorPosition(1);
    Type("z");
    Key(kTab, kModCtrl);
    Key(kEnter);
    EXPECT_EQ(Utf8(edit.GetText()), "a\t\nb");
    EXPECT_EQ(edit.GetModel().GetLineCount(), 2);
    // Tab alone moves the focus on.
    NEdit& other = window.AddChild<NEdit>("other", "");
    // The ring is rebuilt after the new edit was added, so that Tab has somewhere to go.
    window.BuildTabRing();
    Key(kTab);
    EXPECT_TRUE(other.HasFocus());
    EXPECT_EQ(Utf8(edit.GetText()), "a\t\nb");
}

// Whether the edit takes Enter depends on the event having a handler; the counter created in
// between is that handler. In neither case does a single-line edit insert anything.
TEST_F(EditKeys, EnterPostsTheEnterEventOrIsLeftToTheWindow) {
    NEdit& edit = MakeEdit("x");
    EXPECT_FALSE(Takes(edit, kEnter)) << "no handler: a dialog's default button sees it";
    NPostCounter enters(edit.enterEvent);
    EXPECT_TRUE(Takes(edit, kEnter));
    EXPECT_EQ(enters.Delivered(), 1);
    EXPECT_EQ(Utf8(edit.GetText()), "x");
}

TEST_F(EditKeys, ArrowsHomeAndEndMoveAndShiftSelects) {
    NEdit& edit = MakeEdit("hello world");
    edit.SetCursorPosition(0);
    Key(kRight, kModShift);
    Key(kRight, kModShift);
    EXPECT_EQ(Selected(edit), "he");
    // Back over the start of that selection: an empty selection, which covers nothing.
    Key(kLeft, kModShift);
    Key(kLeft, kModShift);
    EXPECT_FALSE(edit.HasSelection());
    EXPECT_FALSE(edit.GetMenuEntries()[NEdit::kMenuCopy].enabled);

    Key(kEnd, kModShift);
    EXPECT_EQ(Selected(edit), "hello world");
    Key(kLeft);
    EXPECT_EQ(edit.GetCursorPosition(), 0) << "Left without Shift goes to the selection's start";
    EXPECT_FALSE(edit.HasSelection());
    // Shift+Home selects backwards from 11, so the cursor is at 0 when Right is pressed. The jump
    // to 11 shows that Right goes to the selection's end and not one step on from the cursor.
    Key(kEnd);
    Key(kHome, kModShift);
    Key(kRight);
    EXPECT_EQ(edit.GetCursorPosition(), 11) << "Right without Shift goes to the selection's end";
    Key('A', kModCtrl);
    EXPECT_EQ(Selected(edit), "hello world");
    // Down moves the focus on from a single-line edit.
    NEdit& other = window.AddChild<NEdit>("other", "");
    window.BuildTabRing();
    Key(kDown);
    EXPECT_TRUE(other.HasFocus());
    EXPECT_EQ(edit.GetCursorPosition(), 11);
}

// The lines start at 0, 7, 10 and 19. Down from column 4 stops at the end of "ab", 7 + 2 = 9, and
// the next Down gives 10 + 2 = 12: the column is taken from where the cursor is now, and the
// earlier column 4 is not remembered.
TEST_F(EditKeys, UpDownAndPageKeysKeepThePixelColumnInAMultiLineEdit) {
    NEdit& edit = MakeEdit("abcdef\nab\nabcdefgh\nx", true, {124, 4 + 2 * 8});
    edit.SetCursorPosition(4);
    Key(kDown);
    EXPECT_EQ(edit.GetCursorPosition(), 9) << "the end of the shorter line";
    Key(kDown, kModShift);
    EXPECT_EQ(edit.GetCursorPosition(), 12);
    EXPECT_EQ(Selected(edit), "\nab");
    Key(kUp);
    Key(kUp);
    EXPECT_EQ(edit.GetCursorPosition(), 2);
    Key(kPageDown);
    EXPECT_EQ(edit.GetCursorPosition(), 12) << "two visible lines down";
    EXPECT_EQ(edit.GetFirstVisibleLine(), 1);
    Key(kEnd);
    EXPECT_EQ(edit.GetCursorPosition(), 18);
    Key(kHome);
    EXPECT_EQ(edit.GetCursorPosition(), 10);
}

// The cursor is shown at first and switches at each interval. Losing the focus must hide it and
// also stop the timer, which would otherwise show it again.
TEST_F(EditKeys, LostFocusStopsTheBlinkAndTheTimerTogglesIt) {
    NEdit& edit = MakeEdit("x");
    EXPECT_TRUE(edit.IsCursorShown());
    Desktop().AdvanceClock(NEdit::kBlinkMilliseconds);
    EXPECT_FALSE(edit.IsCursorShown());
    Desktop().AdvanceClock(NEdit::kBlinkMilliseconds);
    EXPECT_TRUE(edit.IsCursorShown());
    window.AddChild<NEdit>("other", "").SetFocus();
    Pump();
    EXPECT_FALSE(edit.IsCursorShown());
    EXPECT_FALSE(edit.GetState().timerRunning);
}

TEST_F(EditMouse, ClicksLandBeforeTheCharacterUnderThePointerAndDragsSelect) {
    NEdit& edit = MakeEdit("abcdefgh");
    // The point is 5 pixels into the third character and still gives the position before it, 2,
    // with no rounding to the nearer edge.
    ClickAt(edit, kTextLeft + 2 * kCharWidth + 5, 10);
    EXPECT_EQ(edit.GetCursorPosition(), 2);
    MoveTo(edit, kTextLeft + 1, 10);
    Desktop().PressButton(kModLeftButton);
    MoveTo(edit, kTextLeft + 4 * kCharWidth, 10);
    Desktop().ReleaseButton(kModLeftButton);
    Pump();
    EXPECT_EQ(Selected(edit), "abcd");
    EXPECT_EQ(edit.GetCursorPosition(), 4);
}

// The click is on the e, at 5. The hyphen bounds the word, so "def" from 4 to 7 is selected with
// the cursor left inside it.
TEST_F(EditMouse, DoubleClickSelectsTheWordAndLeavesTheCursorWhereClicked) {
    NEdit& edit = MakeEdit("abc-def");
    MoveTo(edit, kTextLeft + 5 * kCharWidth + 1, 10);
    Desktop().DoubleClick(kModLeftButton);
    Pump();
    EXPECT_EQ(Selected(edit), "def");
    EXPECT_EQ(edit.GetCursorPosition(), 5);
}

TEST_F(EditMouse, MultiLineClicksFindTheRowAndCentredTextKeepsTheCursor) {
    NEdit& edit = MakeEdit("abc\ndefgh", true, {124, 40});
    // The 2 is the top edge of the text; 3 pixels into the second row at column 3 gives 4 + 3 = 7.
    ClickAt(edit, kTextLeft + 3 * kCharWidth + 1, 2 + kLineHeight + 3);
    EXPECT_EQ(edit.GetCursorPosition(), 7);
    ClickAt(edit, kTextLeft + 90, 30);
    EXPECT_EQ(edit.GetCursorPosition(), 9) << "past the last line's end";
    edit.SetOption(NEdit::Option::CenterText, true);
    // With centred text a click does not move the cursor, so it stays at 9 although the point is
    // in the first row.
    ClickAt(edit, kTextLeft + 1, 3);
    EXPECT_EQ(edit.GetCursorPosition(), 9);
}

TEST_F(EditMouse, TheWheelScrollsAMultiLineEditThroughItsBar) {
    NEdit& edit = MakeEdit("0\n1\n2\n3\n4\n5\n6\n7\n8\n9", true, {124, 4 + 3 * kLineHeight});
    MoveTo(edit, 10, 10);
    // A wheel notch is 120, so this is two notches down, and each one scrolls by a line.
    Desktop().TurnWheel(-2 * 120);
    Pump();
    EXPECT_EQ(edit.GetFirstVisibleLine(), 2);
    EXPECT_EQ(edit.GetCursorPosition(), 0) << "scrolling leaves the cursor";
    ClickAt(edit, kTextLeft + 1, 3);
    EXPECT_EQ(edit.GetCursorPosition(), 4) << "clicks land on the visible rows";
}

// The button goes up while another application is active, so the edit may not hear of it. The
// later move comes without the button held and must not go on with the old drag.
TEST_F(EditMouse, AMoveWithoutTheButtonAfterALostReleaseSelectsNothing) {
    NEdit& edit = MakeEdit("abcdefgh");
    MoveTo(edit, kTextLeft + 1, 10);
    Desktop().PressButton(kModLeftButton);
    Desktop().ActivateOtherApplication();
    Desktop().ReleaseButton(kModLeftButton);
    Desktop().ActivateWindow(window);
    MoveTo(edit, kTextLeft + 5 * kCharWidth, 10);
    Pump();
    EXPECT_FALSE(edit.HasSelection());
}
