// The progress window over real work in a real window: Cancel clicked through the system's input queue while
// the work runs, the question answered No and then Yes; and the progress window and both note forms as the
// system shows them in both built-in styles, written as PNGs for a look by eye.
#include "RealWindowTest.h"

#include "../../../styles/gallery/GalleryLooks.h"
#include "foundation/NException.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/dialogs/NNoteWindow.h"
#include "gui/dialogs/NProgressWindow.h"
#include "gui/system/NWindowSystem.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"
#include "support/NTestText.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

/// A left click at the middle of a control through the system's input queue, without working off the
/// messages: the window's own pump delivers it.
void QueueClickOn(HWND window, const NControl& control) {
    const POINT screen = NScreenPointIn(window, control, control.GetWidth() / 2, control.GetHeight() / 2);
    ::SetCursorPos(screen.x, screen.y);
    INPUT inputs[] = {NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)};
    EXPECT_EQ(::SendInput(2, inputs, sizeof(INPUT)), 2u);
}

/// About a millisecond of work.
void Work() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    volatile uint32_t sink = 0;
    while (std::chrono::steady_clock::now() < end)
        sink = sink + 1;
}

/// The work planned, in steps of a millisecond, and the steps at which the user clicks Cancel to answer No
/// and then Yes.
constexpr int32_t kWorkSteps = 3000;
constexpr int32_t kNoClickAt = 800;
constexpr int32_t kYesClickAt = 2200;

using ProgressWin32 = RealWindowTest;

TEST_F(ProgressWin32, CancelClickedDuringRealWorkAsksAndStopsOnlyOnYes) {
    StartWindowManager(MakeGalleryStyle(kGalleryLooks[0]));
    NWindow& owner = ShowWindowWith([](NWindow& window) {
        window.AddChild<NStatic>("label", "Editor");
        window.SetMinimalClientSize(200, 100);
    });

    NProgressWindow progress(NMakeTextContent("Processing presets"), &owner, 0.0, 3.0, 0.0, true, 2,
                             "Processing presets");
    progress.Show(&owner);
    Settle();
    const HWND handle = HandleOf(progress);
    ASSERT_TRUE(::IsWindowVisible(handle));

    // The user answers each question through the input queue once it shows: Enter (No is the default),
    // then a click on Yes.
    ULONGLONG askedAt[2] = {0, 0};
    NMessageDialogWindow* boxes[2] = {nullptr, nullptr};
    const ULONGLONG start = ::GetTickCount64();
    const auto answer = [&](int32_t index, bool yes) {
        auto script = std::make_unique<ModalScript>();
        script->WaitFor("the question shows", [&, index] {
            boxes[index] = FindShown<NMessageDialogWindow>();
            if (boxes[index] != nullptr)
                askedAt[index] = ::GetTickCount64() - start;
            return boxes[index] != nullptr;
        });
        if (yes) {
            script->Do("click Yes",
                       [&, index] { QueueClickOn(HandleOf(*boxes[index]), *boxes[index]->GetButton(0)); });
        } else {
            script->Do("Enter", [] {
                INPUT keys[] = {NKeyInput(VK_RETURN), NKeyInput(VK_RETURN, KEYEVENTF_KEYUP)};
                ::SendInput(2, keys, sizeof(INPUT));
            });
        }
        script->Start();
        return script;
    };

    std::unique_ptr<ModalScript> noScript;
    std::unique_ptr<ModalScript> yesScript;
    int32_t stoppedAt = -1;
    int32_t answeredNoAt = -1;
    std::string message;
    try {
        for (int32_t report = 0; report < kWorkSteps; ++report) {
            if (report == kNoClickAt) {
                QueueClickOn(handle, progress.GetCancelButton());
                noScript = answer(0, false);
            }
            if (report == kYesClickAt) {
                QueueClickOn(handle, progress.GetCancelButton());
                yesScript = answer(1, true);
            }
            if (answeredNoAt < 0 && askedAt[0] != 0 && noScript->IsFinished())
                answeredNoAt = report;
            Work();
            stoppedAt = report;
            progress.SetProgress(static_cast<double>(report / 1000), 0);
            progress.SetProgress(static_cast<double>(report % 1000) / 1000.0, 1);
        }
    } catch (const NException& exception) {
        message = Utf8(exception.Message());
    }

    ASSERT_TRUE(noScript && yesScript);
    EXPECT_TRUE(noScript->IsFinished()) << noScript->GetFailure();
    EXPECT_TRUE(yesScript->IsFinished()) << yesScript->GetFailure();
    // No left the work running; Yes stopped it within a few reports, at the first report after the pump
    // that ran the question.
    EXPECT_NE(askedAt[0], 0u);
    EXPECT_NE(askedAt[1], 0u);
    EXPECT_GE(answeredNoAt, kNoClickAt);
    EXPECT_LT(answeredNoAt, kYesClickAt);
    EXPECT_EQ(message, "Processing has been cancelled.");
    EXPECT_GE(stoppedAt, kYesClickAt);
    EXPECT_LT(stoppedAt, kYesClickAt + 500) << "the work went on after Yes";
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_EQ(manager_->GetForcedCursor(), -1);
}

