/*
 * Builds one, two or three nested windows according to the HostFrame and routes their messages
 * back to the HostWindow object, whose address lies in each window's user data. The window
 * procedure turns timer ticks into editor idle calls and key messages into ForwardKey calls, and
 * keeps the inner child as large as the pop-up. In the other direction the effect reaches the
 * window through onEditorResize, which the constructor sets and the destructor or ForgetEffect
 * clears. Nothing runs by itself: timers and keys arrive only while some loop, such as Pump,
 * dispatches messages. MeasureResources stands apart and reads counts of the whole process.
 */
#include "HostWindow.h"

#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <stdexcept>
#include <utility>

namespace nthost {
namespace {

constexpr wchar_t kClassName[] = L"NTessellaTestHostWindow";
constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdleInterval = 20;
// WS_CLIPCHILDREN keeps the host's background painting from drawing over the editor's child
// window.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
/// A floating editor window that the user may resize: its frame is thicker than a dialog's.
constexpr DWORD kPopupStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;

HWND Window(void* handle) {
    return static_cast<HWND>(handle);
}

void RegisterClassOnce(WNDPROC procedure) {
    // The static runs the registration once per process with the first caller's procedure. A
    // failure is remembered too, so each later call throws without trying again.
    static const bool registered = [procedure] {
        WNDCLASSEXW type = {};
        type.cbSize = sizeof type;
        type.lpfnWndProc = procedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        // A system colour used as a class brush is given as its index plus one, so that index 0
        // does not look like "no brush".
        type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        type.lpszClassName = kClassName;
        return RegisterClassExW(&type) != 0;
    }();
    if (!registered)
        throw std::runtime_error("the host window class could not be registered");
}

/// The VST virtual key of a Windows key the host forwards, and the character it types; 0, 0 for others.
void TranslateKey(WPARAM key, int& virtualKey, char16_t& character) {
    virtualKey = 0;
    character = 0;
    switch (key) {
    case VK_LEFT:
        virtualKey = 11;
        return;
    case VK_RIGHT:
        virtualKey = 13;
        return;
    case VK_UP:
        virtualKey = 12;
        return;
    case VK_DOWN:
        virtualKey = 14;
        return;
    case VK_SPACE:
        virtualKey = 7;
        return;
    default:
        break;
    }
    // Windows key codes for letters and digits equal their ASCII capitals and digits. Letters are
    // made lower case, so 'A' (65) gives 'a' (97); shift is passed on separately.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        character = char16_t(key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key);
}

/// The style of the top-level window that the host sizes around the editor.
DWORD FrameStyle(HostFrame form) {
    return form == HostFrame::TopLevel ? kStyle : kPopupStyle;
}

// The user data is still zero while CreateWindowExW runs, so the first messages of a new window
// get default handling.
HWND MakeWindow(DWORD style, int x, int y, int width, int height, HWND parent, const wchar_t* caption) {
    HWND window = CreateWindowExW(0, kClassName, caption, style, x, y, width, height, parent, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        throw std::runtime_error("a host window could not be made");
    return window;
}

} // namespace

HostWindow::HostWindow(Effect& effect, bool grantsResize, HostFrame frame)
    : effect_(effect), grantsResize_(grantsResize), form_(frame) {
    // Procedure is declared with plain types so that the header needs no windows.h. The cast holds
    // only while they match WNDPROC in size and calling convention.
    RegisterClassOnce(reinterpret_cast<WNDPROC>(&HostWindow::Procedure));
    Create();
    // Set after Create, so a constructor that throws there leaves no callback to a dead object in
    // the effect.
    effect_.onEditorResize = [this](EditorSize size) {
        if (!grantsResize_)
            return false;
        SetClientSize(size);
        return true;
    };
}

HostWindow::~HostWindow() {
    if (!effectGone_) {
        // Cleared before the editor closes, so a resize request made during closing no longer
        // reaches this object.
        effect_.onEditorResize = nullptr;
        if (open_)
            CloseEditor();
    }
    Destroy();
}

void HostWindow::ForgetEffect() noexcept {
    // This still touches the effect, so the call must come before the effect is destroyed.
    // Clearing open_ then stops idle calls and keys, while the windows stay.
    effect_.onEditorResize = nullptr;
    effectGone_ = true;
    open_ = false;
}

void HostWindow::Create() {
    const auto self = reinterpret_cast<LONG_PTR>(this);
    if (form_ == HostFrame::TopLevel) {
        frame_ = MakeWindow(kStyle, 40, 40, 600, 500, nullptr, L"NTessella test host");
    } else {
        // The main window is larger than the pop-up by far more than a frame, as a host's arrangement is.
        owner_ = MakeWindow(kStyle, 0, 0, 1400, 1000, nullptr, L"NTessella test host");
        ShowWindow(Window(owner_), SW_SHOWNOACTIVATE);
        frame_ = MakeWindow(kPopupStyle, 40, 40, 600, 500, Window(owner_), L"NTessella editor");
    }
    // The owner window never gets the pointer, so its messages go straight to the default handler.
    SetWindowLongPtrW(Window(frame_), GWLP_USERDATA, self);
    window_ = frame_;
    if (form_ == HostFrame::ChildOfOwnedPopup) {
        RECT client = {};
        GetClientRect(Window(frame_), &client);
        window_ = MakeWindow(kChildStyle, 0, 0, client.right, client.bottom, Window(frame_), L"");
        SetWindowLongPtrW(Window(window_), GWLP_USERDATA, self);
    }
    // The timer belongs to the window that holds the editor and ends when that window is
    // destroyed; Recreate gets a new one through Create.
    SetTimer(Window(window_), kIdleTimer, kIdleInterval, nullptr);
}

void HostWindow::Destroy() {
    // Cutting the link first keeps messages sent during destruction away from the object. In the
    // forms without a child, window_ and frame_ are the same handle, and clearing it twice does no
    // harm.
    for (void* window : {window_, frame_, owner_})
        if (window != nullptr)
            SetWindowLongPtrW(Window(window), GWLP_USERDATA, 0);
    // The main window takes the pop-up it owns with it, a window its children.
    DestroyWindow(Window(owner_ != nullptr ? owner_ : frame_));
    window_ = frame_ = owner_ = nullptr;
}

void HostWindow::SetClientSize(EditorSize size) {
    // The rectangle grows outwards from the client area, so left and top turn negative. With
    // borders of 8 pixels, a width of 600 becomes -8 to 608, a window width of 616.
    RECT frame = {0, 0, size.width, size.height};
    AdjustWindowRectEx(&frame, FrameStyle(form_), FALSE, 0);
    SetWindowPos(Window(frame_), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

EditorSize HostWindow::GetClientSize() const {
    RECT client = {};
    GetClientRect(Window(frame_), &client);
    return {client.right - client.left, client.bottom - client.top};
}

bool HostWindow::OpenEditor() {
    // Sized and shown first, so the editor opens in a window that already has its final size.
    SetClientSize(effect_.GetEditorSize());
    ShowWindow(Window(frame_), SW_SHOW);
    open_ = effect_.OpenEditor(window_);
    return open_;
}

void HostWindow::CloseEditor(bool told) {
    // The window stays on the screen, empty, as a host's editor frame between two openings.
    effect_.CloseEditor(told);
    open_ = false;
}

void HostWindow::Recreate() {
    // The effect is not told that its window is gone. Its resize callback, the tick action and the
    // key counts stay in place for the new windows.
    Destroy();
    open_ = false;
    Create();
}

void HostWindow::Pump(int milliseconds) {
    const ULONGLONG end = GetTickCount64() + ULONGLONG(milliseconds);
    // The queue is emptied once before the time is checked, so Pump(0) still handles what is
    // waiting.
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (GetTickCount64() >= end)
            break;
        // Sleeps until a message arrives, at most 5 ms, so the end time is noticed without a busy
        // loop.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (true);
}

void* HostWindow::EditorWindow() const {
    // Asks window_ and not frame_, since in the child form the frame's first child is the host's
    // own window.
    return GetWindow(Window(window_), GW_CHILD);
}

intptr_t __stdcall HostWindow::Procedure(void* handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    HWND window = Window(handle);
    auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
        switch (message) {
        // The size arrives packed: 600 by 500 is 500 * 65536 + 600. The test below skips the
        // child's own WM_SIZE and the forms where frame and holder are one window.
        case WM_SIZE:
            // The child around the editor fills the pop-up.
            if (window != Window(self->window_))
                MoveWindow(Window(self->window_), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            break;
        case WM_TIMER:
            if (wParam != kIdleTimer)
                return 0;
            if (self->open_)
                self->effect_.IdleEditor();
            if (self->tickAction_) {
                // Taken out first: the action may run messages that bring the next tick here.
                std::function<bool()> action = std::move(self->tickAction_);
                // A moved-from std::function has an unspecified state, so it is emptied
                // explicitly; a nested tick then finds nothing to run.
                self->tickAction_ = nullptr;
                // After a true answer the object is not touched again, so the action may have
                // destroyed it.
                if (!action())
                    self->tickAction_ = std::move(action);
            }
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: {
            int virtualKey = 0;
            char16_t character = 0;
            TranslateKey(wParam, virtualKey, character);
            if (self->open_ && (virtualKey != 0 || character != 0)) {
                ++self->forwardedKeys_;
                // The high bit of GetKeyState means that the key is down; the low bit is only the
                // toggle state.
                const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
                if (self->effect_.ForwardKey(message == WM_KEYDOWN, character, virtualKey, shift)) {
                    ++self->usedKeys_;
                    return 0;
                }
            }
            break;
        }
        default:
            break;
        }
    }
    return DefWindowProcW(window, message, WPARAM(wParam), LPARAM(lParam));
}

ResourceCounts MeasureResources() {
    ResourceCounts counts;
    HANDLE process = GetCurrentProcess();
    counts.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
    counts.userObjects = GetGuiResources(process, GR_USEROBJECTS);
    DWORD handles = 0;
    GetProcessHandleCount(process, &handles);
    counts.kernelHandles = handles;
    // Taken after the handle count, so the snapshot's own handle is not in it. A thread snapshot
    // covers the whole system, hence the filter on the process id.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
        THREADENTRY32 entry = {};
        // Thread32First fails unless the size is set beforehand.
        entry.dwSize = sizeof entry;
        const DWORD self = GetCurrentProcessId();
        for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
            if (entry.th32OwnerProcessID == self)
                ++counts.threads;
        CloseHandle(snapshot);
    }
    // The extended structure is needed for PrivateUsage; the cast fits the function's signature,
    // and the size tells it which form it got. On failure the count stays 0.
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory))
        counts.privateBytes = memory.PrivateUsage;
    return counts;
}

} // namespace nthost
