// The window of every layout embedded in a plain parent window and judged by the pixels the system shows.
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "layout/EveryLayout.h"
#include "support/NTestStyle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 400;

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeHostWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &HostProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = L"NTessellaLayoutHost";
    const ATOM hostClass = ::RegisterClassW(&windowClass);
    return ::CreateWindowExW(0, MAKEINTATOM(hostClass), L"Host",
                             WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40, kWidth + 100,
                             kHeight + 100, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

/// Dispatches what is queued until a round finds nothing (at most a few rounds).
void Pump() {
    for (int32_t round = 0; round < 5; ++round) {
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

/// The window's client pixels as the system shows them.
NBitmap ReadWindowPixels(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    NBitmap image(client.right, client.bottom);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC windowDC = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(windowDC);
    HBITMAP bitmap = ::CreateCompatibleBitmap(windowDC, client.right, client.bottom);
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, client.right, client.bottom, windowDC, 0, 0, SRCCOPY);
    ::SelectObject(memory, previous);
    ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(client.bottom), image.Pixels(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, windowDC);
    return image;
}

/// Red, green and blue; GDI keeps no alpha.
uint32_t Rgb(NColor color) {
    return uint32_t{color.red} << 16 | uint32_t{color.green} << 8 | color.blue;
}

TEST(EveryLayoutInARealWindow, EachControlIsPaintedWhereItsLayoutPlacedIt) {
    HWND host = MakeHostWindow();
    ASSERT_NE(host, nullptr);
    NWindows* manager = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                             std::make_unique<NWindowSystemMSWindows>());
    ASSERT_NE(manager, nullptr);
    {
        auto window = std::make_unique<NWindow>(nullptr, "layouts", "Layouts", false);
        window->SetCaptionType(NCaptionType::None);
        NControlState& state = window->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        state.autoDetectMinimalSize = false;
        const EveryLayout tree = BuildEveryLayout(*window);
        window->AttachToHostWindow(host);
        window->ShowWindow();
        window->SetWindowRectangle({20, 30, 20 + kWidth - 1, 30 + kHeight - 1});
        Pump();
        const auto handle = static_cast<HWND>(
            static_cast<NWindowSystemMSWindows&>(manager->GetWindowSystem()).GetWindowHandle(*window));
        ASSERT_NE(handle, nullptr);
        const NBitmap pixels = ReadWindowPixels(handle);
        ASSERT_EQ(pixels.Width(), kWidth);
        ASSERT_EQ(pixels.Height(), kHeight);
        // NTESSELLA_LAYOUT_IMAGE=file.png keeps what the system shows for a look by eye.
        if (const char* path = std::getenv("NTESSELLA_LAYOUT_IMAGE"))
            NSavePNGFile(pixels, NString::FromNarrow(path));
        for (const NControl* leaf : tree.leaves) {
            const NSize size = leaf->GetEffectiveSize();
            const int32_t x = leaf->GetWindowX() + size.width / 2;
            const int32_t y = leaf->GetWindowY() + size.height / 2;
            EXPECT_EQ(Rgb(pixels.Row(y)[x]), Rgb(NTestStyle::FillColor(leaf->GetControlType())))
                << "type " << static_cast<int>(leaf->GetControlType()) << " at " << x << ", " << y;
        }
    }
    NDestroyWindowManager();
    ::DestroyWindow(host);
    Pump();
}

} // namespace
