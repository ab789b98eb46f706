/*
 * Drives edits with simulated keys, clicks and menu choices as well as direct calls, and checks
 * the text, selection, cursor, clipboard and change notices that result. Ctrl keys and menu ids
 * lead to the same commands, so the tests hold both ways to the same rules on selection, read-only
 * and password. NPostCounter counts the notices posted since its last Delivered() call, which lets
 * one test check several steps in turn. User actions post a change notice; setters and loading a
 * state do not.
 */
#include "EditTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/threads/NERWLock.h"
#include "gui/system/NWindowServices.h"
#include "gui/widgets/NMenu.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using EditClipboard = EditFixture;
using EditCommands = EditFixture;
using EditProperties = EditFixture;

/// The clipboard failures shown to the user (recorded as warnings without an error box).
size_t ShownErrors(NWindowSystemWindowless& desktop) {
    return desktop.GetWarnings().size();
}

/// The test style with a font that was never sized: no line height, no glyphs.
class UnsizedFontStyle final : public NTestStyle {
public:
    // Ignores which font and control are asked for, so an edit under this style has no way to get
    // a usable font.
    NFont* GetStdFont(NStdFont, const NControl*, uint8_t) override { return &unsized_; }

private:
    NFont unsized_;
};

} // namespace

// The paste replaces characters 6 to 10, "world", and leaves the cursor behind what it put in: 6 +
// 5 = 11.
TEST_F(EditClipboard, CtrlCCopiesTheSelectionAndCtrlVReplacesIt) {
    NEdit& edit = MakeEdit("hello world");
    edit.SetSelection(0, 5);
    Key('C', kModCtrl);
    EXPECT_EQ(Clipboard(), "hello");
    edit.SetSelection(6, 11);
    edit.SetCursorPosition(11);
    Key('V', kModCtrl);
    EXPECT_EQ(Utf8(edit.GetText()), "hello hello");
    EXPECT_EQ(edit.GetCursorPosition(), 11);
    EXPECT_FALSE(edit.HasSelection());
}

// Windows reports AltGr as Ctrl and Alt together, so an edit that looked at Ctrl alone would take
// such a key for a command. A would then select, C would replace the clipboard text and V would
// insert "pasted"; the checks in and after the loop catch each of these.
TEST_F(EditClipboard, CtrlWithAltTypesTheCharacterOfAltGrAndCommandsNothing) {
    NEdit& edit = MakeEdit("keep");
    edit.SetCursorPosition(4);
    SetClipboard("pasted");
    for (const uint32_t key : {'A', 'C', 'V'}) {
        Key(key, kModCtrl | kModAlt);
        EXPECT_FALSE(edit.HasSelection()) << static_cast<char>(key);
    }
    EXPECT_EQ(Utf8(edit.GetText()), "keep");
    EXPECT_EQ(Clipboard(), "pasted");
    // The modifiers stay held while the character arrives, as on a real keyboard, so the character
    // must get in despite Ctrl being down.
    Desktop().SetHeldKeys(kModCtrl | kModAlt);
    Desktop().KeyDown('A');
    Desktop().TypeText(NString(u"\u0105"));
    Desktop().KeyUp('A');
    Desktop().SetHeldKeys(0);
    Pump();
    EXPECT_EQ(edit.GetText(), NString(u"keep\u0105"));
}

// Each paste goes between the two brackets, which shows that the text on both sides of the cursor
// survives.
TEST_F(EditClipboard, PastedTextIsFittedToTheEdit) {
    struct Case {
        bool multiLine;
        const NCharFilter::Interface* filter;
        int32_t maxLength;
        const char* pasted;
        const char* expected;
    };
    // On one line \r and \n each give a blank, hence two blanks between "ab" and "cd"; a
    // multi-line edit keeps just the \n. The integer filter drops single characters and not the
    // whole paste, so "x-12 y3.5" leaves "-1235". The maximum counts the text already there: with
    // 6 allowed and the brackets taking 2, four characters fit; with 2 allowed, none do.
    const Case cases[] = {
        // Line breaks and tabs become blanks on one line.
        {false, &NAllFilter, NEdit::kUnlimitedLength, "ab\r\ncd\te", "[ab  cd e]"},
        {true, &NAllFilter, NEdit::kUnlimitedLength, "ab\r\ncd", "[ab\ncd]"},
        {false, &NIntegerFilter, NEdit::kUnlimitedLength, "x-12 y3.5", "[-1235]"},
        {false, &NAllFilter, 6, "abcdef", "[abcd]"},
        {false, &NAllFilter, 2, "abcdef", "[]"},
    };
    for (const Case& c : cases) {
        NEdit& edit = MakeEdit("[]", c.multiLine, {124, 40});
        edit.SetFilter(*c.filter);
        edit.SetMaxLength(c.maxLength);
        edit.SetCursorPosition(1);
        SetClipboard(c.pasted);
        edit.Paste();
        EXPECT_EQ(Utf8(edit.GetText()), c.expected) << c.pasted;
        // The model keeps line data beside the text, so it is checked with the same font the edit
        // uses; a paste that changed just the text would show here.
        NEditFontMetrics metrics(Style().GetStdFont(NStdFont::Normal, &edit, 0));
        EXPECT_TRUE(edit.GetModel().IsConsistent(metrics));
        delete &edit;
    }
}

