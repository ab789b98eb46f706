// An edit embedded in a plain parent window, typed into with real window messages and driven through the
// system's input queue and the real clipboard.
#include "../EditTestSupport.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

/// Puts UTF-16 text on the clipboard as another program does.
void PutForeignText(const std::u16string& text) {
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    ASSERT_NE(memory, nullptr);
    std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
    ::GlobalUnlock(memory);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ASSERT_NE(::SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    ::CloseClipboard();
}

std::u16string ForeignText() {
    std::u16string text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (HANDLE memory = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const char16_t*>(::GlobalLock(memory));
        ::GlobalUnlock(memory);
    }
    ::CloseClipboard();
    return text;
}

/// Ctrl and a letter pressed and released through the system's input queue, all of it queued before the
/// window handles the first key, as a quick user types it.
template <class Done> bool PressCtrlWith(WORD key, Done done) {
    NSendTestInput({NKeyInput(VK_CONTROL), NKeyInput(key), NKeyInput(key, KEYEVENTF_KEYUP),
                    NKeyInput(VK_CONTROL, KEYEVENTF_KEYUP)});
    const bool reached = NPumpTestMessagesUntil(done);
    NPumpTestMessages();
    return reached;
}

TEST(EditInARealWindow, TypingAndTheClipboardGoThroughTheSystem) {
    HWND host = NMakeTestHostWindow(400, 200);
    ASSERT_NE(host, nullptr);
    NWindows* manager = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                             std::make_unique<NWindowSystemMSWindows>());
    ASSERT_NE(manager, nullptr);
    {
        auto window = std::make_unique<NWindow>(nullptr, "editwindow", "Edit", false);
        window->SetCaptionType(NCaptionType::None);
        NControlState& state = window->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        state.autoDetectMinimalSize = false;
        NEdit& edit = window->AddChild<NEdit>("edit", "");
        edit.StorePosition(10, 10);
        edit.StoreSize(200, 20);
        window->AttachToHostWindow(host);
        window->ShowWindow();
        window->SetWindowRectangle({20, 30, 339, 129});
        NPumpTestMessages();
        const auto handle = static_cast<HWND>(
            static_cast<NWindowSystemMSWindows&>(manager->GetWindowSystem()).GetWindowHandle(*window));
        ASSERT_NE(handle, nullptr);
        // The user clicks into the edit: the system activates the window and gives it the focus.
        ::SetWindowPos(host, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        NMovePointerTo(handle, edit, 20, 10);
        ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)}));
        ASSERT_TRUE(NPumpTestMessagesUntil([&] { return edit.HasFocus() && ::GetFocus() == handle; }));

        for (const wchar_t character : {L'a', L'b'})
            ::SendMessageW(handle, WM_CHAR, character, 0);
        NPumpTestMessages();
        EXPECT_EQ(Utf8(edit.GetText()), "ab");
        // On the screen: the left edge of the first character's box, vertically centred in the text.
        const NBitmap pixels = NReadWindowPixels(handle);
        const NRect text = edit.GetTextRect(edit.GetClientRectangle());
        const int32_t left = edit.GetWindowX() + text.left;
        const int32_t top =
            edit.GetWindowY() + text.top + (text.bottom - text.top + 1 - NTestStyle::kLineHeight) / 2;
        EXPECT_EQ(NRgbOf(pixels.Row(top + 3)[left]), NRgbOf(NTestStyle::StdColor(NStdColor::Text)));
        EXPECT_EQ(NRgbOf(pixels.Row(top + 3)[left + 2]), NRgbOf(pixels.Row(top + 3)[left + 80]));

        PutForeignText(u"xy\r\nz");
        EXPECT_TRUE(PressCtrlWith('V', [&] { return edit.GetText().GetLength() == 7; }));
        EXPECT_EQ(Utf8(edit.GetText()), "abxy  z") << "the line break became two blanks";
        EXPECT_TRUE(PressCtrlWith('A', [&] { return edit.HasSelection(); }));
        EXPECT_TRUE(PressCtrlWith('C', [] { return ForeignText() == u"abxy  z"; }));
        ::SetWindowPos(host, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    NDestroyWindowManager();
    ::DestroyWindow(host);
    NPumpTestMessages();
}

} // namespace
