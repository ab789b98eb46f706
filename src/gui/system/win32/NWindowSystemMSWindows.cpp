#include "gui/system/win32/NWindowSystemMSWindows.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/containers/NStringList.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NSysBitmap.h"
#include "gui/controls/NControl.h"
#include "gui/system/NCursor.h"
#include "gui/system/NMessageLoopCounter.h"
#include "gui/system/NNativeWindowSystem.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NAlphaMaskToRegion.h"
#include "gui/system/win32/NWin32Clipboard.h"
#include "gui/system/win32/NWin32Cursor.h"
#include "gui/system/win32/NWin32Gdi.h"

#include <algorithm>
#include <cstdio>
#include <vector>

/// The Win32 half of a window's record: its handle, the host window it is embedded in and whether it
/// shows in the task bar (the extended style it returns to when freed from a host).
class NWindowSystemMSWindows::Descriptor final : public NWindowDescriptor {
public:
    HWND window = nullptr;
    HWND hostWindow = nullptr;
    bool inTaskBar = false;
};

namespace {

/// Window extra bytes: the window system that made the window, so that the procedure needs no global.
constexpr int kSystemSlot = 0;

constexpr DWORD kPopupStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
/// `ProcessPendingMessages` dispatches at most this many messages.
constexpr int32_t kMaxPendingMessages = 1024;
/// ... and stops after more than this many paint, timer and wake-up messages in a row.
constexpr int32_t kMaxIdleRun = 10;
/// The click block after a hide, in ms.
constexpr int32_t kHideClickBlock = 100;
/// A window shape keeps the mask's pixels of this alpha and more.
constexpr uint8_t kShapeThreshold = 100;

DWORD ExtendedStyle(bool inTaskBar) noexcept {
    return inTaskBar ? WS_EX_TOPMOST : WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
}

const wchar_t* Wide(const NSharedBytes& bytes) noexcept {
    return reinterpret_cast<const wchar_t*>(bytes.Data());
}

NRect Inclusive(const RECT& rect) noexcept {
    return {rect.left, rect.top, rect.right - 1, rect.bottom - 1};
}

/// A system coordinate from a 64-bit sum, held within the 32-bit range.
LONG Coordinate(int64_t value) noexcept {
    return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

/// The extent from one edge to the other of a rectangle someone proposes, whatever its edges.
int32_t Extent(LONG from, LONG to) noexcept {
    return Coordinate(int64_t{to} - from);
}

NPoint ClientPoint(LPARAM lParam) noexcept {
    return {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

/// The buttons and keys in `NKeyModifiers` as `held` reports them.
template <class Held> uint8_t KeyModifiersOf(Held held) noexcept {
    uint8_t modifiers = 0;
    if (held(VK_LBUTTON))
        modifiers |= kModLeftButton;
    if (held(VK_MBUTTON))
        modifiers |= kModMiddleButton;
    if (held(VK_RBUTTON))
        modifiers |= kModRightButton;
    if (held(VK_CONTROL))
        modifiers |= kModCtrl;
    if (held(VK_MENU))
        modifiers |= kModAlt;
    if (held(VK_SHIFT))
        modifiers |= kModShift;
    return modifiers;
}

/// Whether a key was down when the message being handled was sent. The state now differs from it while
/// later input waits in the queue: a Ctrl+V whose Ctrl release is queued already still carries Ctrl.
bool HeldAtMessage(int key) noexcept {
    return ::GetKeyState(key) < 0;
}

/// `NKeyModifiers` as they were when the message being handled was sent.
uint8_t MessageKeyModifiers() noexcept {
    return KeyModifiersOf(HeldAtMessage);
}

/// The key flags of a mouse message as `NKeyModifiers`; Alt is not among them and is asked for.
uint8_t MouseKeyModifiers(WPARAM wParam) noexcept {
    uint8_t modifiers = 0;
    if (wParam & MK_LBUTTON)
        modifiers |= kModLeftButton;
    if (wParam & MK_MBUTTON)
        modifiers |= kModMiddleButton;
    if (wParam & MK_RBUTTON)
        modifiers |= kModRightButton;
    if (wParam & MK_CONTROL)
        modifiers |= kModCtrl;
    if (wParam & MK_SHIFT)
        modifiers |= kModShift;
    if (HeldAtMessage(VK_MENU))
        modifiers |= kModAlt;
    return modifiers;
}

void ProcessEvents() noexcept {
    NCatchAll("NEventProcessor::ProcessEvents", [] { gEventProcessor.ProcessEvents(); });
}

/// Messages after which `ProcessPendingMessages` may stop: the ones that keep coming while nothing happens.
bool IsIdleMessage(UINT message) noexcept {
    return message == WM_PAINT || message == WM_TIMER || message == NWindowSystemMSWindows::kWakeUpMessage;
}

/// The text of a window, at most 255 units.
NString WindowTitle(HWND window) {
    wchar_t title[256] = {};
    ::GetWindowTextW(window, title, 256);
    return NString(reinterpret_cast<const char16_t*>(title));
}

/// Copies `rectangle` of a back buffer to the device context: from its DIB section when it has one, else
/// from its pixel memory.
void Present(HDC dc, NBitmap& buffer, const NRect& rectangle) {
    if (NRectIsEmpty(rectangle) || !buffer.HasPixels())
        return;
    ::GdiFlush();
    const int32_t width = rectangle.right - rectangle.left + 1;
    const int32_t height = rectangle.bottom - rectangle.top + 1;
    if (NSysBitmap* section = buffer.SystemBitmap()) {
        const NWin32DC memory = NWin32DC::CreateCompatible(dc);
        const NWin32DC::Selection selected = memory.Select(static_cast<HBITMAP>(section->Handle()));
        NWin32DC::Wrap(dc).BitBlt(rectangle.left, rectangle.top, width, height, memory.Get(), rectangle.left,
                                  rectangle.top);
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = buffer.Width();
    info.bmiHeader.biHeight = -buffer.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, rectangle.left, rectangle.top, rectangle.right + 1, rectangle.bottom + 1);
    ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(buffer.Width()), static_cast<DWORD>(buffer.Height()), 0,
                        0, 0, static_cast<UINT>(buffer.Height()), buffer.Pixels(), &info, DIB_RGB_COLORS);
    ::RestoreDC(dc, saved);
}

} // namespace

NWindowSystemMSWindows::NWindowSystemMSWindows()
    : module_(::GetModuleHandleW(nullptr)), clipboard_(std::make_unique<NWin32Clipboard>()) {}

NWindowSystemMSWindows::~NWindowSystemMSWindows() {
    if (classAtom_ != 0)
        ::UnregisterClassW(MAKEINTATOM(classAtom_), module_);
}

uint32_t NWindowSystemMSWindows::GetCapabilities() const {
    return kTracksMouseLeave | kLiveResize;
}

void NWindowSystemMSWindows::GetDescription(NString& title, NString& text) const {
    title = "Win32 native window-system";
    text = "Plain system windows with one window class per window system; every control is drawn into back "
           "buffers and copied to the screen.";
}

void NWindowSystemMSWindows::RegisterWindowClass(NWindows& windowManager) {
    NWindowSystem::RegisterWindowClass(windowManager);
    guiThreadId_ = ::GetCurrentThreadId();
    if (classAtom_ != 0)
        return;
    // The object's address makes the name unique, so that two loaded copies of the library never share a
    // class (and with it a window procedure).
    char name[32];
    std::snprintf(name, sizeof name, "NWindow%0*llX", static_cast<int>(sizeof(void*) * 2),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
    className_ = NString::FromNarrow(name);

    const NSharedBytes wideName = className_.ToWide(true);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC;
    windowClass.lpfnWndProc = &NWindowSystemMSWindows::WindowProc;
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = module_;
    windowClass.hIcon = ::LoadIconW(module_, MAKEINTRESOURCEW(1));
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = Wide(wideName);
    classAtom_ = ::RegisterClassExW(&windowClass);
    if (classAtom_ == 0)
        throw NException(NTranslate("Could not register the window class."));
}

NRect NWindowSystemMSWindows::GetWorkArea(const NPoint* point) {
    RECT area{};
    if (point != nullptr) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (::GetMonitorInfoW(::MonitorFromPoint(POINT{point->x, point->y}, MONITOR_DEFAULTTONEAREST), &info))
            return Inclusive(info.rcWork);
    }
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return Inclusive(area);
}

NWindowSystemMSWindows::Descriptor* NWindowSystemMSWindows::DescriptorOf(const NControl& control) noexcept {
    return dynamic_cast<Descriptor*>(NWindowDescriptor::Find(control));
}

HWND NWindowSystemMSWindows::WindowOf(const NControl& control) noexcept {
    const Descriptor* descriptor = DescriptorOf(control);
    return descriptor == nullptr ? nullptr : descriptor->window;
}

void NWindowSystemMSWindows::CreateSystemWindow(NControl& control, const NString& caption, bool inTaskBar,
                                                NPoint position, NSize size) {
    auto made = std::make_unique<Descriptor>();
    Descriptor& descriptor = *made;
    descriptor.inTaskBar = inTaskBar;
    if (!control.GetWindowData().InsertOwned(NWindowDescriptor::kTag, std::move(made)))
        throw NException(NTranslate("Could not create system window."));

    const NSharedBytes wideCaption = caption.ToWide(true);
    const NSize capped = CapWindowSize(size);
    HWND window = ::CreateWindowExW(ExtendedStyle(inTaskBar), MAKEINTATOM(classAtom_), Wide(wideCaption),
                                    kPopupStyle, position.x, position.y, capped.width, capped.height, nullptr,
                                    nullptr, module_, nullptr);
    if (window == nullptr) {
        control.GetWindowData().Remove(NWindowDescriptor::kTag);
        throw NException(NTranslate("Could not create system window."));
    }
    descriptor.window = window;
    // Messages during creation found neither and went to the default procedure.
    ::SetWindowLongPtrW(window, kSystemSlot, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
}

void NWindowSystemMSWindows::DestroySystemWindow(NControl& control) {
    Descriptor* descriptor = DescriptorOf(control);
    if (descriptor == nullptr || control.GetWindow() != &control)
        return;
    if (descriptor->window != nullptr) {
        const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
        // The last messages (focus loss, deactivation) go to the default procedure: the tree is going.
        ::SetWindowLongPtrW(descriptor->window, GWLP_USERDATA, 0);
        ::DestroyWindow(descriptor->window);
    }
    control.GetWindowData().Remove(NWindowDescriptor::kTag);
}

void NWindowSystemMSWindows::SetParentWindow(NControl& child, NControl* owner, bool apply) {
    if (!apply)
        return;
    HWND window = WindowOf(child);
    if (window == nullptr)
        return;
    HWND ownerWindow = owner != nullptr && owner->GetState().hasSystemWindow ? WindowOf(*owner) : nullptr;
    // Only a top-level window keeps its owned windows above it and takes them along when it is minimised
    // or destroyed: an owner embedded in a host's window gives the host's top-level window.
    if (ownerWindow != nullptr)
        ownerWindow = ::GetAncestor(ownerWindow, GA_ROOT);
    // A pop-up's owner is its parent slot.
    ::SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(ownerWindow));
}

bool NWindowSystemMSWindows::IsHostWindowAlive(const void* hostWindow) {
    return hostWindow != nullptr && ::IsWindow(static_cast<HWND>(const_cast<void*>(hostWindow))) != FALSE;
}

void NWindowSystemMSWindows::SetHostWindow(NControl& control, void* hostWindow) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    Descriptor* descriptor = DescriptorOf(control);
    if (descriptor == nullptr)
        return;
    HWND host = static_cast<HWND>(hostWindow);
    HWND window = descriptor->window;
    const LONG_PTR visible = ::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE;
    // The style first, so that the system re-parents a child, not a pop-up.
    ::SetWindowLongPtrW(window, GWL_STYLE,
                        static_cast<LONG_PTR>(host != nullptr ? kChildStyle : kPopupStyle) | visible);
    ::SetWindowLongPtrW(window, GWL_EXSTYLE,
                        static_cast<LONG_PTR>(host != nullptr ? 0 : ExtendedStyle(descriptor->inTaskBar)));
    ::SetParent(window, host);
    // A freed window is a top-most pop-up again, which the extended style alone does not make it.
    ::SetWindowPos(window, host != nullptr ? nullptr : HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                       (host != nullptr ? SWP_NOZORDER : 0));
    descriptor->hostWindow = host;
}

void* NWindowSystemMSWindows::GetWindowHandle(const NControl& control) {
    return WindowOf(control);
}

bool NWindowSystemMSWindows::IsWindowVisible(const NControl& control) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    HWND window = WindowOf(control);
    return window != nullptr && ::IsWindowVisible(window);
}

