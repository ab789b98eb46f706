// Buttons in a window embedded in a plain host window of another program's kind, held down through the
// system's input queue: a repeater clicks through the system's timer messages until it is released or its
// window loses the activation.
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NButton.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class ClickCounter : public NEventTarget {
public:
    void OnClick(NOnClickParams&) { ++clicks; }
    int32_t clicks = 0;
};

void InjectMouse(DWORD flags) {
    ASSERT_TRUE(NSendTestInput({NMouseInput(flags)}));
}

class ButtonWin32 : public testing::Test {
protected:
    static void SetUpTestSuite() { host_ = NMakeTestHostWindow(500, 400); }
    static void TearDownTestSuite() {
        ::DestroyWindow(host_);
        host_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(host_, nullptr);
        ASSERT_NE(NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                       std::make_unique<NWindowSystemMSWindows>()),
                  nullptr);
        root_ = std::make_unique<NWindow>(nullptr, "root", "Buttons", false);
        repeater_ = &root_->AddChild<NRepeaterButton>("up", NMakeTextContent("+"));
        repeater_->StorePosition(20, 20);
        repeater_->StoreSize(60, 30);
        repeater_->clickEvent.AddHandler(&counter_, &ClickCounter::OnClick);
        root_->AttachToHostWindow(host_);
        root_->ShowWindow();
        root_->SetWindowRectangle({20, 30, 20 + 300 - 1, 30 + 200 - 1});
        window_ = static_cast<HWND>(NGetWindowManager()->GetWindowSystem().GetWindowHandle(*root_));
        ASSERT_NE(window_, nullptr);
        ::SetWindowPos(host_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        NPumpTestMessages();
        POINT point{repeater_->GetWindowX() + 30, repeater_->GetWindowY() + 15};
        ::ClientToScreen(window_, &point);
        ::SetCursorPos(point.x, point.y);
        NPumpTestMessages();
    }

    void TearDown() override {
        ::SetWindowPos(host_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        root_.reset();
        NDestroyWindowManager();
        NPumpTestMessages(1);
    }

    /// Presses the real left button over the repeater and holds it for `milliseconds`.
    void HoldFor(int32_t milliseconds) {
        InjectMouse(MOUSEEVENTF_LEFTDOWN);
        NPumpTestMessagesFor(milliseconds);
    }

    static inline HWND host_ = nullptr;
    std::unique_ptr<NWindow> root_;
    NRepeaterButton* repeater_ = nullptr;
    HWND window_ = nullptr;
    ClickCounter counter_;
};

TEST_F(ButtonWin32, AHeldRepeaterClicksThroughTimerMessagesAndStopsOnRelease) {
    // Clicks at 0, 200, 380 and 542 ms; a slow machine may lose one.
    HoldFor(650);
    EXPECT_GE(counter_.clicks, 3);
    EXPECT_LE(counter_.clicks, 4);
    EXPECT_TRUE(repeater_->IsRepeating());
    InjectMouse(MOUSEEVENTF_LEFTUP);
    NPumpTestMessagesFor(50);
    const int32_t clicks = counter_.clicks;
    NPumpTestMessagesFor(400);
    EXPECT_EQ(counter_.clicks, clicks);
    EXPECT_FALSE(repeater_->GetState().timerRunning);
}

TEST_F(ButtonWin32, ARepeaterWhoseWindowLosesTheActivationStopsAlthoughTheButtonStaysDown) {
    HoldFor(250);
    ASSERT_GE(counter_.clicks, 2);
    // Another program's window comes to the front while the button is held.
    HWND other = NMakeTestHostWindow(200, 150);
    ::SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(other);
    NPumpTestMessagesFor(50);
    const int32_t clicks = counter_.clicks;
    NPumpTestMessagesFor(500);
    EXPECT_EQ(counter_.clicks, clicks);
    EXPECT_FALSE(repeater_->IsRepeating());
    InjectMouse(MOUSEEVENTF_LEFTUP);
    NPumpTestMessagesFor(50);
    ::DestroyWindow(other);
    NPumpTestMessages();
}

} // namespace