class DialogShotWin32 : public RealWindowTest, public testing::WithParamInterface<GalleryLook> {
protected:
    void SetUp() override { StartWindowManager(MakeGalleryStyle(GetParam())); }

    /// The screen under a shown top-level window, frame included.
    void Save(const NControl& window, const char* what) {
        Settle(150);
        const HWND handle = HandleOf(window);
        ASSERT_TRUE(::IsWindowVisible(handle)) << what;
        const RECT place = SystemRectOf(handle);
        EXPECT_TRUE(LiesInside(place, WorkAreaOf(handle))) << what << " at " << Describe(place);
        const std::string name = std::string(what) + "-" + NameOf(GetParam());
        std::printf("%s\n", SaveScreenshot(ReadScreenPixels(place), name).c_str());
    }
};

TEST_P(DialogShotWin32, ProgressWindowAtOneAndFourLevels) {
    for (const int32_t levels : {1, 4}) {
        NProgressWindow progress(NMakeTextContent("Processing presets"), nullptr, 0.0, 10.0, 0.0, true,
                                 levels, "Processing presets");
        progress.Show(nullptr);
        Settle();
        progress.SetProgress(4.0, 0);
        if (levels == 4) {
            progress.SetLineContent(NMakeTextContent("Folder \"Pads\""), 1);
            progress.SetLineContent(NMakeTextContent("Preset \"Warm strings\""), 2);
            progress.SetLineContent(NMakeTextContent("Analysing the spectrum"), 3);
            progress.SetProgress(6.0, 1);
            progress.SetProgress(2.0, 2);
            progress.SetProgress(7.5, 3);
        }
        progress.SetCustomStatistics("12 of 30 presets");
        progress.UpdateStatistics();
        progress.UpdateWindowNow();
        Save(progress, levels == 1 ? "progress-1" : "progress-4");
        progress.HideWindow();
    }
}

TEST_P(DialogShotWin32, NoteForms) {
    {
        NNoteWindow note(
            nullptr, "note", NString(),
            NMakeTextStdBitmapContent("Tell us what you think of the plug-in, what you miss or what "
                                      "went wrong. We answer every note that leaves an address.",
                                      NStdBitmap::Notice, NContentLayout::ImageLeft));
        note.EditState().autoSaveState = false;
        note.GetEmailField().SetText("ann@example.org");
        note.GetNoteField().SetText("The analyser is great.\nCould the sonogram scroll faster?");
        note.Show(nullptr);
        Save(note, "note");
        note.HideWindow();
    }
    {
        NNoteWindowWithAttachement submission("SendPreset", NString());
        submission.EditState().autoSaveState = false;
        submission.GetEmailField().SetText("ann@example.org");
        submission.Show(nullptr);
        Save(submission, "submission");
        submission.HideWindow();
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, DialogShotWin32, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
