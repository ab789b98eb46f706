// The help page in real windows: F1 and Ctrl+F1 through the system's input queue, the page's buttons,
// "View in web browser" through a recording browser hook, screenshots of a long page scrolled, and help
// pages opened and closed again and again.
#include "HelpSamples.h"
#include "RealWindowTest.h"

#include "../../../styles/gallery/GalleryLooks.h"
#include "data/files/NFileSystem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NPathText.h"
#include "gui/dialogs/NViewerWindow.h"
#include "gui/help/NBrowser.h"
#include "gui/help/NDocumentation.h"
#include "gui/help/NHelpViewer.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NScroller.h"
#include "support/NTestStyle.h"
#include "support/NTestText.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The browser hook is a plain function and can't carry the fixture with it, so the addresses are
// collected here. StartWith empties the list for each test.
std::vector<std::string> gOpened;

void RecordAddress(const NString& address) {
    gOpened.push_back(Utf8(address));
}

/// The help viewer installed over real windows, a window with a section of knobs, and the browser hook
/// recording.
class HelpWin32 : public RealWindowTest {
protected:
    // Called by the tests themselves and not from SetUp, because they choose different styles. The
    // manager has to exist before the viewer is installed on it and before the window is shown.
    void StartWith(std::unique_ptr<NStyle> style) {
        StartWindowManager(std::move(style));
        NInstallHelpViewer(*manager_);
        gOpened.clear();
        NSetBrowserHook(&RecordAddress);
        ShowWindowWith([this](NWindow& window) { section_ = &AddHelpedSection(window, knob_); });
    }
    void TearDown() override {
        // The hook outlives the fixture, so it is taken out here, or tests that run later would
        // still record instead of using the default.
        NSetBrowserHook(nullptr);
        RealWindowTest::TearDown();
    }

    /// The shown help viewer, or null.
    NViewerWindow* ShownViewer() const {
        for (NControl* control : manager_->GetTopLevelControls()) {
            // Visibility is asked of the system, so a viewer that still exists but is hidden
            // counts as closed. The script's wait for closing relies on this.
            auto* viewer = dynamic_cast<NViewerWindow*>(control);
            if (viewer != nullptr && ::IsWindowVisible(HandleOf(*viewer)))
                return viewer;
        }
        return nullptr;
    }
    /// Adds to `script` a wait for the viewer, `look` at it, and a press of Escape.
    void LookThenEscape(ModalScript& script, const std::function<void(NViewerWindow&)>& look) {
        script.WaitFor("the viewer shows", [this] { return ShownViewer() != nullptr; });
        script.Pause(150);
        // `look` is captured by value, because the step runs after this function has returned and
        // the caller's temporary may be gone by then.
        script.Do("look", [this, look] { look(*ShownViewer()); });
        script.Do("Escape", [] {
            NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
        });
        script.WaitFor("the viewer closes", [this] { return ShownViewer() == nullptr; });
    }

    NControl* section_ = nullptr;
    NControl* knob_ = nullptr;
};

TEST_F(HelpWin32, F1AndCtrlF1OverAControlOpenItsHelpPage) {
    StartWith(std::make_unique<NTestStyle>());
    for (const bool withCtrl : {false, true}) {
        SCOPED_TRACE(withCtrl ? "Ctrl+F1" : "F1");
        // Counts how often the look step ran, so a script that ends without showing the page can't
        // pass unnoticed.
        int32_t looks = 0;
        ModalScript script;
        LookThenEscape(script, [&](NViewerWindow& viewer) {
            ++looks;
            EXPECT_EQ(viewer.GetOwner(), window_.get());
            EXPECT_EQ(manager_->GetForcedCursor(), -1);
            const NList<NControl*>& row = viewer.GetButtonRow().GetControls();
            // Fatal, because the next lines use the first entry. It leaves the lambda only, and
            // the rest of the script goes on to press Escape.
            ASSERT_EQ(row.GetCount(), 2);
            EXPECT_EQ(Utf8(row[0]->GetID()), "Generate");
            // The row is laid out in its order: the browser button left of OK.
            EXPECT_LT(row[0]->GetWindowX(), viewer.GetOkButton().GetWindowX());
        });
        // The key explains the control under the pointer, so the pointer has to be there before F1
        // is sent.
        PointAt(*knob_, {10, 10});
        script.Start();
        if (withCtrl)
            Key(VK_F1, {VK_CONTROL});
        else
            Key(VK_F1);
        // The key waits in the system's queue until messages are pumped. The limit keeps a page
        // that never opens from hanging the run.
        ASSERT_TRUE(NPumpTestMessagesUntil([&] { return script.IsFinished(); }, 8000)) << script.GetFailure();
        EXPECT_EQ(looks, 1);
    }
    EXPECT_TRUE(gOpened.empty()) << "closing without the browser button writes nothing";
}

