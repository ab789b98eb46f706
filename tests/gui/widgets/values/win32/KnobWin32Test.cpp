// A knob in a real system window, dragged through the system's input queue.
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NKnob.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestWindow.h"
#include "values/NValueNumber.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

void Inject(std::initializer_list<INPUT> inputs) {
    std::vector<INPUT> all(inputs);
    ASSERT_EQ(::SendInput(static_cast<UINT>(all.size()), all.data(), sizeof(INPUT)), all.size());
}

INPUT Button(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

bool PumpUntil(const std::function<bool()>& done) {
    const ULONGLONG until = ::GetTickCount64() + 2000;
    while (!done() && ::GetTickCount64() < until) {
        NPumpTestMessages(1);
        ::Sleep(5);
    }
    return done();
}

TEST(KnobWin32, ADragTurnsTheKnobWhileThePointerStaysWhereItBegan) {
    HWND host = NMakeTestHostWindow(400, 300);
    ASSERT_NE(host, nullptr);
    NWindows* manager = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                             std::make_unique<NWindowSystemMSWindows>());
    ASSERT_NE(manager, nullptr);
    NValueDouble value(NValueRef<double>(), 0.0, 100.0);
    value.Set(50.0);
    {
        NWindow root(nullptr, "root", "Knob", false);
        auto& knob = root.AddChild<NKnob>("knob", &value);
        knob.StorePosition(10, 10);
        knob.StoreSize(120, 40);
        root.AttachToHostWindow(host);
        root.ShowWindow();
        root.SetWindowRectangle({20, 30, 219, 129});
        HWND window = static_cast<HWND>(manager->GetWindowSystem().GetWindowHandle(root));
        ASSERT_NE(window, nullptr);
        ::SetWindowPos(host, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        NPumpTestMessages();

        POINT start{knob.GetWindowX() + 10, knob.GetWindowY() + 20};
        ::ClientToScreen(window, &start);
        ::SetCursorPos(start.x, start.y);
        NPumpTestMessages();
        Inject({Button(MOUSEEVENTF_LEFTDOWN)});
        ASSERT_TRUE(PumpUntil([&] { return knob.GetGesture().IsDragging(); }));
        // Real moves upwards, each taken back by the knob.
        for (int step = 0; step < 5; ++step) {
            ::SetCursorPos(start.x, start.y - 2);
            ASSERT_TRUE(PumpUntil([&] {
                POINT now{};
                ::GetCursorPos(&now);
                return now.x == start.x && now.y == start.y;
            })) << step;
        }
        EXPECT_NEAR(value.Get(), 54.0, 1e-9);
        Inject({Button(MOUSEEVENTF_LEFTUP)});
        ASSERT_TRUE(PumpUntil([&] { return !knob.GetGesture().IsActive(); }));
        ::SetWindowPos(host, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    NDestroyWindowManager();
    ::DestroyWindow(host);
    NPumpTestMessages(1);
}

} // namespace
