/*
 * Makes a plain host window, embeds the project's controls in it, and pumps messages until the
 * system has shown and painted them. The embedding functions share one course: attach to the host,
 * show, read the size the control took, fit the host around it, then pump. Pixels are read back
 * through GDI for comparisons and screenshots. NTestHostDesktop owns the host and the window
 * manager, which the leak round needs to find the system window of its control.
 */
#include "support/win32/NWin32TestWindow.h"

#include "foundation/events/NEventProcessor.h"
#include "graphics/NPNGFile.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NStatic.h"
#include "support/NTestStyle.h"

#include <cstdlib>
#include <memory>

namespace {

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

HWND NMakeTestHostWindow(int32_t width, int32_t height) {
    // Registered on the first call only, since a second registration under the same name would
    // fail.
    static const ATOM hostClass = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &HostProcedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
        windowClass.lpszClassName = L"NTessellaTestHost";
        return ::RegisterClassW(&windowClass);
    }();
    // WS_CLIPCHILDREN keeps the host's grey background from being painted over the embedded
    // window.
    return ::CreateWindowExW(0, MAKEINTATOM(hostClass), L"Host",
                             WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40, width, height,
                             nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

void NPumpTestMessages(int32_t rounds) {
    for (int32_t round = 0; round < rounds; ++round) {
        // A round empties the queue, including what the handlers post meanwhile. An empty queue
        // returns without the pause, so the default of five rounds costs little when nothing is
        // left to do.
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

NBitmap NReadWindowPixels(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    NBitmap image(client.right, client.bottom);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = client.right;
    // A negative height asks for the rows from top to bottom; a positive one would deliver the
    // picture upside down.
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC windowDC = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(windowDC);
    HBITMAP bitmap = ::CreateCompatibleBitmap(windowDC, client.right, client.bottom);
    // The previous bitmap is kept to be selected back before GetDIBits, which requires that the
    // bitmap it reads is in no device context.
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, client.right, client.bottom, windowDC, 0, 0, SRCCOPY);
    ::SelectObject(memory, previous);
    ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(client.bottom), image.Pixels(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, windowDC);
    return image;
}

uint32_t NRgbOf(NColor color) {
    // Red 0x12, green 0x34 and blue 0x56 give 0x123456. A COLORREF has red in the low byte
    // instead, so the two do not compare directly.
    return uint32_t{color.red} << 16 | uint32_t{color.green} << 8 | color.blue;
}

NString NSaveWindowScreenshot(HWND window, const char* name) {
    const char* named = std::getenv("NTESSELLA_SCREENSHOTS");
    // An empty variable counts as unset.
    const NString folder = NString::FromNarrow(named != nullptr && *named != 0 ? named : "screenshots");
    // Held in a variable so that the bytes live through the call below. That call's result is
    // ignored, since it also fails when the folder is already there; it makes only the last folder
    // of a path.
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
    // The rectangle's right and bottom edges are inclusive, so a width of 400 runs from 0 to 399.
    window.SetWindowRectangle({0, 0, size.width - 1, size.height - 1});
    // Starts as the wanted client area and is widened by the host's frame and caption. Left and
    // top become negative by that, so the outer size is taken from differences.
    RECT outer{0, 0, size.width, size.height};
    ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrW(host, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(host, GWL_EXSTYLE)));
    ::SetWindowPos(host, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    NPumpTestMessages();
    return size;
}

NTestHostDesktop::NTestHostDesktop() : host_(NMakeTestHostWindow(200, 100)) {
    // Without a host no manager is made, and IsReady tells the test so before it uses either.
    if (host_ != nullptr)
        manager_ = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                        std::make_unique<NWindowSystemMSWindows>());
}

NTestHostDesktop::~NTestHostDesktop() {
    // The manager goes while the host still exists, because destroying the host takes its child
    // windows with it.
    if (manager_ != nullptr)
        NDestroyWindowManager();
    if (host_ != nullptr)
        ::DestroyWindow(host_);
    NPumpTestMessages();
}

bool NShowPaintAndDeleteInTestHost(const NTestHostDesktop& desktop, const char* id, const char* caption,
                                   const std::function<void(NWindow&)>& fill) {
    auto window = std::make_unique<NWindow>(nullptr, NString(id), NString(caption), false);
    window->SetCaptionType(NCaptionType::None);
    window->EditState().autoSaveState = false;
    fill(*window);
    NEmbedInTestHost(*window, desktop.Host());
    // The handle is asked for while the control is alive, as it is deleted before the function
    // returns.
    const auto shown = static_cast<HWND>(desktop.Manager().GetWindowSystem().GetWindowHandle(*window));
    const bool visible = shown != nullptr && ::IsWindowVisible(shown);
    // Invalidating and updating sends WM_PAINT directly, so the painting is done before the
    // deletion below.
    if (visible) {
        ::InvalidateRect(shown, nullptr, FALSE);
        ::UpdateWindow(shown);
    }
    // Deleted before the pump and the event processor run, so that what the deletion leaves queued
    // is worked off within this round and does not blur the next count.
    window.reset();
    NPumpTestMessages();
    gEventProcessor.ProcessEvents();
    return visible;
}

NSize NShowActiveInTestHost(NControl& window, HWND host, NPoint place) {
    window.AttachToHostWindow(host);
    window.ShowWindow();
    NPumpTestMessages();
    const NSize size{window.GetWidth(), window.GetHeight()};
    // Leaves `place` free on both sides: a control of 400 × 200 at (4, 4) gets a client area of
    // 408 × 208.
    RECT outside{0, 0, size.width + 2 * place.x, size.height + 2 * place.y};
    ::AdjustWindowRect(&outside, WS_OVERLAPPEDWINDOW, FALSE);
    ::SetWindowPos(host, HWND_TOPMOST, 0, 0, outside.right - outside.left, outside.bottom - outside.top,
                   SWP_NOACTIVATE);
    // Inclusive edges again: at 4 with a width of 400 the control ends at 403.
    window.SetWindowRectangle({place.x, place.y, place.x + size.width - 1, place.y + size.height - 1});
    ::SetForegroundWindow(host);
    // Follows the host's move to the foreground, so that the control is activated inside a host
    // already in front.
    window.ActivateWindow();
    NPumpTestMessages();
    return size;
}

NSize NShowStandInEditorInTestHost(NPluginEditorWindow& editor, HWND host) {
    editor.SetCaptionType(NCaptionType::None);
    editor.EditState().autoSaveState = false;
    auto& area = editor.AddChild<NStatic>("area", NString::FromNarrow("Editor"));
    area.SetMinimalClientSize(400, 200);
    editor.MakeLayout<NLayoutVertical>().AddControl(area);
    // NShowActiveInTestHost computes no sizes itself, so this comes after the area and the layout
    // are in place and before the showing.
    editor.ComputeMinimalSizes();
    return NShowActiveInTestHost(editor, host, {4, 4});
}

NSize NClientSizeOf(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    return {client.right, client.bottom};
}