void NWindowSystemMSWindows::SetWindowCaption(NControl& control) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    if (HWND window = WindowOf(control)) {
        const NSharedBytes caption = control.GetCaption().ToWide(true);
        ::SetWindowTextW(window, Wide(caption));
    }
}

void NWindowSystemMSWindows::SetWindowPosition(NControl& control, NPoint position) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    HWND window = WindowOf(control);
    if (window == nullptr)
        return;
    ::SetWindowPos(window, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    control.StorePosition(position.x, position.y);
}

void NWindowSystemMSWindows::SetWindowSize(NControl& control, NSize size) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    HWND window = WindowOf(control);
    if (window == nullptr)
        return;
    control.RequestSize(size.width, size.height);
    const NSize capped = CapWindowSize(size);
    ::SetWindowPos(window, nullptr, 0, 0, capped.width, capped.height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NWindowSystemMSWindows::SetWindowRectangle(NControl& control, const NRect& rectangle) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    HWND window = WindowOf(control);
    if (window == nullptr)
        return;
    const int32_t width = rectangle.right - rectangle.left + 1;
    const int32_t height = rectangle.bottom - rectangle.top + 1;
    control.StorePosition(rectangle.left, rectangle.top);
    control.RequestSize(width, height);
    const NSize capped = CapWindowSize({width, height});
    ::SetWindowPos(window, nullptr, rectangle.left, rectangle.top, capped.width, capped.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void NWindowSystemMSWindows::SetWindowRegion(NControl& control, const NAlphaMask& mask) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    HWND window = WindowOf(control);
    if (window == nullptr)
        return;
    NWin32Region region = NAlphaMaskToRegion(mask, kShapeThreshold);
    // The window owns the region from here on.
    if (::SetWindowRgn(window, region.Get(), FALSE) != 0)
        region.Release();
}

NRect NWindowSystemMSWindows::GetWindowRect(const NControl& control) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    RECT rect{};
    HWND window = WindowOf(control);
    if (window == nullptr || !::GetWindowRect(window, &rect))
        return kEmptyRect;
    return Inclusive(rect);
}