// The paste must have its text before it removes the selection. Done the other way round, a
// failure would already have lost "ab".
TEST_F(EditClipboard, AFailingPasteShowsTheErrorAndChangesNothing) {
    NEdit& edit = MakeEdit("abc");
    edit.SetSelection(0, 2);
    NPostCounter changes(edit.changeEvent);
    // The clipboard holds no text at all.
    NSetClipboardData(NRegisterClipboardFormat("Other"), {1, 2, 3});
    Key('V', kModCtrl);
    EXPECT_EQ(ShownErrors(Desktop()), 1u);
    EXPECT_EQ(Utf8(edit.GetText()), "abc");
    EXPECT_EQ(Selected(edit), "ab");
    EXPECT_EQ(changes.Delivered(), 0);
}

// Replaces the error box with one that tries the control's lock at the moment the message is
// shown. If the key handler still held the lock for writing, the attempt would fail.
TEST_F(EditClipboard, TheErrorBoxOfAKeyIsShownWithoutHoldingTheWindow) {
    // The error box is modal: while the user reads it, another thread may read the window's controls.
    class LockProbe final : public NErrorBox {
    public:
        explicit LockProbe(NControl& control) : control_(control) {}
        void ShowErrorMessage(const NString&, NControl*) override {
            ++shown;
            // The attempt is made on another thread, since a lock may let in the thread that
            // already holds it and so prove nothing.
            std::thread reader([this] {
                NSynchronizationObject* lock = control_.GetLock();
                // A timeout of 0 makes this a try: a lock that is held gives a failed check and
                // not a test that hangs.
                readable = lock->Acquire(NERWLock::kRead, 0) == 0;
                if (readable)
                    lock->Release(NERWLock::kRead);
            });
            // Joining before the return keeps the captured object alive for the thread and makes
            // its result visible to the checks.
            reader.join();
        }
        int shown = 0;
        bool readable = false;

    private:
        NControl& control_;
    };
    NEdit& edit = MakeEdit("abc");
    LockProbe box(edit);
    Manager().SetErrorBox(&box);
    NSetClipboardData(NRegisterClipboardFormat("Other"), {1, 2, 3});
    Key('V', kModCtrl);
    // The box is a local of this test, so the manager must let go of it before it is destroyed.
    Manager().SetErrorBox(nullptr);
    EXPECT_EQ(box.shown, 1);
    EXPECT_TRUE(box.readable);
}

// The mask changes only the display text; GetText() still returns the real one. Every way out is
// tried: the copy key, the cut command called directly although its entry is disabled, and the
// saved state.
TEST_F(EditClipboard, APasswordIsShownMaskedAndNeverLeavesTheEdit) {
    NEdit& edit = MakeEdit("secret");
    edit.SetShowCharacter(u'*');
    EXPECT_EQ(Utf8(edit.GetDisplayText()), "******");
    SetClipboard("before");
    Key('A', kModCtrl);
    Key('C', kModCtrl);
    edit.OnMenuItem(NEdit::kMenuCut);
    EXPECT_EQ(Clipboard(), "before");
    EXPECT_EQ(Utf8(edit.GetText()), "secret");
    const NEdit::MenuEntries entries = edit.GetMenuEntries();
    EXPECT_FALSE(entries[NEdit::kMenuCopy].enabled);
    EXPECT_FALSE(entries[NEdit::kMenuCut].enabled);

    NXMLItem state("edit");
    edit.SaveState(state);
    EXPECT_FALSE(state.HasAttribute("text"));

    // Nor does a double click tell its words apart: it selects all of it.
    edit.SetText("ab-cd");
    // The pointer is on the first character, so a selection by words would stop at the hyphen and
    // give "ab", telling the user where the first word ends.
    MoveTo(edit, kTextLeft + 1, 10);
    Desktop().DoubleClick(kModLeftButton);
    Pump();
    EXPECT_EQ(Selected(edit), "ab-cd");
}

