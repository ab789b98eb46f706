/*
 * Drives the text entry dialog in its modal and modeless forms and checks what reaches the caller
 * on each way out. The modal call returns only after the dialog has closed, so a test first queues
 * a script with WhileOpen and then opens the dialog, mostly through Ask, which hands back both the
 * answer and the edited text. The modeless call returns at once: the test pumps between its own
 * steps, and the text arrives through a handler on a Receiver. The last test reaches the same
 * dialog through the prompt of a value control.
 */
#include "BoxesTestSupport.h"

#include "foundation/text/NBaseLetter.h"
#include "gui/controls/NControlValue.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKeyboardControl.h"
#include "gui/widgets/NStatic.h"
#include "values/NValueNumber.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class EditTextDialog : public BoxesFixture {
protected:
    NContentRef Info(const char* text) {
        return NMakeTextContent(NString::FromNarrow(text), NContentData::kBuilderTextFormat);
    }
    /// Opens the modal form on `text`; the result, `text` changed as the dialog left it.
    bool Ask(std::string& text, bool showCancel = true, const NCharFilter::Interface* filter = nullptr,
             bool password = false) {
        // The dialog works on a converted copy, which is written back whatever the answer was. A
        // cancelled dialog that had changed its string would therefore show up in `text`.
        NString edited = NString::FromNarrow(text.c_str());
        const bool confirmed = NShowEditTextDialog(Info("Name:"), edited, showCancel, &owner,
                                                   NString::FromNarrow("Rename"), filter, password);
        text = Utf8(edited);
        // A click that comes right after a window was hidden is dropped, so the test clock moves
        // on before the next dialog is used.
        Desktop().AdvanceClock(200);
        return confirmed;
    }
    // The cast to a reference throws when the window in front is of another class, so a script
    // never goes on with a null dialog.
    static NEditTextDialog& AsDialog(NControl& dialog) { return dynamic_cast<NEditTextDialog&>(dialog); }
    // Looks the key up by its character and clicks its middle. A failed assertion leaves only this
    // helper: the calling script runs on, and the missing character shows in the text it checks
    // later.
    void ClickKey(const NKeyboardControl& keyboard, char character) {
        NKeyboardKey* key = keyboard.FindCharacterKey(static_cast<char16_t>(character));
        ASSERT_NE(key, nullptr) << character;
        ClickMiddle(*key);
    }
};

/// Receives the modeless form's text.
struct Receiver : NEventTarget {
    std::vector<std::string> texts;
    // The handler gets its target as the base class; the downcast holds because the tests register
    // it with Receiver objects only.
    static void OnText(NEventTarget& target, NOnStringParams& params) {
        static_cast<Receiver&>(target).texts.push_back(Utf8(params.text));
    }
};

} // namespace

