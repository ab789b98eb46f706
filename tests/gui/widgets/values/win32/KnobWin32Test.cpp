// A knob in a real system window, dragged through the system's input queue.
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NKnob.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"
#include "values/NValueNumber.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class KnobWin32 : public testing::Test {
protected:
    void SetUp() override {
        host_ = NMakeTestHostWindow(400, 300);
        ASSERT_NE(host_, nullptr);
        manager_ = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                        std::make_unique<NWindowSystemMSWindows>());
        ASSERT_NE(manager_, nullptr);
        ::SetWindowPos(host_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    // Takes things down in the reverse order of SetUp: the window first, while its manager still
    // exists, then the manager, then the host window. GoogleTest also calls this after a failed
    // assertion in SetUp, hence the null checks.
    void TearDown() override {
        root_.reset();
        if (manager_ != nullptr)
            NDestroyWindowManager();
        if (host_ != nullptr)
            ::DestroyWindow(host_);
        NPumpTestMessages(1);
    }

    HWND host_ = nullptr;
    NWindows* manager_ = nullptr;
    std::unique_ptr<NWindow> root_;
};

TEST_F(KnobWin32, ADragTurnsTheKnobWhileThePointerStaysWhereItBegan) {
    NValueDouble value(NValueRef<double>(), 0.0, 100.0);
    value.Set(50.0);
    root_ = std::make_unique<NWindow>(nullptr, "root", "Knob", false);
    auto& knob = root_->AddChild<NKnob>("knob", &value);
    knob.StorePosition(10, 10);
    knob.StoreSize(120, 40);
    root_->AttachToHostWindow(host_);
    root_->ShowWindow();
    root_->SetWindowRectangle({20, 30, 219, 129});
    HWND window = static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(*root_));
    ASSERT_NE(window, nullptr);
    NPumpTestMessages();

    // Ten pixels in from the knob's left edge and half way down its height of 40, turned into
    // screen coordinates for SetCursorPos.
    POINT start{knob.GetWindowX() + 10, knob.GetWindowY() + 20};
    ::ClientToScreen(window, &start);
    ::SetCursorPos(start.x, start.y);
    // Lets the window handle the pointer's arrival before the press goes into the queue.
    NPumpTestMessages();
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN)}));
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return knob.GetGesture().IsDragging(); }));
    // Real moves upwards, each taken back by the knob.
    for (int step = 0; step < 5; ++step) {
        ::SetCursorPos(start.x, start.y - 2);
        // The next step may start only when the pointer is back, because its target is again two
        // pixels above the start. Otherwise it would not be a fresh move of two pixels.
        const bool back = NPumpTestMessagesUntil([&] {
            POINT now{};
            ::GetCursorPos(&now);
            return now.x == start.x && now.y == start.y;
        });
        // Test programs that run beside this one may take the activation, which ends the drag.
        if (!back && ::GetForegroundWindow() != host_)
            GTEST_SKIP() << "another window took the activation during the drag";
        ASSERT_TRUE(back) << step;
    }
    // Five moves of two pixels are ten pixels; at 0.4 a pixel they add 4 to 50.
    EXPECT_NEAR(value.Get(), 54.0, 1e-9);
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTUP)}));
    // The release travels through the system's queue, so the end of the gesture is waited for.
    EXPECT_TRUE(NPumpTestMessagesUntil([&] { return !knob.GetGesture().IsActive(); }));
}

} // namespace