TEST_F(EditCommands, EnabledRulesFollowSelectionTextReadOnlyAndClipboard) {
    NEdit& edit = MakeEdit("");
    // One digit per entry in menu order, which is Copy, Paste, Cut, Clear.
    auto enabled = [&edit] {
        std::string flags;
        for (const NEdit::MenuEntry& entry : edit.GetMenuEntries())
            flags += entry.enabled ? '1' : '0';
        return flags;
    };
    // Paste needs no text and Clear needs some, while Copy and Cut need a selection. Read-only
    // leaves just Copy, and switching the Clipboard option off takes away Copy and Paste but not
    // Cut and Clear.
    EXPECT_EQ(enabled(), "0100");
    edit.SetText("abc");
    EXPECT_EQ(enabled(), "0101");
    edit.SetSelection(0, 2);
    EXPECT_EQ(enabled(), "1111");
    edit.SetOption(NEdit::Option::ReadOnly, true);
    EXPECT_EQ(enabled(), "1000");
    edit.SetOption(NEdit::Option::ReadOnly, false);
    edit.SetOption(NEdit::Option::Clipboard, false);
    EXPECT_EQ(enabled(), "0011");
    const NEdit::MenuEntries entries = edit.GetMenuEntries();
    EXPECT_STREQ(entries[2].caption, "Cut");
    EXPECT_EQ(entries[2].icon, NStdIcon::Delete);
}

TEST_F(EditCommands, EachCommandActsAndACancelledMenuDoesNothing) {
    NEdit& edit = MakeEdit("one two");
    NPostCounter changes(edit.changeEvent);
    // An id of -1 stands for a menu closed without a choice.
    edit.OnMenuItem(-1);
    EXPECT_EQ(changes.Delivered(), 0);

    edit.SetSelection(0, 3);
    edit.OnMenuItem(NEdit::kMenuCopy);
    EXPECT_EQ(Clipboard(), "one");
    edit.SetSelection(3, 7);
    edit.OnMenuItem(NEdit::kMenuCut);
    EXPECT_EQ(Clipboard(), " two") << "Cut puts the text on the clipboard";
    EXPECT_EQ(Utf8(edit.GetText()), "one");
    edit.SetCursorPosition(0);
    edit.OnMenuItem(NEdit::kMenuPaste);
    EXPECT_EQ(Utf8(edit.GetText()), " twoone");
    edit.OnMenuItem(NEdit::kMenuClear);
    EXPECT_EQ(Utf8(edit.GetText()), "");
    // Cut, Paste and Clear changed the text once each; Copy posts nothing.
    EXPECT_EQ(changes.Delivered(), 3);
    // Disabled now (nothing to clear or cut): nothing happens.
    edit.OnMenuItem(NEdit::kMenuClear);
    edit.OnMenuItem(NEdit::kMenuCut);
    EXPECT_EQ(changes.Delivered(), 0);
}