void NWindowSystemMSWindows::MaximizeWindow(NControl& control) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    Descriptor* descriptor = DescriptorOf(control);
    if (descriptor == nullptr || descriptor->maximized)
        return;
    RECT rect{};
    ::GetWindowRect(descriptor->window, &rect);
    descriptor->maximized = true;
    descriptor->restoreRectangle = Inclusive(rect);
    const NRect area = NGetWorkAreaForControl(&control);
    ::MoveWindow(descriptor->window, area.left, area.top, area.right - area.left + 1,
                 area.bottom - area.top + 1, TRUE);
}

void NWindowSystemMSWindows::RestoreWindow(NControl& control) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    Descriptor* descriptor = DescriptorOf(control);
    if (descriptor == nullptr)
        return;
    if (::IsIconic(descriptor->window)) {
        ::ShowWindow(descriptor->window, SW_RESTORE);
        descriptor->maximized = false;
        return;
    }
    if (!descriptor->maximized)
        return;
    descriptor->maximized = false;
    const NRect& back = descriptor->restoreRectangle;
    if (!NRectIsEmpty(back))
        ::MoveWindow(descriptor->window, back.left, back.top, back.right - back.left + 1,
                     back.bottom - back.top + 1, TRUE);
}

void NWindowSystemMSWindows::MinimizeWindow(NControl& control) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    if (HWND window = WindowOf(control))
        ::ShowWindow(window, SW_SHOWMINIMIZED);
}

