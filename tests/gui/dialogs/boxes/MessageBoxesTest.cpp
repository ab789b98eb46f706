/*
 * Opens the information, error and question boxes and checks their looks, their answers and which
 * of their texts are translated. Open turns a Box into the matching call and returns only when the
 * box has closed, so a test first queues a WhileOpen script that inspects the box as an
 * NMessageDialogWindow and then closes it. The answers to Enter, Escape and clicks are read from
 * the kBoxAnswers table. Two tests build the window directly, without showing it, to check the
 * limits on its buttons and the format of its message.
 */
#include "BoxAnswers.h"
#include "BoxesTestSupport.h"

#include "gui/controls/NContentData.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"
#include "support/NMarkedTranslations.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace {

class MessageBoxes : public BoxesFixture {};

NContentRef Text(const char* text) {
    return NMakeTextContent(NString::FromNarrow(text), NContentData::kBuilderTextFormat);
}

std::string Caption(const NControl& window) {
    return Utf8(window.GetCaption());
}

/// The standard bitmap an image content shows, or -1.
int32_t StdBitmapOf(const NContentRef& content) {
    // get_if gives null when the content's image comes from another kind of source; -1 then keeps
    // that case apart from the bitmaps the tests expect.
    const auto* bitmap = std::get_if<NStdBitmap>(&content->GetImageSource());
    return bitmap != nullptr ? static_cast<int32_t>(*bitmap) : -1;
}
// Works like StdBitmapOf for icons: -1 when the image source holds no standard icon.
int32_t StdIconOf(const NContentRef& content) {
    const auto* icon = std::get_if<NStdIcon>(&content->GetImageSource());
    return icon != nullptr ? static_cast<int32_t>(*icon) : -1;
}

/// Opens the box with `message` and `caption`; the answer as a modal-like number: 1 for true.
bool Open(Box box, NControl* owner, const char* caption = "") {
    // An empty caption stands for "none given", and the box then shows its default title.
    const NString title = NString::FromNarrow(caption);
    switch (box) {
    case Box::Information:
        NShowInformationMessage(Text("Done."), owner, title);
        // The information and error boxes have no answer of their own; false matches their rows in
        // kBoxAnswers.
        return false;
    case Box::Error:
        NShowErrorMessage(Text("Failed."), owner, title);
        return false;
    case Box::Question:
        return NShowQuestionMessage(Text("Sure?"), owner, false, title);
    case Box::QuestionYesDefault:
        return NShowQuestionMessage(Text("Sure?"), owner, true, title);
    }
    // The switch covers the four boxes, so this is reached only with a value outside the
    // enumeration.
    return false;
}

} // namespace

