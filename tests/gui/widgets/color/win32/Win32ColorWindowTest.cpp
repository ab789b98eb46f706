// The colour window's modal loop on the system's own messages: the steps of the user arrive as timer
// callbacks that the loop dispatches, and reach the editor as window messages or as input of the system's
// queue. The button's preview is judged by the pixels the system shows. In the textured style the
// caption's buttons are clicked as well, with another program on the same clipboard.
#include "gui/controls/NCaptionButton.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NCaptionPanel.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NColorEditor.h"
#include "support/NPostCounter.h"
#include "support/NTestStyle.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestProgram.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void ClickIn(HWND window, const NControl& control) {
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(control, 5, 5));
    ::SendMessageW(window, WM_LBUTTONUP, 0, NMessagePointIn(control, 5, 5));
}

/// A left click of the system's input queue in the middle of `control`.
void ClickOnScreen(HWND window, const NControl& control) {
    const POINT point = NScreenPointIn(window, control, control.GetWidth() / 2, control.GetHeight() / 2);
    ::SetCursorPos(point.x, point.y);
    NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
}

/// A press at the left end of a tracker's track, a move to its middle with the button held, a release.
void DragToMiddle(HWND window, const NControl& tracker) {
    const int32_t y = tracker.GetHeight() / 2;
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(tracker, NTestStyle::kBorder, y));
    ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, NMessagePointIn(tracker, tracker.GetWidth() / 3, y));
    ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, NMessagePointIn(tracker, tracker.GetWidth() / 2, y));
    ::SendMessageW(window, WM_LBUTTONUP, 0, NMessagePointIn(tracker, tracker.GetWidth() / 2, y));
}

NControl* FindByID(NControl& parent, const char* id) {
    for (NControl* child : parent.GetChildren()) {
        if (child->GetID() == NString(id))
            return child;
        if (NControl* found = FindByID(*child, id))
            return found;
    }
    return nullptr;
}

class Win32ColorWindow : public testing::Test {
protected:
    static constexpr NColor kRed{0, 0, 255, 255};

    static void SetUpTestSuite() { host_ = NMakeTestHostWindow(500, 300); }
    static void TearDownTestSuite() {
        ::DestroyWindow(host_);
        host_ = nullptr;
    }
    /// The default style of the window manager, which the colour window takes.
    virtual std::unique_ptr<NStyle> MakeStyle() const { return std::make_unique<NTestStyle>(); }

    void SetUp() override {
        ASSERT_NE(host_, nullptr);
        manager_ = NCreateWindowManager(nullptr, MakeStyle(), std::make_unique<NWindowSystemMSWindows>());
        root_ = std::make_unique<NWindow>(nullptr, "root", "Tree", false);
        root_->EditState().autoSaveState = false;
        button_ = &root_->AddChild<NColorSelectButton>("swatch", kRed);
        root_->MakeLayout<NLayoutTop>().AddControl(*button_);
        root_->AttachToHostWindow(host_);
        root_->ShowWindow();
        root_->SetWindowRectangle({20, 30, 219, 129});
        window_ = static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(*root_));
        NPumpTestMessages();
    }
    void TearDown() override {
        root_.reset();
        NDestroyWindowManager();
        NPumpTestMessages(1);
    }

    /// Clicks the button; each step then runs from a timer inside the modal loop, `interval` ms after the
    /// one before. The click waits out the block that follows the hiding of a window closed before. A
    /// window that the last step leaves open fails the case and is closed after `kStayOpenLimit` ms.
    void RunWindow(std::vector<std::function<void(NColorEditor&, HWND)>> steps, UINT interval = 50) {
        while (!manager_->IsClickAllowed())
            ::Sleep(10);
        steps_ = std::move(steps);
        interval_ = interval;
        current_ = this;
        ::SetTimer(nullptr, 0, interval_, &Win32ColorWindow::OnTimer);
        ClickIn(window_, *button_);
        NPumpTestMessages();
        current_ = nullptr;
        ::KillTimer(nullptr, stayOpenTimer_);
        stayOpenTimer_ = 0;
        EXPECT_TRUE(steps_.empty()) << "the window closed before its steps ran";
    }

    static constexpr UINT kStayOpenLimit = 5000;

    static void CALLBACK OnStayedOpen(HWND, UINT, UINT_PTR timer, DWORD) {
        ::KillTimer(nullptr, timer);
        Win32ColorWindow* self = current_;
        if (self == nullptr)
            return;
        if (NColorEditor* editor = self->button_->GetOpenEditor()) {
            ADD_FAILURE() << "the colour window stayed open after the last step";
            ::PostMessageW(static_cast<HWND>(self->manager_->GetWindowSystem().GetWindowHandle(*editor)),
                           WM_CLOSE, 0, 0);
        }
    }

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
        ::KillTimer(nullptr, timer);
        Win32ColorWindow* self = current_;
        if (self == nullptr || self->steps_.empty())
            return;
        NColorEditor* editor = self->button_->GetOpenEditor();
        if (editor == nullptr)
            return;
        const auto step = self->steps_.front();
        self->steps_.erase(self->steps_.begin());
        // The next step's timer starts once this one is done, so that a step may wait for the system.
        step(*editor, static_cast<HWND>(self->manager_->GetWindowSystem().GetWindowHandle(*editor)));
        if (!self->steps_.empty())
            ::SetTimer(nullptr, 0, self->interval_, &Win32ColorWindow::OnTimer);
        else
            self->stayOpenTimer_ = ::SetTimer(nullptr, 0, kStayOpenLimit, &Win32ColorWindow::OnStayedOpen);
    }

    /// The colour the system shows in the middle of the button's swatch.
    uint32_t ShownSwatch() const {
        const NBitmap shown = NReadWindowPixels(window_);
        const int32_t x = button_->GetWindowX() + button_->GetWidth() / 2;
        const int32_t y = button_->GetWindowY() + button_->GetHeight() / 2;
        return NRgbOf(shown.Pixels()[x + y * shown.Width()]);
    }

    static inline HWND host_ = nullptr;
    static inline Win32ColorWindow* current_ = nullptr;
    NWindows* manager_ = nullptr;
    std::unique_ptr<NWindow> root_;
    NColorSelectButton* button_ = nullptr;
    HWND window_ = nullptr;
    std::vector<std::function<void(NColorEditor&, HWND)>> steps_;
    UINT interval_ = 50;
    UINT_PTR stayOpenTimer_ = 0;
};

