// The boxes and the text-entry dialog opened over a real window and answered through the system's input
// queue; their looks in both built-in styles; and many of them opened and closed.
#include "RealWindowTest.h"

#include "../../../styles/gallery/GalleryLooks.h"
#include "dialogs/boxes/BoxAnswers.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKeyboardControl.h"
#include "gui/widgets/NStatic.h"
#include "support/NTestStyle.h"
#include "support/NTestText.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

NContentRef Text(const char* text) {
    return NMakeTextContent(NString::FromNarrow(text), NContentData::kBuilderTextFormat);
}

/// Fills a window with a panel the boxes open over.
void BuildOwner(NWindow& window) {
    auto& area = window.AddChild<NStatic>("area", NString::FromNarrow("Owner"));
    area.SetMinimalClientSize(300, 150);
    window.MakeLayout<NLayoutVertical>().AddControl(area);
}

// Leaves `SetUp` to the derived fixtures, which differ in the style they hand to `Start`. A new
// fixture has to call `Start` before its test opens anything, because the tests use `window_` as
// the owner and `manager_` for their checks.
class BoxesWin32Base : public RealWindowTest {
protected:
    // The order matters: the dialog services are installed on `*manager_`, so the window manager
    // has to be started first, and the owner window is shown last, once both are in place.
    void Start(std::unique_ptr<NStyle> style) {
        StartWindowManager(std::move(style));
        NInstallDialogServices(*manager_);
        ShowWindowWith(BuildOwner);
    }

    // Press and release go out together, so no key stays down for the next step or test. The call
    // only queues the input; a step that depends on its effect has to wait for that effect.
    static void SendKey(WORD key) { NSendTestInput({NKeyInput(key), NKeyInput(key, KEYEVENTF_KEYUP)}); }
    // Each character is used directly as a virtual-key code, which matches only for upper-case
    // letters, digits and the space. No Shift is sent, so "BASS" arrives as "bass".
    static void TypeKeys(const char* keys) {
        for (const char* key = keys; *key != 0; ++key)
            SendKey(static_cast<WORD>(*key));
    }
    /// The screen inside a window.
    NBitmap ScreenOf(const NControl& window) const {
        // Reads the screen itself, not the window's own drawing, so the window has to be painted
        // and uncovered by then.
        return ReadScreenPixels(SystemRectOf(HandleOf(window)));
    }
};

class BoxesWin32 : public BoxesWin32Base {
protected:
    void SetUp() override { Start(std::make_unique<NTestStyle>()); }
};

// Blocks until the box is closed, so the script that answers it has to be started beforehand. The
// result carries an answer only for the two questions; the information and error boxes give false
// however they are closed. The last argument of a question picks the default button: false for No,
// true for Yes.
bool Open(Box box, NControl* owner) {
    switch (box) {
    case Box::Information:
        NShowInformationMessage(Text("The presets were exported."), owner);
        return false;
    case Box::Error:
        NShowErrorMessage(Text("Could not create path \"C:/Presets\"."), owner);
        return false;
    case Box::Question:
        return NShowQuestionMessage(Text("Are you sure you want to cancel the operation?"), owner, false);
    case Box::QuestionYesDefault:
        return NShowQuestionMessage(Text("Do you want to overwrite the file?"), owner, true);
    }
    return false;
}

} // namespace

TEST_F(BoxesWin32, EveryBoxIsAnsweredByClicksEnterAndEscape) {
    int index = 0;
    for (const BoxAnswer& c : kBoxAnswers) {
        SCOPED_TRACE(index++);
        // Filled in by the waiting step and used by the later ones. The box exists only while
        // `Open` runs, so the pointer must not be used after that call returns.
        NMessageDialogWindow* box = nullptr;
        ModalScript script;
        script.WaitFor("the box shows", [&] { return (box = FindShown<NMessageDialogWindow>()) != nullptr; });
        script.Do("answer", [&] {
            switch (c.act) {
            case BoxAct::ClickFirst:
                ClickOn(*box->GetButton(0));
                break;
            case BoxAct::ClickSecond:
                ClickOn(*box->GetButton(1));
                break;
            case BoxAct::Enter:
                SendKey(VK_RETURN);
                break;
            case BoxAct::Escape:
                SendKey(VK_ESCAPE);
                break;
            }
        });
        // In these rows the act has to leave the box open. The pause gives a wrong close time to
        // happen before the check, and the click on Yes then lets `Open` return. The expected
        // answer of such a row is therefore that of the click, not of the act.
        if (!c.closes) {
            script.Pause(300);
            script.Then("still open", [&] {
                EXPECT_NE(FindShown<NMessageDialogWindow>(), nullptr) << "Escape closed the question";
                return true;
            });
            script.Do("click Yes", [&] { ClickOn(*box->GetButton(0)); });
        }
        // Has to come before `Open`, which does not return until a step of the script has closed
        // the box.
        script.Start();
        EXPECT_EQ(Open(c.box, window_.get()), c.answer);
        EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
        EXPECT_EQ(manager_->GetForcedCursor(), -1);
        Settle(250);
    }
}

