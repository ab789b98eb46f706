#include "KeyboardTestSupport.h"

#include "foundation/text/NBaseLetter.h"
#include "gui/widgets/NButton.h"

#include <gtest/gtest.h>

namespace {

/// The edit's keyboard window: opened over the edit, typed into through its keys, closed.
class KeyboardWindow : public KeyboardFixture {
protected:
    /// Opens the keyboard window of a shown edit; the window and, through `copy`, the edit inside it.
    NKeyboardControl& Open(NEdit& edit, NEdit*& copy) {
        edit.ShowKeyboard();
        // Clicks pass again once the block after the last window's hiding has run out.
        Desktop().AdvanceClock(200);
        Pump();
        NKeyboardControl* keyboard = edit.GetKeyboardWindow();
        EXPECT_NE(keyboard, nullptr);
        copy = keyboard->GetTargetEdit();
        EXPECT_NE(copy, nullptr);
        return *keyboard;
    }
    static NRect ScreenRect(const NControl& window) {
        return {window.GetX(), window.GetY(), window.GetX() + window.GetWidth() - 1,
                window.GetY() + window.GetHeight() - 1};
    }
};

} // namespace

TEST_F(KeyboardWindow, OpensAsAPopUpOwnedByTheEditorCentredOverTheEditWithACopyOfIt) {
    window.SetWindowPosition({500, 300});
    NEdit& edit = MakeEdit("Some text", {300, 20});
    edit.SetFilter(NAlphaFilter);
    edit.SetMaxLength(20);
    edit.SetSelection(0, 4);
    ShowAndFocus(edit);
    NEdit* copy = nullptr;
    NKeyboardControl& keyboard = Open(edit, copy);

    EXPECT_TRUE(keyboard.IsWindow());
    EXPECT_EQ(keyboard.GetOwner(), &window);
    EXPECT_TRUE(keyboard.IsWindowVisible());
    EXPECT_EQ(keyboard.GetCaptionType(), NCaptionType::None);
    EXPECT_FALSE(keyboard.GetState().resizableX || keyboard.GetState().resizableY);
    EXPECT_TRUE(copy->HasFocus());
    EXPECT_EQ(Utf8(copy->GetText()), "Some text");
    EXPECT_EQ(&copy->GetFilter(), &edit.GetFilter());
    EXPECT_EQ(copy->GetMaxLength(), 20);
    EXPECT_EQ(Utf8(copy->GetText().Mid(0, 4)), "Some");
    EXPECT_TRUE(copy->HasSelection());
    EXPECT_EQ(keyboard.FindCharacterKey(u'@'), nullptr);

    const NPoint at = edit.GetScreenPosition();
    EXPECT_EQ(keyboard.GetX(), at.x + (edit.GetWidth() / 2 - keyboard.GetWidth() / 2));
    EXPECT_EQ(keyboard.GetY(), at.y);
    EXPECT_GE(keyboard.GetWidth(), keyboard.GetMinimalSize().width);
    EXPECT_EQ(FindControl(keyboard, "spacer")->GetWidth(), 8 + 2 * NTestStyle::kBorder)
        << "the gap between the key groups, neither lost nor widened";
}

TEST_F(KeyboardWindow, LiesInsideTheWorkAreaAlsoForAnEditAtAScreenEdge) {
    const NRect area{0, 0, 1279, 719};
    Desktop().SetWorkAreas({area});
    struct Case {
        const char* where;
        NPoint windowPosition;
    };
    const Case cases[] = {
        {"left", {-150, 300}}, {"right", {1200, 300}}, {"bottom", {400, 700}}, {"top left", {-100, -5}}};
    for (const Case& c : cases) {
        window.SetWindowPosition(c.windowPosition);
        Pump();
        NEdit& edit = MakeEdit("");
        ShowAndFocus(edit);
        NEdit* copy = nullptr;
        const NRect place = ScreenRect(Open(edit, copy));
        EXPECT_GE(place.left, area.left) << c.where;
        EXPECT_GE(place.top, area.top) << c.where;
        EXPECT_LE(place.right, area.right) << c.where;
        EXPECT_LE(place.bottom, area.bottom) << c.where;
        delete &edit;
    }

    // A window across two monitors: the keyboard goes onto the monitor under the edit, not the window's.
    const NRect second{1280, 0, 2559, 719};
    Desktop().SetWorkAreas({area, second});
    window.SetWindowPosition({700, 300});
    Pump();
    NEdit& edit = MakeEdit("");
    edit.StorePosition(600, 10);
    ShowAndFocus(edit);
    NEdit* copy = nullptr;
    const NRect place = ScreenRect(Open(edit, copy));
    EXPECT_GE(place.left, second.left);
    EXPECT_LE(place.right, second.right);
}