TEST_F(Win32ColorWindow, DraggingASliderPreviewsOnTheButtonAndAClickOnOkKeepsTheColour) {
    ASSERT_EQ(ShownSwatch(), NRgbOf(kRed));
    NColor dragged{};
    uint32_t preview = 0;
    RunWindow({
        [](NColorEditor& editor, HWND window) { DragToMiddle(window, *FindByID(editor, "Green")); },
        [&](NColorEditor& editor, HWND window) {
            dragged = editor.GetColor();
            preview = ShownSwatch();
            ClickOnScreen(window, *FindByID(editor, "buttonok"));
        },
    });
    EXPECT_GT(dragged.green, 64);
    EXPECT_LT(dragged.green, 192);
    EXPECT_EQ(dragged.red, 255);
    EXPECT_EQ(preview, NRgbOf(dragged)) << "the button shows the colour while the window is open";
    EXPECT_EQ(button_->GetOpenEditor(), nullptr);
    EXPECT_EQ(button_->GetColor(), dragged);
    NPumpTestMessages();
    EXPECT_EQ(ShownSwatch(), NRgbOf(dragged));
}

TEST_F(Win32ColorWindow, EscapeTheCloseMessageAndAltF4RestoreTheOldColourAndPostAChange) {
    struct Case {
        const char* how;
        void (*close)(HWND);
    };
    const Case cases[] = {
        {"Escape",
         [](HWND window) {
             ::SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
             ::SendMessageW(window, WM_KEYUP, VK_ESCAPE, 0);
         }},
        // What the system's close box and its window menu send.
        {"close message", [](HWND window) { ::PostMessageW(window, WM_CLOSE, 0, 0); }},
        // The system turns it into the close command; context code bit 29 says Alt is down.
        {"Alt+F4", [](HWND window) { ::PostMessageW(window, WM_SYSKEYDOWN, VK_F4, LPARAM{1} << 29); }},
    };
    for (const Case& c : cases) {
        NPostCounter posts(*button_);
        NColor previewed{};
        RunWindow({
            [](NColorEditor& editor, HWND window) { ClickIn(window, editor.GetPaletteButton(3)); },
            [&](NColorEditor&, HWND window) {
                previewed = button_->GetColor();
                c.close(window);
            },
        });
        EXPECT_EQ(previewed, (NColor{0, 255, 0, 255})) << c.how;
        EXPECT_EQ(button_->GetColor(), kRed) << c.how;
        EXPECT_EQ(button_->GetOpenEditor(), nullptr) << c.how;
        // The preview's change and the closing's.
        EXPECT_GE(posts.Delivered(), 2) << c.how;
        NPumpTestMessages();
        EXPECT_EQ(ShownSwatch(), NRgbOf(kRed)) << c.how;
    }
}

TEST_F(Win32ColorWindow, OpeningAndClosingAgainAndAgainLeavesNothingBehind) {
    // Rounds end by turns with a click on OK and with the close message, after a palette click.
    const auto rounds = [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round) {
            RunWindow(
                {
                    [](NColorEditor& editor, HWND window) { ClickIn(window, editor.GetPaletteButton(5)); },
                    [&](NColorEditor& editor, HWND window) {
                        if (round % 2 == 0)
                            ClickIn(window, *FindByID(editor, "buttonok"));
                        else
                            ::PostMessageW(window, WM_CLOSE, 0, 0);
                    },
                },
                10);
            ASSERT_EQ(button_->GetOpenEditor(), nullptr) << "round " << round;
        }
    };
    // The editor's field alone holds two bitmaps of 256 KB and 24 KB: one left a round shows within four
    // rounds; the heap may take a new segment of its own once.
    NExpectNoLeaks("colour windows", 10, 1024 * 1024, rounds);
}