bool NWindowSystemMSWindows::IsMaximized(const NControl& control) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    const Descriptor* descriptor = DescriptorOf(control);
    return descriptor != nullptr && descriptor->maximized;
}

bool NWindowSystemMSWindows::IsMinimized(const NControl& control) {
    HWND window = WindowOf(control);
    return window != nullptr && ::IsIconic(window);
}

void NWindowSystemMSWindows::ShowWindow(NControl& control) {
    HWND window = WindowOf(control);
    if (window == nullptr)
        return;
    if (!IsGUIThread()) {
        ::PostMessageW(window, kShowMessage, 0, 0);
        return;
    }
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    ::ShowWindow(window, SW_SHOWNORMAL);
}

void NWindowSystemMSWindows::HideWindow(NControl& control) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    HWND window = WindowOf(control);
    if (window == nullptr)
        return;
    // Only a window that went off the screen can leave a press meant for it to what lay under it; hiding
    // one that was hidden already (a menu bar does that to its closed drop-down at each pointer move) must
    // not swallow the user's next click.
    const bool wasShown = ::ShowWindow(window, SW_HIDE) != FALSE;
    if (NWindows* manager = GetWindowManager(); manager != nullptr && wasShown)
        manager->BlockClicks(kHideClickBlock);
}

void NWindowSystemMSWindows::ActivateWindow(NControl& control) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    const Descriptor* descriptor = DescriptorOf(control);
    if (descriptor == nullptr)
        return;
    ::ReleaseCapture();
    ::SetForegroundWindow(descriptor->hostWindow != nullptr ? descriptor->hostWindow : descriptor->window);
    ::SetFocus(descriptor->window);
}

NControl* NWindowSystemMSWindows::ControlOfWindow(HWND window) const {
    if (window == nullptr || static_cast<ATOM>(::GetClassWord(window, GCW_ATOM)) != classAtom_)
        return nullptr;
    return FindLiveWindow(reinterpret_cast<NControl*>(::GetWindowLongPtrW(window, GWLP_USERDATA)));
}

NControl* NWindowSystemMSWindows::GetForegroundControl() {
    return ControlOfWindow(::GetForegroundWindow());
}

bool NWindowSystemMSWindows::HasKeyboardFocus(const NControl& control) {
    HWND window = WindowOf(control);
    return window != nullptr && ::GetFocus() == window;
}

void NWindowSystemMSWindows::ShowWarningMessage(const NString& text) {
    NShowSystemWarning(text);
}

