#include "support/win32/NWin32TestInput.h"

#include "gui/controls/NControl.h"
#include "support/win32/NWin32TestWindow.h"

#include <vector>

bool NPumpTestMessagesUntil(const std::function<bool()>& done, int32_t milliseconds) {
    const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    while (!done() && ::GetTickCount64() < until) {
        NPumpTestMessages(1);
        ::Sleep(5);
    }
    return done();
}

void NPumpTestMessagesFor(int32_t milliseconds) {
    const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    while (::GetTickCount64() < until) {
        NPumpTestMessages(1);
        ::Sleep(2);
    }
}

INPUT NMouseInput(DWORD flags, int32_t wheel) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = static_cast<DWORD>(wheel);
    return input;
}

INPUT NKeyInput(WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    return input;
}

bool NSendTestInput(std::initializer_list<INPUT> inputs) {
    std::vector<INPUT> all(inputs);
    return ::SendInput(static_cast<UINT>(all.size()), all.data(), sizeof(INPUT)) == all.size();
}

bool NTypeTestText(const std::u16string& text) {
    std::vector<INPUT> inputs;
    for (const char16_t character : text) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wScan = character;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        INPUT up = down;
        up.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(down);
        inputs.push_back(up);
    }
    return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

LPARAM NMessagePointIn(const NControl& control, int32_t dx, int32_t dy) {
    return MAKELPARAM(static_cast<WORD>(control.GetWindowX() + dx),
                      static_cast<WORD>(control.GetWindowY() + dy));
}

POINT NScreenPointIn(HWND window, const NControl& control, int32_t dx, int32_t dy) {
    POINT point{control.GetWindowX() + dx, control.GetWindowY() + dy};
    ::ClientToScreen(window, &point);
    return point;
}

void NMovePointerTo(HWND window, const NControl& control, int32_t dx, int32_t dy) {
    const POINT screen = NScreenPointIn(window, control, dx, dy);
    ::SetCursorPos(screen.x, screen.y);
}

NKeepAboveOthers::NKeepAboveOthers(HWND window) : window_(window) {
    ::SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

NKeepAboveOthers::~NKeepAboveOthers() {
    ::SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
