// The edit's keyboard window on the real desktop: a pop-up owned by the editor embedded in a host window,
// placed inside the work area for an edit at the screen's corner, typed into with real clicks and copying
// its text back when another window takes the activation.
#include "../KeyboardTestSupport.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A left click of the system's input queue at a screen point.
void ClickScreen(POINT point) {
    ::SetCursorPos(point.x, point.y);
    NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
}

POINT MiddleOnScreen(HWND window, const NControl& control) {
    return NScreenPointIn(window, control, control.GetWidth() / 2, control.GetHeight() / 2);
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

TEST(KeyboardInARealWindow, APopUpInsideTheWorkAreaThatCopiesBackWhenItLosesTheActivation) {
    HWND host = NMakeTestHostWindow(300, 120);
    HWND other = NMakeTestHostWindow(200, 100);
    ASSERT_TRUE(host != nullptr && other != nullptr);
    const RECT work = WorkAreaOf(host);
    ::SetWindowPos(host, HWND_TOP, work.left + 300, work.top + 200, 0, 0, SWP_NOSIZE);
    ::SetWindowPos(other, HWND_TOP, work.left + 10, work.top + 10, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    NWindows* manager = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                             std::make_unique<NWindowSystemMSWindows>());
    ASSERT_NE(manager, nullptr);
    auto& system = static_cast<NWindowSystemMSWindows&>(manager->GetWindowSystem());
    {
        auto window = std::make_unique<NWindow>(nullptr, "editor", "Editor", false);
        window->SetCaptionType(NCaptionType::None);
        NControlState& state = window->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        state.autoDetectMinimalSize = false;
        NEdit& edit = window->AddChild<NEdit>("edit", "note");
        edit.StorePosition(10, 10);
        edit.StoreSize(200, 20);
        window->AttachToHostWindow(host);
        window->ShowWindow();
        window->SetWindowRectangle({0, 0, 279, 99});
        NPumpTestMessages();
        const auto editor = static_cast<HWND>(system.GetWindowHandle(*window));
        ASSERT_NE(editor, nullptr);
        // The host moves, and the edit with it, into the bottom right corner of the work area; the
        // editor's stored position stays relative to the host.
        ::SetWindowPos(host, HWND_TOP, work.right - 250, work.bottom - 60, 0, 0, SWP_NOSIZE);
        NPumpTestMessages();
        POINT origin{edit.GetWindowX(), edit.GetWindowY()};
        ::ClientToScreen(editor, &origin);
        EXPECT_EQ(edit.GetScreenPosition().x, origin.x);
        EXPECT_EQ(edit.GetScreenPosition().y, origin.y);
        ::SetForegroundWindow(host);
        NPumpTestMessages();

        edit.ShowKeyboard();
        NPumpTestMessages();
        NKeyboardControl* keyboard = edit.GetKeyboardWindow();
        ASSERT_NE(keyboard, nullptr);
        const auto popUp = static_cast<HWND>(system.GetWindowHandle(*keyboard));
        ASSERT_NE(popUp, nullptr);
        EXPECT_TRUE(::IsWindowVisible(popUp));
        EXPECT_EQ(::GetWindowLongPtrW(popUp, GWL_STYLE) & WS_CHILD, 0);
        const HWND owner = ::GetWindow(popUp, GW_OWNER);
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(::GetAncestor(owner, GA_ROOT), host);
        RECT place{};
        ::GetWindowRect(popUp, &place);
        EXPECT_GE(place.left, work.left);
        EXPECT_GE(place.top, work.top);
        EXPECT_LE(place.right, work.right);
        EXPECT_LE(place.bottom, work.bottom);

        // A real click on a key types into the copy, which holds the focus; the edit waits for the close.
        NEdit* copy = keyboard->GetTargetEdit();
        ASSERT_NE(copy, nullptr);
        copy->SetCursorPosition(4);
        ClickScreen(MiddleOnScreen(popUp, *keyboard->FindCharacterKey(u'S')));
        ASSERT_TRUE(NPumpTestMessagesUntil([&] { return copy->GetText().GetLength() == 5; }));
        EXPECT_EQ(Utf8(copy->GetText()), "notes");
        EXPECT_EQ(Utf8(edit.GetText()), "note");

        // Another window takes the activation: the keyboard closes and the edit has the text.
        POINT elsewhere{100, 50};
        ::ClientToScreen(other, &elsewhere);
        ClickScreen(elsewhere);
        EXPECT_TRUE(NPumpTestMessagesUntil(
            [&] { return !::IsWindowVisible(popUp) && edit.GetText().GetLength() == 5; }));
        EXPECT_EQ(Utf8(edit.GetText()), "notes");
    }
    NDestroyWindowManager();
    ::DestroyWindow(other);
    ::DestroyWindow(host);
    NPumpTestMessages();
}

} // namespace