TEST_F(KeyboardWindow, ClosingCopiesTheTextBackExactlyAndPostsTheChange) {
    enum class Close { Button, ActivationLost };
    for (const Close how : {Close::Button, Close::ActivationLost}) {
        NEdit& edit = MakeEdit("hello");
        ShowAndFocus(edit);
        NPostCounter changes(edit.changeEvent);
        NEdit* copy = nullptr;
        NKeyboardControl& keyboard = Open(edit, copy);
        copy->SetCursorPosition(5);
        ClickKey(keyboard, 'X');
        ClickKey(keyboard, "Spacebar");
        EXPECT_EQ(Utf8(edit.GetText()), "hello") << "the edit changes only when the window closes";
        if (how == Close::Button)
            ClickMiddle(*FindControl(keyboard, "Close"));
        else
            Desktop().ActivateOtherApplication();
        Pump();
        EXPECT_FALSE(keyboard.IsWindowVisible());
        EXPECT_EQ(Utf8(edit.GetText()), "hellox ");
        EXPECT_EQ(edit.GetCursorPosition(), 7);
        EXPECT_EQ(changes.Delivered(), 1);
        delete &edit;
    }

    // A change of letter case alone is a change.
    NEdit& edit = MakeEdit("abc");
    ShowAndFocus(edit);
    NPostCounter changes(edit.changeEvent);
    NEdit* copy = nullptr;
    NKeyboardControl& keyboard = Open(edit, copy);
    copy->SetText(NString::FromNarrow("ABC"));
    ClickMiddle(*FindControl(keyboard, "Close"));
    EXPECT_EQ(Utf8(edit.GetText()), "ABC");
    EXPECT_EQ(changes.Delivered(), 1);
}

TEST_F(KeyboardWindow, AReadOnlyEditKeepsItsText) {
    NEdit& edit = MakeEdit("fixed");
    edit.SetOption(NEdit::Option::ReadOnly, true);
    ShowAndFocus(edit);
    NEdit* copy = nullptr;
    NKeyboardControl& keyboard = Open(edit, copy);
    EXPECT_TRUE(copy->HasOption(NEdit::Option::ReadOnly));
    ClickKey(keyboard, 'A');
    EXPECT_EQ(Utf8(copy->GetText()), "fixed") << "the copy refuses typing too";
    copy->SetText(NString::FromNarrow("changed text"));
    copy->SetSelection(1, 3);
    ClickMiddle(*FindControl(keyboard, "Close"));
    EXPECT_EQ(Utf8(edit.GetText()), "fixed");
    // The selection the user made comes back, within the edit's own text.
    int32_t first = 0;
    int32_t last = 0;
    edit.GetSelection(first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    copy->SetSelection(2, 12);
    copy->SetCursorPosition(12);
    NOnNotifyParams params;
    edit.OnKeyboardClosed(params);
    edit.GetSelection(first, last);
    EXPECT_EQ(last, 4) << "limited to the text";
    EXPECT_EQ(edit.GetCursorPosition(), 5);
}

TEST_F(KeyboardWindow, TheNextOpeningReplacesTheLastWindowAndTheEditTakesItsWindowAlong) {
    NEdit& edit = MakeEdit("text");
    ShowAndFocus(edit);
    NEdit* copy = nullptr;
    const NControlWatch first = Open(edit, copy).Watch();
    ClickMiddle(*FindControl(*edit.GetKeyboardWindow(), "Close"));
    const NControlWatch second = Open(edit, copy).Watch();
    EXPECT_FALSE(first.IsAlive());
    EXPECT_TRUE(second.IsAlive());

    // Destroyed while its window is open: the window goes, and closing it copies into nothing.
    delete &edit;
    Pump();
    EXPECT_FALSE(second.IsAlive());
}

TEST_F(KeyboardWindow, HidingTheEditorClosesTheWindowAndCopiesBack) {
    NEdit& edit = MakeEdit("a");
    ShowAndFocus(edit);
    NEdit* copy = nullptr;
    NKeyboardControl& keyboard = Open(edit, copy);
    copy->SetText(NString::FromNarrow("ab"));
    window.HideWithOwnedWindows();
    Pump();
    EXPECT_FALSE(keyboard.IsWindowVisible());
    EXPECT_EQ(Utf8(edit.GetText()), "ab");
}

TEST_F(KeyboardWindow, TheKeyButtonOpensTheWindow) {
    auto& edit = window.AddChild<NEdit>("keyed", NString::FromNarrow("text"), true);
    edit.StorePosition(10, 10);
    edit.StoreSize(200, 20);
    ShowAndFocus(edit);
    ASSERT_NE(edit.GetKeyboardButton(), nullptr);
    ClickMiddle(*edit.GetKeyboardButton());
    ASSERT_NE(edit.GetKeyboardWindow(), nullptr);
    EXPECT_TRUE(edit.GetKeyboardWindow()->IsWindowVisible());
    EXPECT_EQ(Utf8(edit.GetKeyboardWindow()->GetTargetEdit()->GetText()), "text");
}