// Follows the menu through its life: opened by a right click, cancelled, replaced by a new one,
// used, and at last deleted together with its edit.
TEST_F(EditCommands, RightClickOpensTheCommandsAsAMenuWhoseChoiceActs) {
    NEdit& edit = MakeEdit("one two");
    edit.SetSelection(0, 3);
    NPostCounter changes(edit.changeEvent);
    ClickAt(edit, kTextLeft + 2, 5, kModRightButton);
    Pump();
    NMenu* menu = edit.GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Desktop().IsWindowVisible(*menu));
    ASSERT_EQ(menu->GetItemCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        // The item ids equal their positions, which is why the kMenu constants serve below as
        // indexes into the menu too.
        EXPECT_EQ(menu->GetItem(i)->id, i);
        EXPECT_NE(menu->GetItemFlags(i) & NItemFlags::kEnabled, 0) << i;
    }
    // Escape cancels: nothing happens.
    Key(kKeyEscape);
    // Clicks right after a window was hidden are dropped.
    Desktop().AdvanceClock(200);
    EXPECT_FALSE(Desktop().IsWindowVisible(*menu));
    EXPECT_EQ(Utf8(edit.GetText()), "one two");
    EXPECT_EQ(changes.Delivered(), 0);

    // The next right click makes a new menu, here without the selection's commands; "Clear" clears.
    edit.SetSelection(-1, -1);
    // The watch is taken while the first menu still exists. Once the next right click has replaced
    // it, the old pointer may not be used, and the watch can still tell that the menu is gone.
    const NControlWatch first = menu->Watch();
    ClickAt(edit, kTextLeft + 2, 5, kModRightButton);
    Pump();
    EXPECT_FALSE(first.IsAlive());
    menu = edit.GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetItemFlags(NEdit::kMenuCut) & NItemFlags::kEnabled, 0);
    // The item's rectangle is in the menu's own coordinates, so the click is sent to the menu and
    // not to the edit; 3 pixels in from the corner is inside the item.
    const NRect clear = menu->GetItemRectangle(NEdit::kMenuClear);
    ClickAt(*menu, clear.left + 3, clear.top + 3);
    Pump();
    EXPECT_FALSE(Desktop().IsWindowVisible(*menu));
    EXPECT_EQ(Utf8(edit.GetText()), "");
    EXPECT_EQ(changes.Delivered(), 1);

    // An edit deleted while its menu is open takes the menu with it.
    Desktop().AdvanceClock(200);
    ClickAt(edit, kTextLeft + 2, 5, kModRightButton);
    Pump();
    const NControlWatch open = edit.GetContextMenu()->Watch();
    ASSERT_TRUE(Desktop().IsWindowVisible(*open.Get()));
    delete &edit;
    EXPECT_FALSE(open.IsAlive());
}

// Values are limited and not refused, and the cursor is held to the new text: position 4 is kept
// in "HELLO" but becomes 2 in "Hi".
TEST_F(EditProperties, SettersCompareExactlyLimitWhatTheyGetAndPostNothing) {
    NEdit& edit = MakeEdit("Hello");
    NPostCounter changes(edit.changeEvent);
    edit.SetCursorPosition(4);
    edit.SetText("HELLO");
    EXPECT_EQ(Utf8(edit.GetText()), "HELLO") << "a change of letter case is a change";
    EXPECT_EQ(edit.GetCursorPosition(), 4);
    edit.SetText("Hi");
    EXPECT_EQ(edit.GetCursorPosition(), 2);

    // GetSelection gives the last selected character and not the position after it, so all of "Hi"
    // reads back as 0 and 1.
    edit.SetSelection(-3, 1000);
    int32_t first = 0;
    int32_t last = 0;
    edit.GetSelection(first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    // A negative maximum becomes 0, and lowering the maximum cuts the text already there.
    edit.SetMaxLength(-5);
    EXPECT_EQ(edit.GetMaxLength(), 0);
    EXPECT_EQ(Utf8(edit.GetText()), "");
    // 2 to the power of 40 does not fit in 32 bits; it must end as unlimited and not be truncated
    // to 0.
    edit.SetMaxLength(int64_t{1} << 40);
    EXPECT_EQ(edit.GetMaxLength(), NEdit::kUnlimitedLength);
    edit.SetMaxLength(3);
    edit.SetText("abcdef");
    EXPECT_EQ(Utf8(edit.GetText()), "abc");
    EXPECT_EQ(changes.Delivered(), 0);
}

TEST_F(EditProperties, StateKeepsTheTextAndLoadingCallsTheStateCallbacks) {
    NEdit& edit = MakeEdit("kept");
    NXMLItem state("edit");
    edit.SaveState(state);
    EXPECT_EQ(Utf8(state.GetAttributeOr("text", "")), "kept");

    // Counts the calls of the state callback, which comes once per load although the load posts no
    // change notice.
    struct Loaded : NEventTarget {
        int count = 0;
        void On(NOnNotifyParams&) { ++count; }
    } loaded;
    edit.stateLoadedCallbacks.AddHandler(&loaded, &Loaded::On);
    NPostCounter changes(edit.changeEvent);
    edit.SetCursorPosition(4);
    state.SetAttribute("text", "new");
    edit.LoadState(state);
    EXPECT_EQ(Utf8(edit.GetText()), "new");
    // The cursor was at 4 and is held to the three characters of "new".
    EXPECT_EQ(edit.GetCursorPosition(), 3);
    EXPECT_EQ(loaded.count, 1);
    EXPECT_EQ(changes.Delivered(), 0);
    // Without the attribute the text stays.
    edit.LoadState(NXMLItem("edit"));
    EXPECT_EQ(Utf8(edit.GetText()), "new");
}

// The copy starts as a single-line edit with other text, so each property checked must have come
// from the source. Characters 2 to 5 of "Copied text" are "pied".
TEST_F(EditProperties, CopyStateToGivesEverythingButReadOnly) {
    NEdit& edit = MakeEdit("Copied text", true, {124, 40});
    edit.SetSelection(2, 6);
    edit.SetCursorPosition(6);
    edit.SetMaxLength(20);
    edit.SetFilter(NAlphaFilter);
    edit.SetHint("hint");
    edit.SetOption(NEdit::Option::ReadOnly, true);
    NEdit& copy = window.AddChild<NEdit>("copy", "old");
    edit.CopyStateTo(copy);
    EXPECT_EQ(Utf8(copy.GetText()), "Copied text");
    EXPECT_EQ(Selected(copy), "pied");
    EXPECT_EQ(copy.GetCursorPosition(), 6);
    EXPECT_EQ(copy.GetMaxLength(), 20);
    EXPECT_EQ(&copy.GetFilter(), &NAlphaFilter);
    EXPECT_EQ(Utf8(copy.GetHint()), "hint");
    EXPECT_TRUE(copy.HasOption(NEdit::Option::MultiLine));
    EXPECT_FALSE(copy.HasOption(NEdit::Option::ReadOnly));
}

TEST_F(EditProperties, TheKeyButtonShowsTheKeySymbolAndReadOnlyHidesIt) {
    NEdit& edit = window.AddChild<NEdit>("keyed", "abc", true);
    edit.StorePosition(10, 10);
    edit.StoreSize(150, 24);
    Show(window);
    NControl* button = edit.GetKeyboardButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Utf8(button->GetID()), "Key");
    EXPECT_FALSE(button->GetState().tabStop);
    const NRect text = edit.GetTextRect(edit.GetClientRectangle());
    EXPECT_LT(text.right, button->GetX()) << "the text leaves the button its room";
    // The symbol's frame is drawn in the text colour.
    int covered = 0;
    // Adds 1 for each pixel in the text colour. PixelAt reads window coordinates, hence the
    // button's window position is added to x and y.
    for (int32_t y = 0; y < button->GetHeight(); ++y)
        for (int32_t x = 0; x < button->GetWidth(); ++x)
            covered += PixelAt(window, button->GetWindowX() + x, button->GetWindowY() + y) ==
                       NTestStyle::StdColor(NStdColor::Text);
    EXPECT_GT(covered, 40);
    edit.SetOption(NEdit::Option::ReadOnly, true);
    EXPECT_FALSE(button->GetState().visible);
    edit.SetOption(NEdit::Option::ReadOnly, false);
    EXPECT_TRUE(button->GetState().visible);
    EXPECT_EQ(window.AddChild<NEdit>("plain", "").GetKeyboardButton(), nullptr);
}

