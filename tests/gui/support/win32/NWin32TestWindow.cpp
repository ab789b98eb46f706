#include "support/win32/NWin32TestWindow.h"

#include "graphics/NPNGFile.h"
#include "gui/controls/NControl.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A host window grows to any editor, also one larger than the screen.
    if (message == WM_GETMINMAXINFO) {
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxTrackSize = {16384, 16384};
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

HWND NMakeTestHostWindow(int32_t width, int32_t height) {
    static const ATOM hostClass = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &HostProcedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
        windowClass.lpszClassName = L"NTessellaTestHost";
        return ::RegisterClassW(&windowClass);
    }();
    return ::CreateWindowExW(0, MAKEINTATOM(hostClass), L"Host",
                             WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40, width, height,
                             nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

void NPumpTestMessages(int32_t rounds) {
    for (int32_t round = 0; round < rounds; ++round) {
        bool any = false;
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
            any = true;
        }
        if (!any)
            return;
        ::Sleep(1);
    }
}

namespace {

/// Copies the `size` pixels at `at` of the window's client area, as the screen shows them now, into the
/// same place of `image`.
void ReadClientPart(HWND window, NBitmap& image, POINT at, SIZE size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<NColor> part(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    HDC windowDC = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(windowDC);
    HBITMAP bitmap = ::CreateCompatibleBitmap(windowDC, size.cx, size.cy);
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, size.cx, size.cy, windowDC, at.x, at.y, SRCCOPY);
    ::SelectObject(memory, previous);
    ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(size.cy), part.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, windowDC);
    for (LONG row = 0; row < size.cy; ++row)
        std::copy_n(part.data() + row * size.cx, size.cx,
                    image.Pixels() + (at.y + row) * image.Width() + at.x);
}

} // namespace

NBitmap NReadWindowPixels(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    NBitmap image(client.right, client.bottom);
    const LONG screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const LONG screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    if (origin.x >= 0 && origin.y >= 0 && origin.x + client.right <= screenWidth &&
        origin.y + client.bottom <= screenHeight) {
        ReadClientPart(window, image, {0, 0}, {client.right, client.bottom});
        return image;
    }
    // What lies off the screen has no pixels: the top-level window moves each part of the client area to
    // the screen's corner in turn, and goes back where it was.
    HWND top = ::GetAncestor(window, GA_ROOT);
    RECT home{};
    ::GetWindowRect(top, &home);
    for (LONG y = 0; y < client.bottom; y += screenHeight) {
        for (LONG x = 0; x < client.right; x += screenWidth) {
            ::SetWindowPos(top, nullptr, home.left - origin.x - x, home.top - origin.y - y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ::UpdateWindow(top);
            NPumpTestMessages();
            ::RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            ReadClientPart(
                window, image, {x, y},
                {std::min(screenWidth, client.right - x), std::min(screenHeight, client.bottom - y)});
        }
    }
    ::SetWindowPos(top, nullptr, home.left, home.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    NPumpTestMessages();
    return image;
}

uint32_t NRgbOf(NColor color) {
    return uint32_t{color.red} << 16 | uint32_t{color.green} << 8 | color.blue;
}

NString NSaveWindowScreenshot(HWND window, const char* name) {
    const char* named = std::getenv("NTESSELLA_SCREENSHOTS");
    const NString folder = NString::FromNarrow(named != nullptr && *named != 0 ? named : "screenshots");
    const NSharedBytes wideFolder = folder.ToWide(true);
    ::CreateDirectoryW(reinterpret_cast<const wchar_t*>(wideFolder.Data()), nullptr);
    const NString path = folder + "/" + NString::FromNarrow(name) + ".png";
    NBitmap pixels = NReadWindowPixels(window);
    // GDI keeps no alpha: what the screen shows is opaque.
    pixels.SetAlpha(255);
    NSavePNGFile(pixels, path);
    return path;
}

NSize NEmbedInTestHost(NControl& window, HWND host) {
    {
        NControlState& state = window.EditState();
        state.moveToScreenCenter = false;
        state.autoDetectMinimalSize = true;
    }
    window.AttachToHostWindow(host);
    // The first showing finds the minimal size.
    window.ShowWindow();
    const NSize size = window.GetMinimalSize();
    window.SetWindowRectangle({0, 0, size.width - 1, size.height - 1});
    RECT outer{0, 0, size.width, size.height};
    ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrW(host, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(host, GWL_EXSTYLE)));
    ::SetWindowPos(host, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    NPumpTestMessages();
    return size;
}