int32_t NWindowSystemMSWindows::ProcessPendingMessages() {
    int32_t dispatched = 0;
    {
        const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
        int32_t idleRun = 0;
        MSG message;
        while (dispatched < kMaxPendingMessages && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // The quit request belongs to the loop outside: put it back and stop.
                ::PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
            ++dispatched;
            idleRun = IsIdleMessage(message.message) ? idleRun + 1 : 0;
            if (idleRun > kMaxIdleRun)
                break;
        }
    }
    ProcessEvents();
    return dispatched;
}

void NWindowSystemMSWindows::RunModalLoop(NControl& control) {
    const NControlWatch watch = control.Watch();
    const auto ended = [&] {
        return !watch.IsAlive() || WindowOf(control) == nullptr || control.GetModalResult() != kModalNone;
    };
    MSG message;
    // The result is tested before each wait, so that a result set meanwhile ends the loop without taking a
    // message that belongs to someone else.
    while (!ended()) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (got < 0)
            return;
        if (message.message == kEndModalMessage && message.lParam == reinterpret_cast<LPARAM>(&control)) {
            StoreModalResult(control, message.wParam);
            break;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
        ProcessEvents();
    }
    // This run is over: an end message still queued for it (its result was stored first, or a second one
    // came from another thread) must not end the next run of a dialog shown again at once.
    if (!watch.IsAlive())
        return;
    if (HWND window = WindowOf(control))
        while (::PeekMessageW(&message, window, kEndModalMessage, kEndModalMessage, PM_REMOVE)) {
            // A filtered look takes the quit request too; it belongs to the loop outside.
            if (message.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
        }
}

void NWindowSystemMSWindows::StoreModalResult(NControl& control, WPARAM result) {
    NTopLevelWindow* topLevel = control.GetTopLevel();
    if (topLevel != nullptr && topLevel->modalResult == kModalNone)
        topLevel->modalResult = static_cast<int32_t>(static_cast<intptr_t>(result));
}

void NWindowSystemMSWindows::EndModal(NControl& control, int32_t result) {
    HWND window = WindowOf(control);
    // Another thread hands the result over with the message; the GUI thread stores it when it takes it.
    if (IsGUIThread()) {
        if (control.GetModalResult() != kModalNone)
            return;
        StoreModalResult(control, static_cast<WPARAM>(static_cast<intptr_t>(result)));
    }
    if (window != nullptr)
        ::PostMessageW(window, kEndModalMessage, static_cast<WPARAM>(static_cast<intptr_t>(result)),
                       reinterpret_cast<LPARAM>(&control));
}

void NWindowSystemMSWindows::RunMessageLoop() {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
        ProcessEvents();
    }
}

void NWindowSystemMSWindows::Quit() {
    ::PostQuitMessage(0);
}

void NWindowSystemMSWindows::WakeUp() {
    NWindows* manager = GetWindowManager();
    HWND window = manager == nullptr ? nullptr : static_cast<HWND>(manager->GetFirstWindowHandle());
    // The handle kept for the first window is gone when a host destroyed that window and it was made anew:
    // the thread's queue wakes the GUI thread then.
    if (window == nullptr || !::PostMessageW(window, kWakeUpMessage, 0, 0))
        ::PostThreadMessageW(guiThreadId_, kWakeUpMessage, 0, 0);
}

void NWindowSystemMSWindows::DrawMoveFrame(NControl&, const NRect& rectangle) {
    const NWin32DC screen = NWin32DC::CreateForWindow(nullptr);
    const NWin32Brush hollow;
    const NWin32DC::Selection brush = screen.Select(hollow.Handle());
    const int previousMode = ::SetROP2(screen.Get(), R2_NOT);
    for (int32_t i = 0; i < 4; ++i)
        screen.Rectangle({rectangle.left + i, rectangle.top + i, rectangle.right - i, rectangle.bottom - i});
    ::SetROP2(screen.Get(), previousMode);
}

void NWindowSystemMSWindows::InvalidateWindowRect(NControl& control, const NRect& rectangle, bool now) {
    HWND window = WindowOf(control);
    if (window == nullptr)
        return;
    if (now) {
        const RECT rect{rectangle.left, rectangle.top, rectangle.right + 1, rectangle.bottom + 1};
        ::InvalidateRect(window, &rect, FALSE);
    } else {
        ::PostMessageW(window, kInvalidateMessage, 0, reinterpret_cast<LPARAM>(&control));
    }
}

void NWindowSystemMSWindows::UpdateWindow(NControl& control) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    if (HWND window = WindowOf(control))
        ::UpdateWindow(window);
}

void NWindowSystemMSWindows::SetMouseCapture(NControl& control, bool on) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    if (!on) {
        ::ReleaseCapture();
        return;
    }
    if (HWND window = WindowOf(control))
        ::SetCapture(window);
}