TEST_F(BoxesWin32, TheTextDialogTakesKeysAndClicksOnItsKeyboard) {
    NEditTextDialog* dialog = nullptr;
    ModalScript script;
    script.WaitFor("the dialog shows", [&] { return (dialog = FindShown<NEditTextDialog>()) != nullptr; });
    script.Do("type by keys", [] { TypeKeys("BASS"); });
    // The dialog opens with "Lead" and is expected to hold just "bass", so the first key typed
    // replaces the old text. Waiting here also keeps the order: the click on X must not overtake
    // letters still in the queue.
    script.WaitFor("the keys arrive", [&] { return Utf8(dialog->GetEditor().GetText()) == "bass"; });
    script.Do("click X on the keyboard", [&] {
        NKeyboardKey* key = dialog->GetKeyboard().FindCharacterKey(u'X');
        // A failed assertion leaves only this step, not the test. No X is typed then, so the next
        // wait cannot be met and the script reports the failure.
        ASSERT_NE(key, nullptr);
        ClickOn(*key);
    });
    script.WaitFor("the key types", [&] { return Utf8(dialog->GetEditor().GetText()) == "bassx"; });
    script.Do("Enter", [] { SendKey(VK_RETURN); });
    script.Start();
    // Goes in as the text to edit and comes back as the text confirmed with Enter.
    NString text = NString::FromNarrow("Lead");
    EXPECT_TRUE(NShowEditTextDialog(Text("Name:"), text, true, window_.get(), NString::FromNarrow("Rename")));
    EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
    EXPECT_EQ(Utf8(text), "bassx");
    Settle(250);
}

namespace {

/// The password mask in a style with a real font, where different letters look different.
class PasswordWin32 : public BoxesWin32Base {
protected:
    void SetUp() override { Start(MakeGalleryStyle(kGalleryLooks[0])); }

    /// The edit's pixels after typing `keys` (upper-case letters) into the dialog, with or without the
    /// mask; the text the dialog handed back.
    NBitmap EditAfterTyping(bool password, const char* keys, std::string& returned) {
        NEditTextDialog* dialog = nullptr;
        NBitmap pixels;
        ModalScript script;
        script.WaitFor("the dialog shows",
                       [&] { return (dialog = FindShown<NEditTextDialog>()) != nullptr; });
        script.Do("type", [keys] { TypeKeys(keys); });
        // `keys` has to be three letters long. The dialog starts with "x", of length 1, so the
        // wait cannot be met before typing; "III" replaces it and takes the length through 1 and 2
        // to 3.
        script.WaitFor("typed", [&] { return dialog->GetEditor().GetText().GetLength() == 3; });
        script.Do("read the edit and confirm", [&] {
            // The text can be in the edit before it is painted. Pumping messages for a while lets
            // the new picture reach the screen before it is read.
            NPumpTestMessagesFor(300);
            NEdit& edit = dialog->GetEditor();
            const POINT origin = NScreenPointIn(HandleOf(*dialog), edit, 0, 0);
            // Read before Enter is sent, since that closes the dialog. Right and bottom are
            // exclusive in a RECT, so the bitmap is exactly as wide and high as the edit.
            pixels = ReadScreenPixels(
                {origin.x, origin.y, origin.x + edit.GetWidth(), origin.y + edit.GetHeight()});
            SendKey(VK_RETURN);
        });
        script.Start();
        NString text = NString::FromNarrow("x");
        EXPECT_TRUE(
            NShowEditTextDialog(Text("Password:"), text, true, window_.get(), NString(), nullptr, password));
        EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
        returned = Utf8(text);
        Settle(250);
        return pixels;
    }
};

// Compares only the area both bitmaps share: a difference in size is not counted, and an empty
// bitmap gives 0.
int32_t DifferentPixels(const NBitmap& a, const NBitmap& b) {
    int32_t count = 0;
    for (int32_t y = 0; y < std::min(a.Height(), b.Height()); ++y)
        for (int32_t x = 0; x < std::min(a.Width(), b.Width()); ++x)
            count += a.ColorAt(x, y) != b.ColorAt(x, y);
    return count;
}

} // namespace

TEST_F(PasswordWin32, EveryCharacterOfAPasswordShowsAsTheSameCircle) {
    std::string text;
    const NBitmap maskedNarrow = EditAfterTyping(true, "III", text);
    EXPECT_EQ(text, "iii");
    const NBitmap maskedWide = EditAfterTyping(true, "WWW", text);
    EXPECT_EQ(text, "www");
    const NBitmap plainNarrow = EditAfterTyping(false, "III", text);
    const NBitmap plainWide = EditAfterTyping(false, "WWW", text);
    // Without pixels the masked comparison would find 0 differences and pass for nothing. The wide
    // bitmaps need no such check, as an empty one would fail a comparison that asks for more than
    // 40.
    ASSERT_TRUE(maskedNarrow.HasPixels() && plainNarrow.HasPixels());
    // Shown plainly the two texts differ; masked they look alike (the cursor blinks: a column at most),
    // and the circles are not the plain letters.
    EXPECT_GT(DifferentPixels(plainNarrow, plainWide), 40);
    // The cursor may be shown in one picture and hidden in the other. One column of it is as many
    // pixels as the edit is high, so an edit 20 high may differ in 20.
    EXPECT_LE(DifferentPixels(maskedNarrow, maskedWide), maskedNarrow.Height());
    EXPECT_GT(DifferentPixels(maskedWide, plainWide), 40);
}

