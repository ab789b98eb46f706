/*
 * Builds INPUT records and hands them to SendInput, so that a test's presses take a user's road:
 * the system's queue, this thread's message retrieval, then the window procedure. Sending returns
 * before anything is dispatched, so a test has to pump afterwards; the timed pumps do that by
 * calling NPumpTestMessages one round at a time. A watch hooks the retrieval and records mouse
 * messages, and its wait drives the same pump while it searches the record. The functions about
 * the pointer's target only read the system's state.
 */
#include "support/win32/NWin32TestInput.h"

#include "gui/controls/NControl.h"
#include "support/win32/NWin32TestWindow.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Compares threads, not processes: a window that another thread of this same program made is not
// ours either.
bool IsOurs(HWND window) {
    return window != nullptr && ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId();
}

std::string Hex(const void* handle) {
    char text[24];
    std::snprintf(text, sizeof text, "%p", handle);
    return text;
}

std::string Named(HWND window) {
    if (window == nullptr)
        return "none";
    // Filled with zeros, so that the loop below ends at once when the system gives no class name.
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    std::string narrow;
    for (const wchar_t* c = name; *c != 0; ++c)
        narrow.push_back(*c < 128 ? static_cast<char>(*c) : '?');
    return Hex(window) + " (" + narrow + (IsOurs(window) ? ", ours)" : ", another thread's)");
}

} // namespace

bool NPumpTestMessagesUntil(const std::function<bool()>& done, int32_t milliseconds) {
    const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    // The condition is asked before the clock, so one that already holds costs no pumping and no
    // pause.
    while (!done() && ::GetTickCount64() < until) {
        // One round at a time, so that the condition and the clock are looked at between rounds.
        NPumpTestMessages(1);
        ::Sleep(5);
    }
    // Asked again because the last round may have fulfilled it just as the time ran out. `done`
    // therefore has to bear another call after it has returned true.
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
    // A turn towards the user is negative; the cast keeps its bits, so -120 goes out as
    // 0xFFFFFF88.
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
    // SendInput wants a pointer to mutable records, and the elements of an initializer list are
    // const.
    std::vector<INPUT> all(inputs);
    return ::SendInput(static_cast<UINT>(all.size()), all.data(), sizeof(INPUT)) == all.size();
}

bool NTypeTestText(const std::u16string& text) {
    std::vector<INPUT> inputs;
    for (const char16_t character : text) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        // With KEYEVENTF_UNICODE the UTF-16 unit travels in wScan and wVk stays 0. A character
        // outside the basic plane is two units and so makes four records, where "a" makes two.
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
    // The casts keep the low 16 bits, so a point left of or above the client area survives: -3 is
    // packed as 0xFFFD, which GET_X_LPARAM reads as -3 again.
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

NTestInputWatch::NTestInputWatch()
    : hook_(::SetWindowsHookExW(WH_GETMESSAGE, &NTestInputWatch::OnMessage, nullptr, ::GetCurrentThreadId())),
      outer_(innermost_) {
    // The hook procedure has no object of its own and finds the watch through this pointer. The
    // initializer list has saved the previous watch in `outer_` by now.
    innermost_ = this;
}

NTestInputWatch::~NTestInputWatch() {
    if (hook_ != nullptr)
        ::UnhookWindowsHookEx(hook_);
    // Right only when watches end in the reverse order of their making, as scopes give it.
    innermost_ = outer_;
}

// The range of mouse messages covers the client area's moves, buttons and wheel; the WM_NC*
// messages of captions and borders lie outside it and are not recorded.
LRESULT CALLBACK NTestInputWatch::OnMessage(int code, WPARAM removal, LPARAM message) {
    const auto* taken = reinterpret_cast<const MSG*>(message);
    // Peeks that leave the message in the queue call the hook as well.
    if (code == HC_ACTION && removal == PM_REMOVE && innermost_ != nullptr &&
        taken->message >= WM_MOUSEFIRST && taken->message <= WM_MOUSELAST)
        innermost_->messages_.push_back({taken->message, taken->hwnd, taken->pt, taken->wParam});
    return ::CallNextHookEx(nullptr, code, removal, message);
}

std::optional<NTestInputWatch::Message>
NTestInputWatch::WaitFor(const std::function<bool(const Message&)>& match, int32_t milliseconds) {
    std::optional<Message> message;
    NPumpTestMessagesUntil(
        [&] {
            // The step to the next message also runs after a match, so the found one is used up: a
            // match at index 2 leaves `next_` at 3. Rejected messages are passed over for good, so
            // waits have to follow the order of arrival.
            for (; !message && next_ < messages_.size(); ++next_)
                if (match(messages_[next_]))
                    message = messages_[next_];
            return message.has_value();
        },
        milliseconds);
    return message;
}

bool NPointerInputComesHere(POINT screen) {
    // The capture counts first, since a capturing window gets the mouse wherever the pointer is.
    return IsOurs(::GetCapture()) || IsOurs(::WindowFromPoint(screen));
}

std::string NDescribePointerTarget(POINT screen) {
    POINT pointer{};
    ::GetCursorPos(&pointer);
    // The system's state, and this thread's as of the last message it took.
    std::string held;
    std::string seen;
    for (const auto& [key, name] : {std::pair{VK_LBUTTON, "left"},
                                    {VK_RBUTTON, "right"},
                                    {VK_MBUTTON, "middle"},
                                    {VK_SHIFT, "Shift"},
                                    {VK_CONTROL, "Ctrl"},
                                    {VK_MENU, "Alt"}}) {
        // The top bit of the SHORT says that the key is down, which makes the value negative; the
        // low bit alone does not count as held.
        if (::GetAsyncKeyState(key) < 0)
            held += held.empty() ? name : std::string(", ") + name;
        if (::GetKeyState(key) < 0)
            seen += seen.empty() ? name : std::string(", ") + name;
    }
    return "under (" + std::to_string(screen.x) + ", " + std::to_string(screen.y) + ") lies the window " +
           Named(::WindowFromPoint(screen)) + "; the capture is " + Named(::GetCapture()) +
           ", the active window " + Named(::GetActiveWindow()) + ", the foreground window " +
           Named(::GetForegroundWindow()) + "; the pointer is at (" + std::to_string(pointer.x) + ", " +
           std::to_string(pointer.y) + "), the buttons and keys held: " + (held.empty() ? "none" : held) +
           " (as this thread's messages saw them: " + (seen.empty() ? "none" : seen) + ")";
}

// Without SWP_NOACTIVATE, raising the window would also activate it and so change the state a test
// has set up.
NKeepAboveOthers::NKeepAboveOthers(HWND window) : window_(window) {
    ::SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

NKeepAboveOthers::~NKeepAboveOthers() {
    ::SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