void NWindowSystemMSWindows::SetCursor(NCursor& cursor) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    ::SetCursor(NWin32Cursor::Of(cursor));
}

NPoint NWindowSystemMSWindows::GetCursorPos() {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    POINT point{};
    ::GetCursorPos(&point);
    return {point.x, point.y};
}

NPoint NWindowSystemMSWindows::GetClientCursorPos(const NControl& control) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    POINT point{};
    ::GetCursorPos(&point);
    if (HWND window = WindowOf(control))
        ::ScreenToClient(window, &point);
    return {point.x, point.y};
}

bool NWindowSystemMSWindows::SetCursorPos(NControl& control, int32_t x, int32_t y) {
    const NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    POINT point{x, y};
    if (HWND window = WindowOf(control))
        ::ClientToScreen(window, &point);
    ::SetCursorPos(point.x, point.y);
    return true;
}

void NWindowSystemMSWindows::TrackMouseLeave(NControl& control, bool on) {
    HWND window = WindowOf(control);
    if (!on || window == nullptr)
        return;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = window;
    track.dwHoverTime = 0;
    ::TrackMouseEvent(&track);
}

uint8_t NWindowSystemMSWindows::GetKeyModifiers() {
    return KeyModifiersOf([](int key) { return ::GetAsyncKeyState(key) < 0; });
}

void NWindowSystemMSWindows::SetTimer(NControl& control, int32_t milliseconds) {
    HWND window = WindowOf(control);
    if (window == nullptr)
        return;
    // The identifier is the control's address; the procedure checks it against the live tree.
    const auto id = reinterpret_cast<UINT_PTR>(&control);
    if (milliseconds > 0)
        ::SetTimer(window, id, static_cast<UINT>(milliseconds), nullptr);
    else
        ::KillTimer(window, id);
}

int64_t NWindowSystemMSWindows::GetTime() {
    return static_cast<int64_t>(::GetTickCount64());
}

NClipboard& NWindowSystemMSWindows::GetClipboard() {
    return *clipboard_;
}

// The window procedure.

LRESULT CALLBACK NWindowSystemMSWindows::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* system = reinterpret_cast<NWindowSystemMSWindows*>(::GetWindowLongPtrW(window, kSystemSlot));
    NControl* control = nullptr;
    if (system != nullptr)
        control = NCatchAllResult("NWindowProc (window)", static_cast<NControl*>(nullptr), [&] {
            return system->FindLiveWindow(
                reinterpret_cast<NControl*>(::GetWindowLongPtrW(window, GWLP_USERDATA)));
        });
    if (control == nullptr)
        return ::DefWindowProcW(window, message, wParam, lParam);

    // A message that another thread's window-system operation causes is refused; a paint comes back later.
    try {
        const NMessageLoopCounter check(*system, NMessageLoopCounter::Mode::CheckOnly);
    } catch (...) {
        if (message == WM_PAINT)
            ::InvalidateRect(window, nullptr, FALSE);
        return 1;
    }

    bool returnAtOnce = false;
    const LRESULT result = NCatchAllResult("NWindowProc (messages)", LRESULT{0}, [&] {
        return system->HandleMessage(*control, window, message, wParam, lParam, returnAtOnce);
    });
    if (!returnAtOnce && system->GetLoopCount() <= 0)
        ProcessEvents();
    return result;
}