// Opens the page of the window itself, clicks the first button of the row and then checks both
// sides of the result: the address given to the hook and the file on disk.
TEST_F(HelpWin32, ViewInWebBrowserOpensTheWrittenDocumentation) {
    StartWith(std::make_unique<NTestStyle>());
    // The expected folder and file below hold "Real window", without the first word of this ID.
    window_->SetID("Nimbrel Real window");
    ModalScript script;
    script.WaitFor("the viewer shows", [this] { return ShownViewer() != nullptr; });
    script.Pause(150);
    script.Do("click the browser button", [this] {
        NControl* generate = ShownViewer()->GetButtonRow().GetControls()[0];
        // SetCursorPos takes screen coordinates, so the point 6, 6 in the button is converted
        // through the window that holds it. The mouse events carry no position and land where the
        // cursor is.
        const POINT at = NScreenPointIn(HandleOf(*generate->GetWindow()), *generate, 6, 6);
        ::SetCursorPos(at.x, at.y);
        NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    });
    script.WaitFor("the viewer closes", [this] { return ShownViewer() == nullptr; });
    // Started before the help is asked for, as the click has to come while the viewer is open.
    script.Start();
    NShowControlHelp(NHelpRequest::Key, *window_);
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return script.IsFinished(); }, 8000)) << script.GetFailure();
    const NString folder = NJoinPath(NGetDocumentationsFolder(), "Real window");
    const NString file = NJoinPath(folder, "Real window_documentation.htm");
    // Fatal, since the next line reads the first entry.
    ASSERT_EQ(gOpened.size(), 1U);
    EXPECT_EQ(gOpened[0], Utf8(file));
    EXPECT_TRUE(NPathExists(file));
    // The page was written to the common documentations folder, so the test takes its own folder
    // away again.
    NDeleteDirectoryTree(folder, false);
}

// Adds the look as a parameter to the fixture, so the parameterised test shares its helpers with
// the plain ones.
class HelpShotWin32 : public HelpWin32, public testing::WithParamInterface<GalleryLook> {};

TEST_P(HelpShotWin32, LongPageScrolled) {
    StartWith(MakeGalleryStyle(GetParam()));
    for (const bool scrolled : {false, true}) {
        ModalScript script;
        LookThenEscape(script, [&](NViewerWindow& viewer) {
            NScrollBar& bar = viewer.GetViewer().GetVerticalBar();
            if (scrolled) {
                // The range that can be scrolled is the maximum less one page: with a maximum of
                // 1000 and a page of 400 it is 600. At zero or below, the second picture would
                // show the same as the first.
                EXPECT_GT(bar.GetMaximum() - bar.GetPageSize(), 0) << "the page is longer than the viewer";
                bar.SetPosition(bar.GetMaximum() / 2, true);
                // The picture is read from the screen, so the scrolled page has to be painted
                // first.
                Settle(200);
            }
            // The two pictures of a look differ by "-scrolled-" in the name, so the second does
            // not replace the first.
            const std::string name =
                std::string("helppage") + (scrolled ? "-scrolled-" : "-") + NameOf(GetParam());
            std::printf("%s\n",
                        SaveScreenshot(ReadScreenPixels(SystemRectOf(HandleOf(viewer))), name).c_str());
        });
        script.Start();
        NShowControlHelp(NHelpRequest::Key, *section_);
        ASSERT_TRUE(NPumpTestMessagesUntil([&] { return script.IsFinished(); }, 8000)) << script.GetFailure();
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, HelpShotWin32, testing::ValuesIn(kGalleryLooks), TestNameOf);

TEST_F(HelpWin32, HelpPagesOpenedAndClosedLeaveNothingBehind) {
    StartWith(std::make_unique<NTestStyle>());
    // 200 for the full count; every hide of the viewer waits for a window manager under Wine.
    NExpectNoLeaks("help pages", 12, 2 * 1024 * 1024, [&](int32_t count) {
        // The two remainders mix the kind of request with the control. The pattern repeats after
        // six rounds: the section comes in rounds 0 and 3, once by key and once by button, and the
        // knob in the other four.
        for (int32_t round = 0; round < count; ++round) {
            ModalScript script;
            LookThenEscape(script, [](NViewerWindow&) {});
            script.Start();
            NShowControlHelp(round % 2 == 0 ? NHelpRequest::Key : NHelpRequest::Button,
                             round % 3 == 0 ? *section_ : *knob_);
            ASSERT_TRUE(NPumpTestMessagesUntil([&] { return script.IsFinished(); }, 8000))
                << "round " << round << ": " << script.GetFailure();
        }
    });
}

} // namespace