TEST_F(BoxesWin32, OpeningAndClosingBoxesAndDialogsLeavesNothingBehind) {
    for (Box box : {Box::Information, Box::Error, Box::Question}) {
        // 300 each for the full count (NTESSELLA_LEAK_ROUNDS).
        NExpectNoLeaks("boxes", 6, 2 * 1024 * 1024, [&](int32_t count) {
            for (int32_t round = 0; round < count; ++round) {
                // Made anew in each round and destroyed at its end, so scripts do not pile up and
                // count as a leak of the boxes.
                ModalScript script;
                script.WaitFor("the box shows", [&] { return FindShown<NMessageDialogWindow>() != nullptr; });
                script.Do("Enter", [] { SendKey(VK_RETURN); });
                script.Start();
                Open(box, window_.get());
                // Leaves the lambda, so a box that was not answered ends the remaining rounds of
                // this call.
                ASSERT_TRUE(script.IsFinished()) << "round " << round;
                Settle(20);
            }
        });
    }
    NExpectNoLeaks("text dialogs", 6, 2 * 1024 * 1024, [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round) {
            ModalScript script;
            script.WaitFor("the dialog shows", [&] { return FindShown<NEditTextDialog>() != nullptr; });
            // Takes the cancelling way out, where the boxes above are closed with Enter.
            script.Do("Escape", [] { SendKey(VK_ESCAPE); });
            script.Start();
            NString text = NString::FromNarrow("name");
            NShowEditTextDialog(Text("Name:"), text, true, window_.get());
            ASSERT_TRUE(script.IsFinished()) << "round " << round;
            Settle(20);
        }
    });
}

namespace {

class BoxShots : public BoxesWin32Base, public testing::WithParamInterface<GalleryLook> {
protected:
    void SetUp() override { Start(MakeGalleryStyle(GetParam())); }
    void Save(const NControl& window, const char* what) const {
        const std::string name = std::string(what) + "-" + NameOf(GetParam());
        std::printf("%s\n", SaveScreenshot(ScreenOf(window), name).c_str());
    }
    /// Shoots the first shown window of `W` once it has painted, then ends it with Escape (a question
    /// with a click on No).
    template <class W> void ShootThenClose(ModalScript& script, const char* what) {
        // Queues the steps and starts the script, so the caller only has to open the window
        // afterwards. The steps keep the pointer `what`, and the script has to live until the
        // modal call returns.
        script.WaitFor("the window shows", [this] { return FindShown<W>() != nullptr; });
        script.Pause(400);
        script.Do("shoot", [this, what] {
            W* window = FindShown<W>();
            Save(*window, what);
            // Two buttons mean a question, which Escape does not close, so its second button, No,
            // is clicked. For a text dialog the cast gives null and Escape is sent, as it is for a
            // box with one button.
            if (auto* box = dynamic_cast<NMessageDialogWindow*>(window);
                box != nullptr && box->GetButtonCount() == 2)
                ClickOn(*box->GetButton(1));
            else
                SendKey(VK_ESCAPE);
        });
        script.Start();
    }
};

} // namespace

TEST_P(BoxShots, EachBoxAndBothTextDialogs) {
    const struct {
        Box box;
        const char* name;
    } boxes[] = {{Box::Information, "information"}, {Box::Error, "error"}, {Box::Question, "question"}};
    for (const auto& b : boxes) {
        ModalScript script;
        ShootThenClose<NMessageDialogWindow>(script, b.name);
        Open(b.box, window_.get());
        EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
        Settle(250);
    }
    ModalScript script;
    ShootThenClose<NEditTextDialog>(script, "textentry");
    NString text = NString::FromNarrow("My preset");
    NShowEditTextDialog(Text("Enter the name of the new preset:"), text, true, window_.get(),
                        NString::FromNarrow("New preset"));
    EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
    Settle(250);

    // Built directly and shown with `ShowModal`, so it is a local that outlives the modal call.
    // The last argument makes it the multi-line form, which the line break in the text needs.
    NEditTextDialog multi(window_.get(), Text("Notes on this preset:"),
                          NString::FromNarrow("Warm pad\nwith air"), true, NString::FromNarrow("Notes"),
                          nullptr, false, true);
    ModalScript multiScript;
    ShootThenClose<NEditTextDialog>(multiScript, "textentry-multiline");
    multi.ShowModal(window_.get());
    EXPECT_TRUE(multiScript.IsFinished()) << multiScript.GetFailure();
}

// Runs the whole set once for each look; the look's name is also part of the screenshot names, so
// the runs do not overwrite each other's pictures.
INSTANTIATE_TEST_SUITE_P(Looks, BoxShots, testing::ValuesIn(kGalleryLooks), TestNameOf);