TEST_F(MessageBoxes, EachBoxShowsItsDefaultCaptionImageAndButtons) {
    struct Case {
        Box box;
        const char* caption;
        NStdBitmap image;
        /// Per button: its text (empty: icon only), its icon and its modal value.
        std::vector<std::tuple<const char*, NStdIcon, int32_t>> buttons;
        // Index of the button that has the default mark and the focus: 1 is No, 0 is Yes on a
        // question.
        int32_t defaultButton;
    };
    const Case cases[] = {
        {Box::Information, "Information", NStdBitmap::Notice, {{"", NStdIcon::Ok, kModalAccepted}}, 0},
        {Box::Error, "Error", NStdBitmap::Exclamation, {{"Close", NStdIcon::Close, kModalAccepted}}, 0},
        {Box::Question,
         "Question",
         NStdBitmap::Question,
         {{"Yes", NStdIcon::Ok, kModalYes}, {"No", NStdIcon::Close, kModalNo}},
         1},
        {Box::QuestionYesDefault,
         "Question",
         NStdBitmap::Question,
         {{"Yes", NStdIcon::Ok, kModalYes}, {"No", NStdIcon::Close, kModalNo}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Proves that the script got as far as the box. A failed assertion inside the lambda
        // leaves only the lambda, so without this flag the checks could be skipped unnoticed.
        bool seen = false;
        WhileOpen([&](NControl& dialog) {
            auto* box = dynamic_cast<NMessageDialogWindow*>(&dialog);
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(Caption(*box), c.caption);
            EXPECT_EQ(box->GetOwner(), &owner);
            EXPECT_EQ(box->GetCaptionFlags(), 0);
            EXPECT_FALSE(box->GetState().resizableX || box->GetState().resizableY);
            EXPECT_EQ(StdBitmapOf(box->GetImage().GetContent()), static_cast<int32_t>(c.image));
            ASSERT_EQ(box->GetButtonCount(), static_cast<int32_t>(c.buttons.size()));
            for (int32_t i = 0; i < box->GetButtonCount(); ++i) {
                NButton& button = *box->GetButton(i);
                const auto& [text, icon, value] = c.buttons[static_cast<size_t>(i)];
                EXPECT_EQ(Utf8(button.GetID()), "Button" + std::to_string(i));
                EXPECT_EQ(Utf8(button.GetContent()->GetText()), text);
                EXPECT_EQ(StdIconOf(button.GetContent()), static_cast<int32_t>(icon));
                EXPECT_EQ(button.GetModalValue(), value);
                // Class flag 8 marks the default button. The comparison runs over all buttons, so
                // a second default fails as well as a missing one.
                EXPECT_EQ((button.GetClassFlags() & 8) != 0, i == c.defaultButton) << i;
                EXPECT_EQ(button.HasFocus(), i == c.defaultButton) << i;
            }
            // Closes the box without using a button, so this test does not depend on the answer
            // rules. The result of Open is ignored here.
            box->CloseWindow(kModalCancelled);
        });
        Open(c.box, &owner);
        EXPECT_TRUE(seen);
    }
    // A caption given is the title as it stands.
    WhileOpen([&](NControl& dialog) {
        EXPECT_EQ(Caption(dialog), "Saving");
        dialog.CloseWindow(kModalAccepted);
    });
    Open(Box::Error, &owner, "Saving");
}

TEST_F(MessageBoxes, EnterEscapeAndClicksAnswerEachBoxByItsRules) {
    int index = 0;
    for (const BoxAnswer& c : kBoxAnswers) {
        SCOPED_TRACE(index++);
        // Lives outside the script because it is judged only after Open has returned.
        bool stayedOpen = false;
        WhileOpen([&](NControl& dialog) {
            auto& box = dynamic_cast<NMessageDialogWindow&>(dialog);
            switch (c.act) {
            case BoxAct::Enter:
                Press(kKeyEnter);
                break;
            case BoxAct::Escape:
                Press(kKeyEscape);
                break;
            case BoxAct::ClickFirst:
                ClickMiddle(*box.GetButton(0));
                break;
            case BoxAct::ClickSecond:
                ClickMiddle(*box.GetButton(1));
                break;
            }
            Pump();
            // The box counts as open only if it is still visible and has no modal result yet. It
            // must then be closed here, or Open would not return. For Escape on a question this
            // gives `stayedOpen` true and, through kModalYes, the answer true, as the table says.
            stayedOpen = box.IsWindowVisible() && box.GetModalResult() == kModalNone;
            if (stayedOpen)
                box.CloseWindow(kModalYes);
        });
        EXPECT_EQ(Open(c.box, &owner), c.answer);
        EXPECT_EQ(stayedOpen, !c.closes);
        // The forced cursor was off while the box was open and is the caller's again.
        EXPECT_EQ(seenCursor, -1);
        // The cursor must be restored on each way out, so it is checked for every row of the
        // table.
        EXPECT_EQ(Manager().GetForcedCursor(), kCallerCursor);
        // Clicks right after a window was hidden are dropped.
        Desktop().AdvanceClock(200);
    }
}

TEST_F(MessageBoxes, AHostClosingTheEditorDuringABoxGivesTheCancelAnswer) {
    for (Box box : {Box::Information, Box::Error, Box::Question, Box::QuestionYesDefault}) {
        NWindow& editor = MakeWindow({300, 200}, {200, 200}, "editor");
        Show(editor);
        WhileOpen([&](NControl& dialog) {
            // The owner is deleted while Open is still running with a pointer to it.
            DeleteWindow(editor);
            // What the user does after the editor went reaches no answer.
            if (dialog.IsWindowVisible())
                Press(kKeyEnter);
        });
        // False holds even for the question whose default is Yes, where an Enter that still
        // counted would have given true.
        EXPECT_FALSE(Open(box, &editor));
        EXPECT_EQ(Manager().GetForcedCursor(), kCallerCursor);
        Desktop().AdvanceClock(200);
    }
    // Without an owner the box runs over nothing and answers as usual.
    WhileOpen([&](NControl& dialog) {
        EXPECT_EQ(dialog.GetOwner(), nullptr);
        Press(kKeyEnter);
    });
    // With Yes as the default, Enter gives true, so this answer cannot be mistaken for the false
    // of a cancelled box.
    EXPECT_TRUE(Open(Box::QuestionYesDefault, nullptr));
}

TEST_F(MessageBoxes, TheWindowHoldsAtMostEightButtonsAndADefaultOnlyInsideThem) {
    struct Case {
        // The count and default asked for; `held` and `expectedDefault` are what the window makes
        // of them, with -1 for no default button.
        int32_t count;
        int32_t defaultButton;
        int32_t held;
        int32_t expectedDefault;
    };
    // Default 3 of 3 buttons is one past the end, so there is none. 12 buttons are cut to 8, which
    // puts default 9 outside, while 9 cut to 8 still has room for default 7, the last one. A count
    // of -4 gives no buttons, and then even default 0 is dropped.
    for (const Case& c : {Case{3, 1, 3, 1}, Case{3, 3, 3, -1}, Case{3, -1, 3, -1}, Case{12, 9, 8, -1},
                          Case{9, 7, 8, 7}, Case{-4, 0, 0, -1}}) {
        SCOPED_TRACE(c.count);
        NMessageDialogWindow box(&owner, NString(), Text("m"), NMakeStdBitmapContent(NStdBitmap::Notice),
                                 c.count, c.defaultButton);
        ASSERT_EQ(box.GetButtonCount(), c.held);
        // Counts the button children themselves, so buttons created beyond the limit would be
        // found even if GetButtonCount left them out.
        int32_t buttons = 0;
        for (NControl* child : box.GetChildren())
            buttons += dynamic_cast<NButton*>(child) != nullptr;
        EXPECT_EQ(buttons, c.held);
        // One past the last button gives null, also for a box with none, where that index is 0.
        EXPECT_EQ(box.GetButton(c.held), nullptr);
        for (int32_t i = 0; i < c.held; ++i) {
            // The window gives each button the accepted value; the question box has its own Yes
            // and No values instead.
            EXPECT_EQ(box.GetButton(i)->GetModalValue(), kModalAccepted);
            EXPECT_EQ((box.GetButton(i)->GetClassFlags() & 8) != 0, i == c.expectedDefault) << i;
        }
    }
}

TEST_F(MessageBoxes, APlainMessageWrapsCentredAndTheCallersBlockStaysAsItWas) {
    NContentRef plain = Text("A long message that must wrap.");
    NContentRef rich = NMakeTextContent(NString::FromNarrow("Kept as it is"), 25);
    // An explicit format, here 25, marks a message its caller has laid out; the builder format of
    // `plain` leaves the choice to the window.
    NMessageDialogWindow first(&owner, NString(), plain, NMakeStdBitmapContent(NStdBitmap::Notice), 1, 0);
    NMessageDialogWindow second(&owner, NString(), rich, NMakeStdBitmapContent(NStdBitmap::Notice), 1, 0);
    // The builder format is replaced by 8 and the text is centred, while the explicit 25 below
    // comes through unchanged.
    EXPECT_EQ(first.GetInfo().GetContent()->GetTextFormat(), 8);
    EXPECT_EQ(first.GetInfo().GetContent()->GetAlignment(), kAlignCenter);
    EXPECT_EQ(second.GetInfo().GetContent()->GetTextFormat(), 25);
    // The caller's block still has its builder format and no alignment although the window shows
    // other settings, so the window must not write into the block it is given.
    EXPECT_EQ(plain->GetTextFormat(), NContentData::kBuilderTextFormat);
    EXPECT_EQ(plain->GetAlignment(), NContentData::kNoAlignment);
    EXPECT_EQ(first.GetLinkedControl(), &first.GetInfo());
    EXPECT_TRUE(first.GetInfo().GetState().plasticAdaptSize);
    EXPECT_EQ(first.GetInfo().GetLayoutBorderX(), 10);
}

TEST_F(MessageBoxes, TheServicesShowTheErrorBoxAndAskWithTheQuestionBox) {
    WhileOpen([&](NControl& dialog) {
        auto& box = dynamic_cast<NMessageDialogWindow&>(dialog);
        EXPECT_EQ(Caption(box), "Error");
        EXPECT_EQ(Utf8(box.GetInfo().GetContent()->GetText()), "Could not read.");
        Press(kKeyEnter);
    });
    // The message is passed here as a plain string rather than a content block and must still
    // arrive in the error box unchanged.
    NShowErrorMessage(NString::FromNarrow("Could not read."), &owner);
    EXPECT_EQ(Manager().GetForcedCursor(), kCallerCursor);

    // The option puts the default on Yes.
    for (int32_t option : {0, 1}) {
        WhileOpen([&](NControl&) { Press(kKeyEnter); });
        // Enter presses the default button, so the answer tells which one that is: option 0 gives
        // No and false, option 1 gives Yes and true.
        EXPECT_EQ(Manager().AskQuestion(Text("Close?"), &owner, option, NString()), option != 0);
        Desktop().AdvanceClock(200);
    }
}

TEST_F(MessageBoxes, DefaultCaptionsAndButtonTextsAreTranslatedAndTheMessageIsNot) {
    // The message and a caption given are in the table too: the boxes must leave both as they come.
    const NMarkedTranslations translations{"Information", "Error", "Question", "Close", "Yes",
                                           "No",          "Done.", "Failed.",  "Sure?", "Saving"};
    // Builds the expected translation of a text, so that a text left as it was can be told from a
    // translated one.
    const auto marked = [](const char* text) { return NMarkedTranslations::Marked(text); };
    struct Case {
        Box box;
        const char* caption;
        /// The default caption, or the one given.
        std::string title;
        // The information box's only button shows an icon and no text, so its expected text stays
        // empty and unmarked.
        std::vector<std::string> buttons;
        std::string message;
    };
    const Case cases[] = {
        {Box::Information, "", marked("Information"), {""}, "Done."},
        {Box::Error, "", marked("Error"), {marked("Close")}, "Failed."},
        {Box::Question, "", marked("Question"), {marked("Yes"), marked("No")}, "Sure?"},
        {Box::Error, "Saving", "Saving", {marked("Close")}, "Failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        WhileOpen([&](NControl& dialog) {
            auto& box = dynamic_cast<NMessageDialogWindow&>(dialog);
            // "Saving" is expected without the mark although the table holds it: only a default
            // caption is translated.
            EXPECT_EQ(Caption(box), c.title);
            EXPECT_EQ(Utf8(box.GetInfo().GetContent()->GetText()), c.message);
            ASSERT_EQ(box.GetButtonCount(), static_cast<int32_t>(c.buttons.size()));
            for (int32_t i = 0; i < box.GetButtonCount(); ++i)
                EXPECT_EQ(Utf8(box.GetButton(i)->GetContent()->GetText()), c.buttons[static_cast<size_t>(i)]);
            box.CloseWindow(kModalNo);
        });
        // The caption is empty in the first three rows, which brings out the default title.
        Open(c.box, &owner, c.caption);
        Desktop().AdvanceClock(200);
    }
}