TEST_F(EditTextDialog, ConfirmingReturnsTheTypedTextAndEveryOtherWayOutKeepsTheOld) {
    enum class Act { TypeAndEnter, TypeAndOk, EnterUnchanged, TypeAndEscape, TypeAndCancel, CloseBySystem };
    struct Case {
        Act act;
        bool confirmed;
        const char* text;
    };
    // "Lead" is the old text and "Bass" the typed one. The last three rows type "Bass" too and
    // still expect "Lead", so they show that the typing is thrown away and not merely absent.
    const Case cases[] = {
        {Act::TypeAndEnter, true, "Bass"},   {Act::TypeAndOk, true, "Bass"},
        {Act::EnterUnchanged, true, "Lead"}, {Act::TypeAndEscape, false, "Lead"},
        {Act::TypeAndCancel, false, "Lead"}, {Act::CloseBySystem, false, "Lead"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        // The script is queued before Ask opens the dialog and runs inside that call, so capturing
        // the loop's `c` by reference is sound.
        WhileOpen([&](NControl& dialog) {
            NEditTextDialog& edit = AsDialog(dialog);
            // The edit has the focus from the start, so the script can type without clicking it
            // first.
            EXPECT_TRUE(edit.GetEditor().HasFocus());
            // The whole text is selected, so typing replaces it.
            if (c.act != Act::EnterUnchanged)
                Desktop().TypeText(NString::FromNarrow("Bass"));
            switch (c.act) {
            case Act::TypeAndEnter:
            case Act::EnterUnchanged:
                Press(kKeyEnter);
                break;
            case Act::TypeAndOk:
                ClickMiddle(edit.GetOkButton());
                break;
            case Act::TypeAndEscape:
                Press(kKeyEscape);
                break;
            case Act::TypeAndCancel:
                ClickMiddle(*edit.GetCancelButton());
                break;
            case Act::CloseBySystem:
                Desktop().CloseBySystem(edit);
                break;
            }
        });
        std::string text = "Lead";
        EXPECT_EQ(Ask(text), c.confirmed);
        EXPECT_EQ(text, c.text);
        // The fixture forces kCallerCursor before the dialog opens. While the dialog is up no
        // cursor is forced, which reads as -1, and afterwards the caller's cursor is back, whether
        // the dialog was confirmed or not.
        EXPECT_EQ(seenCursor, -1);
        EXPECT_EQ(Manager().GetForcedCursor(), kCallerCursor);
    }
}

TEST_F(EditTextDialog, TheSingleLineFormStacksButtonsKeyboardAndEditWithTheInfoAbove) {
    WhileOpen([&](NControl& dialog) {
        NEditTextDialog& edit = AsDialog(dialog);
        EXPECT_EQ(Utf8(edit.GetID()), "EditDialog");
        EXPECT_EQ(Utf8(edit.GetCaption()), "Rename");
        ASSERT_NE(edit.GetInfo(), nullptr);
        EXPECT_EQ(edit.GetLinkedControl(), edit.GetInfo());
        EXPECT_EQ(edit.GetKeyboard().GetTargetEdit(), &edit.GetEditor());
        EXPECT_EQ(Utf8(edit.GetOkButton().GetID()), "Ok");
        // Ask is called below with `showCancel` false, so the form has no such button and the
        // getter gives null. The bare form further down has one.
        EXPECT_EQ(edit.GetCancelButton(), nullptr);
        EXPECT_NE(edit.GetOkButton().GetClassFlags() & 8, 0) << "OK is the default button";
        // From the top: info, edit, keyboard, buttons.
        const int32_t infoY = edit.GetInfo()->GetWindowY();
        // Only the order of the tops is compared, so other fonts or spacings do not upset the
        // test.
        const int32_t editY = edit.GetEditor().GetWindowY();
        const int32_t keyboardY = edit.GetKeyboard().GetWindowY();
        const int32_t okY = edit.GetOkButton().GetWindowY();
        EXPECT_LT(infoY, editY);
        EXPECT_LT(editY, keyboardY);
        EXPECT_LT(keyboardY, okY);
        EXPECT_GT(edit.GetHeight(), okY) << "the window grew to hold its controls";
        int32_t first = 0;
        int32_t last = 0;
        edit.GetEditor().GetSelection(first, last);
        EXPECT_EQ(first, 0);
        // The end of the selection is the index of the last selected character, not one past it:
        // "Lead" has four characters, so the whole text is 0 to 3.
        EXPECT_EQ(last, 3);
        // Clicks on the keyboard type into the edit.
        ClickKey(edit.GetKeyboard(), 'K');
        // The keys are found by their capital letters, but after the first one they type small
        // letters: K, E, Y give "Key", which also replaces the selected "Lead".
        ClickKey(edit.GetKeyboard(), 'E');
        ClickKey(edit.GetKeyboard(), 'Y');
        EXPECT_EQ(Utf8(edit.GetEditor().GetText()), "Key");
        Press(kKeyEnter);
    });
    std::string text = "Lead";
    EXPECT_TRUE(Ask(text, false));
    EXPECT_EQ(text, "Key");

    // Without info and caption: no "Info", no caption bar, and the body moves the window.
    NEditTextDialog bare(&owner, NMakeTextContent(NString()), NString(), true, NString(), nullptr, false,
                         false);
    // This form is built directly and never shown; its state is read straight after construction.
    EXPECT_EQ(bare.GetInfo(), nullptr);
    EXPECT_EQ(FindControl(bare, "Info"), nullptr);
    EXPECT_EQ(bare.GetCaptionType(), NCaptionType::None);
    EXPECT_FALSE(bare.GetState().moveByCaptionOnly);
    ASSERT_NE(bare.GetCancelButton(), nullptr);
    EXPECT_EQ(bare.GetCancelButton()->GetModalValue(), kModalCancelled);
}

TEST_F(EditTextDialog, APasswordShowsCirclesAndHandsBackTheRealTextAndTheFilterHoldsOnBothKeyboards) {
    WhileOpen([&](NControl& dialog) {
        NEditTextDialog& edit = AsDialog(dialog);
        Desktop().TypeText(NString::FromNarrow("s3cr"));
        // One circle stands for each of the four typed characters. Only the display text is
        // masked: Ask below still gets "s3cr".
        EXPECT_EQ(edit.GetEditor().GetDisplayText(), NString(u"\u25CF\u25CF\u25CF\u25CF"));
        Press(kKeyEnter);
    });
    std::string text = "old";
    EXPECT_TRUE(Ask(text, true, nullptr, true));
    EXPECT_EQ(text, "s3cr");

    WhileOpen([&](NControl& dialog) {
        NEditTextDialog& edit = AsDialog(dialog);
        // The integer filter drops the letter and the point, so "1a2.-" leaves "12-", and the 7
        // clicked next makes "12-7". It judges single characters, not the whole text: a minus
        // after digits passes, and the dialog confirms a text that is no number.
        Desktop().TypeText(NString::FromNarrow("1a2.-"));
        EXPECT_EQ(edit.GetKeyboard().FindCharacterKey(u'A'), nullptr) << "no letter keys for numbers";
        ClickKey(edit.GetKeyboard(), '7');
        Press(kKeyEnter);
    });
    text = "0";
    EXPECT_TRUE(Ask(text, true, &NIntegerFilter));
    EXPECT_EQ(text, "12-7");
}

TEST_F(EditTextDialog, TheMultiLineFormHoldsInfoEditAndKeyboardInOneColumn) {
    NEditTextDialog dialog(&owner, Info("Notes"), NString::FromNarrow("one"), true,
                           NString::FromNarrow("Edit"), nullptr, true, true);
    EXPECT_EQ(Utf8(dialog.GetID()), "EditDialogMultiLine");
    EXPECT_TRUE(dialog.GetEditor().HasOption(NEdit::Option::MultiLine));
    // The mask and the multi-line option are both in force on this one form, so neither switches
    // the other off.
    EXPECT_EQ(dialog.GetEditor().GetShowCharacter(), NEditTextDialog::kPasswordMask);
    EXPECT_EQ(dialog.GetEditor().GetMinimalClientSize(), (NSize{200, 200}));
    // The single-line form opens with its whole text selected; this one does not, so typing would
    // not replace the text.
    EXPECT_FALSE(dialog.GetEditor().HasSelection());
    EXPECT_NE(FindControl(dialog.GetKeyboard(), "Enter"), nullptr)
        << "a multi-line keyboard types line feeds";
    EXPECT_EQ(dialog.GetInfo()->GetLayoutRatioY(), 0);
    EXPECT_EQ(dialog.GetKeyboard().GetLayoutRatioY(), 0);
}

TEST_F(EditTextDialog, TheModelessFormReportsOnlyAnOkAndNothingToAGoneTarget) {
    auto receiver = std::make_unique<Receiver>();
    std::unique_ptr<NEditTextDialog> dialog(NShowEditTextDialogModeless(
        Info("Value"), NString::FromNarrow("1"), *receiver, &Receiver::OnText, true, &owner));
    // The call has returned with the dialog still open, so pending work is pumped before the
    // window is looked at.
    Pump();
    // The modeless form leaves the forced cursor alone, whereas the modal one takes it off while
    // it is open.
    EXPECT_EQ(Manager().GetForcedCursor(), kCallerCursor);
    ASSERT_TRUE(dialog->IsWindowVisible());
    Desktop().TypeText(NString::FromNarrow("42"));
    Press(kKeyEnter);
    Pump();
    EXPECT_FALSE(dialog->IsWindowVisible());
    ASSERT_EQ(receiver->texts.size(), 1U);
    // "42" and not "142": here too the initial text is selected and typing replaces it.
    EXPECT_EQ(receiver->texts[0], "42");

    // Escape reports nothing; neither does an OK after the target went.
    dialog.reset(NShowEditTextDialogModeless(Info("Value"), NString::FromNarrow("1"), *receiver,
                                             &Receiver::OnText, true, &owner));
    Pump();
    Press(kKeyEscape);
    Pump();
    EXPECT_EQ(receiver->texts.size(), 1U);
    Receiver gone;
    // The new dialog is created before reset deletes the old one, so for a moment both exist under
    // the same owner.
    dialog.reset(
        NShowEditTextDialogModeless(Info("Value"), NString(), gone, &Receiver::OnText, true, &owner));
    {
        Receiver shortLived;
        // This handler takes the place of the one for `gone`, and its target is destroyed at the
        // end of the block, before Enter is pressed. The OK then has nobody to report to: `gone`
        // is still alive but no longer registered.
        dialog->AddTextHandler(shortLived, &Receiver::OnText);
    }
    Pump();
    Press(kKeyEnter);
    Pump();
    EXPECT_EQ(gone.texts.size(), 0U) << "the later handler replaced the first";
}

TEST_F(EditTextDialog, AHostClosingTheEditorDuringTheDialogGivesFalseAndReportsNothing) {
    NWindow& editor = MakeWindow({300, 200}, {200, 200}, "editor");
    Show(editor);
    WhileOpen([&](NControl& dialog) {
        Desktop().TypeText(NString::FromNarrow("Typed"));
        // The owner goes while the modal call is still running. That call must then return false
        // and leave its string alone, although "Typed" is already in the edit.
        DeleteWindow(editor);
        if (dialog.IsWindowVisible())
            Press(kKeyEnter);
    });
    NString text = NString::FromNarrow("Kept");
    EXPECT_FALSE(NShowEditTextDialog(NMakeTextContent(NString()), text, true, &editor));
    EXPECT_EQ(Utf8(text), "Kept");
    EXPECT_EQ(Manager().GetForcedCursor(), kCallerCursor);

    // The modeless form closes with its owner, cancelled.
    NWindow& second = MakeWindow({300, 200}, {200, 200}, "second");
    Show(second);
    Receiver receiver;
    // The test owns the dialog object, so it can still ask for its visibility after the owner
    // window is gone.
    std::unique_ptr<NEditTextDialog> dialog(NShowEditTextDialogModeless(
        NMakeTextContent(NString()), NString(), receiver, &Receiver::OnText, true, &second));
    Pump();
    DeleteWindow(second);
    Pump();
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_TRUE(receiver.texts.empty());
}

TEST_F(EditTextDialog, ATypedValueGoesThroughTheDialogAndTheValueAcceptsOrKeepsIt) {
    using NFloatValue = NValueNumber<float>;
    // The range is 0 to 10 with a start of 2, so each decimal case below changes the value, and 99
    // lies outside.
    NFloatValue value(NValueRef<float>(), 0.0F, 10.0F);
    value.Set(2.0F);
    NValueNumber<int> count(NValueRef<int>(), 0, 100);
    auto& control = owner.AddChild<NControlValue>("value", &value);
    auto& counter = owner.AddChild<NControlValue>("count", &count);
    control.StoreSize(60, 20);
    counter.StoreSize(60, 20);
    Show(owner);

    struct Case {
        NControlValue* control;
        const char* typed;
        /// What the edit took of it: everything for decimal values, whose texts carry units and names,
        /// the number's characters only for whole numbers.
        const char* shown;
        float expected;
    };
    // "99" is taken by the edit but held to the value's maximum of 10. "3.5 x" gives 3.5 in spite
    // of the rest of the text. For the whole number the edit drops the point, so "4.2" becomes 42
    // rather than 4.
    for (const Case& c : {Case{&control, "7.5", "7.5", 7.5F}, Case{&control, "99", "99", 10.0F},
                          Case{&control, "3.5 x", "3.5 x", 3.5F}, Case{&counter, "4.2", "42", 42.0F}}) {
        SCOPED_TRACE(c.typed);
        // The prompt returns with its dialog open, so the test finds that dialog in front itself
        // instead of queuing a script with WhileOpen.
        c.control->PromptNewValue(false);
        Pump();
        NControl* front = Desktop().GetForegroundControl();
        auto* dialog = dynamic_cast<NEditTextDialog*>(front);
        ASSERT_NE(dialog, nullptr);
        // The owner is the window that holds the control, not the control itself.
        EXPECT_EQ(dialog->GetOwner(), &owner);
        EXPECT_EQ(Utf8(dialog->GetInfo()->GetContent()->GetText()), "Enter new value");
        Desktop().TypeText(NString::FromNarrow(c.typed));
        EXPECT_EQ(Utf8(dialog->GetEditor().GetText()), c.shown);
        Press(kKeyEnter);
        Pump();
        // Both values are compared as float; whole numbers up to 100 convert exactly.
        const float now = c.control == &control ? value.Get() : static_cast<float>(count.Get());
        EXPECT_FLOAT_EQ(now, c.expected);
        Desktop().AdvanceClock(200);
    }
}