// Sends the input that depends on line height, namely a click, Page Down, Down and the wheel, to
// an edit whose font has none. The three lines must survive, and the text grows from 13
// characters, its two line breaks included, to 14 with the x.
TEST_F(EditProperties, AFontWithoutLineHeightLeavesTheEditUsable) {
    UnsizedFontStyle style;
    window.SetStyle(&style);
    NEdit& edit = MakeEdit("one\ntwo\nthree", true, {124, 40});
    ClickAt(edit, 20, 20);
    Key(34);
    Key(40);
    Type("x");
    Desktop().TurnWheel(-120);
    Pump();
    EXPECT_EQ(edit.GetModel().GetLineCount(), 3);
    EXPECT_GE(edit.GetVisibleLines(), 1);
    EXPECT_EQ(edit.GetText().GetLength(), 14);
    // The style is a local and ends before the fixture's window would, so the window has to go
    // first.
    DeleteWindow(window);
}

TEST_F(EditProperties, HelpNamesTheControlAndItsFiveUsageLines) {
    NEdit& edit = MakeEdit("");
    NXMLItem help("help");
    edit.GetHelpText(help);
    EXPECT_EQ(Utf8(help.GetAttributeOr("controlname", "")), "Edit");
    EXPECT_FALSE(help.GetAttributeOr("control", "").IsEmpty());
    int items = 0;
    NXMLItem::Iterator lines(&help, "controlitem");
    // Next() returns null after the last "controlitem" child, which ends the count.
    while (lines.Next() != nullptr)
        ++items;
    EXPECT_EQ(items, 5);
}
