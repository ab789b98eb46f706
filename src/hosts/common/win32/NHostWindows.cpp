// The host's own windows around the editor, on Windows.
#include "hosts/common/NHostEditor.h"

#include "gui/controls/NControl.h"
#include "gui/system/NMessageLoopCounter.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"

#include <windows.h>

#include <algorithm>

namespace {

/// A host frame adds at most this much around the window inside it; more means the chain left the host's
/// editor frame.
constexpr int32_t kLargestFrameExtra = 80;
constexpr UINT kResizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

/// The window that contains `window` in the window tree; null for a top-level window. (`GetParent` answers
/// a top-level pop-up's owner instead, and a host's floating editor window is often an owned pop-up.)
HWND ParentInTree(HWND window) {
    HWND parent = ::GetAncestor(window, GA_PARENT);
    return parent == ::GetDesktopWindow() ? nullptr : parent;
}

bool IsMultipleDocumentClient(HWND window) {
    wchar_t name[32] = {};
    return ::GetClassNameW(window, name, 32) > 0 && ::lstrcmpiW(name, L"MDIClient") == 0;
}

bool ResizeTo(HWND window, NEditorSize size, int32_t extraWidth, int32_t extraHeight) {
    return ::SetWindowPos(window, nullptr, 0, 0, size.width + extraWidth + 1, size.height + extraHeight + 1,
                          kResizeOnly) != FALSE;
}

/// A host's top-level window that holds the editor directly: its client area takes the editor's size, so
/// its own frame comes on top (the chain's rule would cut the editor off by that frame).
bool ResizeClientTo(HWND window, NEditorSize size) {
    RECT outer{};
    RECT client{};
    if (!::GetWindowRect(window, &outer) || !::GetClientRect(window, &client))
        return false;
    const int32_t frameWidth = (outer.right - outer.left) - (client.right - client.left);
    const int32_t frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
    return ::SetWindowPos(window, nullptr, 0, 0, size.width + frameWidth, size.height + frameHeight,
                          kResizeOnly) != FALSE;
}

} // namespace

bool NHostOffersEditor() noexcept {
    return true;
}

bool NResizeHostWindows(NControl& editor, NEditorSize size) {
    NWindows* windows = NGetWindowManager();
    if (windows == nullptr)
        return false;
    NWindowSystem& system = windows->GetWindowSystem();
    const NMessageLoopCounter guard(system, NMessageLoopCounter::Mode::Count);
    HWND own = static_cast<HWND>(system.GetWindowHandle(*editor.GetWindow()));
    if (own == nullptr)
        return false;
    HWND window = ParentInTree(own);
    if (window != nullptr && ParentInTree(window) == nullptr)
        return ResizeClientTo(window, size);
    const int32_t allowance = 2 * ::GetSystemMetrics(SM_CYDLGFRAME);
    int32_t extraWidth = 0;
    int32_t extraHeight = 0;
    while (allowance != 0) {
        if (window == nullptr)
            return false;
        HWND parent = ParentInTree(window);
        if (parent == nullptr || IsMultipleDocumentClient(parent))
            break;
        RECT inner{};
        RECT outer{};
        ::GetWindowRect(window, &inner);
        ::GetWindowRect(parent, &outer);
        ResizeTo(window, size, extraWidth, extraHeight);
        extraWidth += (outer.right - outer.left) - (inner.right - inner.left);
        extraHeight += (outer.bottom - outer.top) - (inner.bottom - inner.top);
        // The chain left the host's editor frame: the windows above are the host's own layout.
        if (extraWidth > kLargestFrameExtra || extraHeight > kLargestFrameExtra)
            return false;
        extraWidth = std::max(extraWidth, 0);
        extraHeight = std::max(extraHeight, 0);
        window = parent;
        if (extraWidth == allowance)
            break;
    }
    return window != nullptr && ResizeTo(window, size, extraWidth, extraHeight);
}