LRESULT NWindowSystemMSWindows::HandleMessage(NControl& control, HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam, bool& returnAtOnce) {
    switch (message) {
    case WM_NCDESTROY:
        // Not ours to destroy (ours clears the control first): a host destroyed its window with this one
        // inside. The control keeps its tree and learns of the loss through the missing handle.
        if (Descriptor* descriptor = DescriptorOf(control);
            descriptor != nullptr && descriptor->window == window) {
            descriptor->window = nullptr;
            descriptor->hostWindow = nullptr;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    case WM_DESTROY:
    case WM_ERASEBKGND:
        returnAtOnce = true;
        return 1;
    case WM_NCHITTEST:
        returnAtOnce = true;
        return HTCLIENT;
    case WM_CREATE:
    case WM_HELP:
    case kWakeUpMessage:
        return 0;
    case WM_SIZE:
        HandleSize(control, window, wParam, lParam);
        return 0;
    case WM_SETFOCUS: {
        control.ActivateWindow();
        if (control.IsInputAllowed()) {
            NSystemEvent event;
            event.type = NSystemEventType::WindowFocus;
            event.windowGainedFocus = true;
            control.RouteSystemEvent(event);
        }
        return 0;
    }
    case WM_KILLFOCUS:
        HandleFocusLoss(control, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_PAINT:
        HandlePaint(control, window);
        return 0;
    case WM_CLOSE:
        // A modal dialog ends as cancelled, also when a nested loop takes the message first; a modeless
        // one has no loop to end and closes.
        if (control.GetState().dialog && !control.GetState().modeless)
            ::PostMessageW(window, kEndModalMessage, kModalCancelled, reinterpret_cast<LPARAM>(&control));
        else
            control.RequestClose();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return HandleKey(control, window, NSystemEventType::KeyDown, message, wParam, lParam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return HandleKey(control, window, NSystemEventType::KeyUp, message, wParam, lParam);
    case WM_CHAR:
        return HandleKey(control, window, NSystemEventType::Character, message, wParam, lParam);
    case WM_TIMER: {
        auto* target = reinterpret_cast<NControl*>(wParam);
        if (IsLiveControlOf(control, target))
            target->OnTimer();
        else
            // A timer of a control that is gone (or one nobody of ours set) never ticks again.
            ::KillTimer(window, wParam);
        return 0;
    }
    case WM_MOUSEMOVE:
        return HandleMouse(control, wParam, lParam, NSystemEventType::MouseMove, 0, false);
    case WM_LBUTTONDOWN:
        return HandleMouse(control, wParam, lParam, NSystemEventType::LeftButtonDown, 0, false);
    case WM_RBUTTONDOWN:
        return HandleMouse(control, wParam, lParam, NSystemEventType::RightButtonDown, 0, false);
    case WM_MBUTTONDOWN:
        return HandleMouse(control, wParam, lParam, NSystemEventType::MiddleButtonDown, 0, false);
    case WM_LBUTTONUP:
        return HandleMouse(control, wParam, lParam, NSystemEventType::LeftButtonUp, 0, false);
    case WM_RBUTTONUP:
        return HandleMouse(control, wParam, lParam, NSystemEventType::RightButtonUp, 0, false);
    case WM_MBUTTONUP:
        return HandleMouse(control, wParam, lParam, NSystemEventType::MiddleButtonUp, 0, false);
    case WM_LBUTTONDBLCLK:
        return HandleDoubleClick(control, wParam, lParam, NSystemEventType::LeftDoubleClick,
                                 NSystemEventType::LeftButtonDown);
    case WM_RBUTTONDBLCLK:
        return HandleDoubleClick(control, wParam, lParam, NSystemEventType::RightDoubleClick,
                                 NSystemEventType::RightButtonDown);
    case WM_MBUTTONDBLCLK:
        return HandleDoubleClick(control, wParam, lParam, NSystemEventType::MiddleDoubleClick,
                                 NSystemEventType::MiddleButtonDown);
    case WM_MOUSEWHEEL:
        // The long parameter holds screen coordinates: the position comes from the cursor.
        return HandleMouse(control, wParam, lParam, NSystemEventType::MouseWheel,
                           static_cast<int16_t>(HIWORD(wParam)), true);
    case WM_SIZING: {
        auto* proposed = reinterpret_cast<RECT*>(lParam);
        if (proposed == nullptr)
            return 0;
        const NSize size = ClampSizing(
            control, {Extent(proposed->left, proposed->right), Extent(proposed->top, proposed->bottom)});
        proposed->right = Coordinate(int64_t{proposed->left} + size.width);
        proposed->bottom = Coordinate(int64_t{proposed->top} + size.height);
        return 0;
    }
    case WM_EXITSIZEMOVE:
        control.ClearMouseHover();
        return 0;
    case WM_DROPFILES:
        if (HandleDroppedFiles(control, reinterpret_cast<HDROP>(wParam))) {
            returnAtOnce = true;
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    case WM_MOUSELEAVE:
        if (IsMouseInputEnabled())
            control.OnMouseLeave();
        return 0;
    case kInvalidateMessage: {
        auto* target = reinterpret_cast<NControl*>(lParam);
        if (IsLiveControlOf(control, target))
            target->InvalidateInWindow();
        return 0;
    }
    case kEndModalMessage:
        // Taken by a loop other than the one it ends (a nested one): the result still reaches its dialog.
        if (reinterpret_cast<NControl*>(lParam) == &control)
            StoreModalResult(control, wParam);
        return 0;
    case kShowMessage:
        ::ShowWindow(window, SW_SHOWNORMAL);
        return 0;
    case kHideMessage:
        ::ShowWindow(window, SW_HIDE);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

void NWindowSystemMSWindows::HandleSize(NControl& control, HWND window, WPARAM kind, LPARAM lParam) {
    if (kind == SIZE_RESTORED) {
        control.RequestSize(LOWORD(lParam), HIWORD(lParam));
        return;
    }
    if (kind != SIZE_MAXIMIZED)
        return;
    // The system's maximised state is not used: the window covers the work area in its normal state, as
    // `MaximizeWindow` does it.
    ::ShowWindow(window, SW_SHOWNORMAL);
    const NRect area = NGetWorkAreaForControl(&control);
    ::MoveWindow(window, area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1, TRUE);
}

LRESULT NWindowSystemMSWindows::HandleKey(NControl& control, HWND window, NSystemEventType type, UINT message,
                                          WPARAM wParam, LPARAM lParam) {
    if (!IsKeyboardInputEnabled())
        return 0;
    NSystemEvent event;
    event.type = type;
    const NPoint position = control.GetCursorPosition();
    event.x = position.x;
    event.y = position.y;
    event.modifiers = MessageKeyModifiers();
    if (type == NSystemEventType::Character)
        event.character = static_cast<char16_t>(wParam);
    else
        event.key = static_cast<uint32_t>(wParam);
    switch (DeliverKeyEvent(control, event)) {
    case KeyDelivery::Handled:
        return 1;
    case KeyDelivery::Dropped:
        return 0;
    case KeyDelivery::Unhandled:
        break;
    }
    // A window embedded in a host's window gives the keys it does not use to the host, so that the host's
    // shortcuts work while the editor has the focus.
    if ((::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0) {
        if (HWND host = ::GetParent(window))
            return ::SendMessageW(host, message, wParam, lParam);
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT NWindowSystemMSWindows::HandleMouse(NControl& control, WPARAM wParam, LPARAM lParam,
                                            NSystemEventType type, int32_t wheel, bool useCursor) {
    NSystemEvent event;
    event.type = type;
    event.wheelDelta = wheel;
    if (useCursor) {
        const NPoint position = control.GetCursorPosition();
        event.x = position.x;
        event.y = position.y;
        event.modifiers = MessageKeyModifiers();
    } else {
        const NPoint position = ClientPoint(lParam);
        event.x = position.x;
        event.y = position.y;
        event.modifiers = MouseKeyModifiers(wParam);
    }
    return DeliverMouseEvent(control, event) ? 1 : 0;
}

LRESULT NWindowSystemMSWindows::HandleDoubleClick(NControl& control, WPARAM wParam, LPARAM lParam,
                                                  NSystemEventType doubleClick, NSystemEventType press) {
    if (const LRESULT handled = HandleMouse(control, wParam, lParam, doubleClick, 0, false))
        return handled;
    return HandleMouse(control, wParam, lParam, press, 0, true);
}

void NWindowSystemMSWindows::HandleFocusLoss(NControl& control, HWND nextWindow) {
    NControl* other = ControlOfWindow(nextWindow);
    const NControlState& state = control.GetState();
    if (state.dialog && state.closeOnFocusLoss) {
        // A pop-up stays open while the user works the host's mixer window under it.
        POINT pointer{};
        ::GetCursorPos(&pointer);
        HWND under = ::WindowFromPoint(pointer);
        if (under != nullptr) {
            const NString title = WindowTitle(under);
            if (!title.IsEmpty() && title.FindNoCase("mixer") >= 0) {
                control.ActivateWindow();
                return;
            }
        }
    }
    NSystemEvent event;
    event.type = NSystemEventType::WindowFocus;
    event.windowGainedFocus = false;
    event.otherWindow = other;
    control.RouteSystemEvent(event);
}

void NWindowSystemMSWindows::HandlePaint(NControl& control, HWND window) {
    RECT update{};
    if (!::GetUpdateRect(window, &update, FALSE))
        return;
    const NSynchronizerLocker lock(paintLock_);
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(window, &paint);
    NCatchAll("NWindowSystemMSWindows::PaintWindow", [&] {
        const NRect present = PaintWindow(control, Inclusive(paint.rcPaint));
        if (Descriptor* descriptor = DescriptorOf(control))
            Present(dc, descriptor->GetBackBuffer(), present);
    });
    ::EndPaint(window, &paint);
    ::DragAcceptFiles(window, control.GetState().acceptsDroppedFiles ? TRUE : FALSE);
}

bool NWindowSystemMSWindows::HandleDroppedFiles(NControl& control, HDROP drop) {
    NStringList paths;
    try {
        const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        std::vector<wchar_t> name;
        for (UINT index = 0; index < count; ++index) {
            // The length first, so that no name is ever cut.
            const UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
            if (length == 0)
                break;
            name.assign(static_cast<size_t>(length) + 1, L'\0');
            if (::DragQueryFileW(drop, index, name.data(), length + 1) == 0)
                break;
            paths.Add(NString(reinterpret_cast<const char16_t*>(name.data())));
        }
    } catch (...) {
        ::DragFinish(drop);
        throw;
    }
    ::DragFinish(drop);
    return DeliverDroppedFiles(control, paths);
}