/// The colour window in the textured default style, whose caption panel holds real buttons: Close, and the
/// editor's own Copy and Paste.
class Win32TexturedColorWindow : public Win32ColorWindow {
protected:
    std::unique_ptr<NStyle> MakeStyle() const override { return std::make_unique<NTexturedStyle>(); }

    static NButton& CloseBox(const NColorEditor& editor) {
        auto* caption = NTexturedStyle::ControlCaptionInstance::Find(editor);
        NButton* close =
            caption != nullptr
                ? caption->GetSpecialButton(NTexturedStyle::ControlCaptionInstance::Special::Close)
                : nullptr;
        if (close == nullptr || !close->GetState().visible)
            throw std::runtime_error("the colour window shows no close box");
        return *close;
    }
    static NControl& CaptionButton(NColorEditor& editor, const char* id) {
        for (NCaptionButton* record : editor.GetCaptionButtons())
            if (record->GetID() == NString(id))
                if (NControl* button = editor.GetStyle()->GetCaptionButtonControl(*record);
                    button != nullptr && button->GetState().visible)
                    return *button;
        throw std::runtime_error(std::string("the colour window's caption shows no ") + id);
    }
};

/// The other program on the clipboard, built beside this one.
const std::wstring kClipboardProgram = L"clipboard_program.exe";

/// What the other program reads under the colour format.
std::string ForeignColorBlock() {
    const NTestProgramResult read = NRunTestProgram(kClipboardProgram, {L"format", L"NimbrelColor"});
    return read.exitCode == 0 ? read.output : std::string();
}

TEST_F(Win32TexturedColorWindow, AClickOnTheCloseBoxRestoresTheOldColourAndPostsAChange) {
    ASSERT_EQ(ShownSwatch(), NRgbOf(kRed));
    NPostCounter posts(*button_);
    uint32_t preview = 0;
    RunWindow({
        [](NColorEditor& editor, HWND window) { ClickIn(window, editor.GetPaletteButton(3)); },
        [&](NColorEditor& editor, HWND window) {
            NPumpTestMessages();
            preview = ShownSwatch();
            // The modal loop ends on the click once this step has returned to it.
            ClickOnScreen(window, CloseBox(editor));
        },
    });
    EXPECT_EQ(preview, NRgbOf(NColor{0, 255, 0, 255})) << "the button showed the palette's green";
    EXPECT_EQ(button_->GetColor(), kRed);
    EXPECT_EQ(button_->GetOpenEditor(), nullptr);
    // The preview's change and the closing's.
    EXPECT_GE(posts.Delivered(), 2);
    NPumpTestMessages();
    EXPECT_EQ(ShownSwatch(), NRgbOf(kRed));
}

TEST_F(Win32TexturedColorWindow, TheCaptionsCopyAndPasteMoveTheColourThroughTheOtherProgramsClipboard) {
    ASSERT_EQ(NRunTestProgram(kClipboardProgram, {L"put", L"nothing of ours"}).exitCode, 0U);
    std::string copied;
    NColor pasted{};
    RunWindow({
        [&](NColorEditor& editor, HWND window) {
            const NKeepAboveOthers above(window);
            ClickOnScreen(window, CaptionButton(editor, "copy"));
            EXPECT_TRUE(NPumpTestMessagesUntil([&] { return !(copied = ForeignColorBlock()).empty(); }, 5000))
                << "the other program finds the copy";
        },
        [&](NColorEditor& editor, HWND window) {
            ASSERT_EQ(NRunTestProgram(kClipboardProgram,
                                      {L"putformat", L"NimbrelColor", L"<NColor>10E0A0</NColor>"})
                          .exitCode,
                      0U);
            const NKeepAboveOthers above(window);
            ClickOnScreen(window, CaptionButton(editor, "paste"));
            EXPECT_TRUE(NPumpTestMessagesUntil([&] { return editor.GetColor() != kRed; }))
                << "the paste reaches the editor";
            pasted = editor.GetColor();
            NPumpTestMessages();
        },
        [](NColorEditor& editor, HWND window) { ClickOnScreen(window, *FindByID(editor, "buttonok")); },
    });
    // The editor opened with the button's opaque red, RRGGBBAA in either case.
    std::string lower = copied;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(lower.rfind("<ncolor>ff0000ff</ncolor>", 0), 0U) << copied;
    EXPECT_EQ(pasted, (NColor{0xA0, 0xE0, 0x10, 0xFF}));
    EXPECT_EQ(button_->GetColor(), pasted) << "OK keeps the pasted colour";
    NPumpTestMessages();
    EXPECT_EQ(ShownSwatch(), NRgbOf(pasted));
}

} // namespace
