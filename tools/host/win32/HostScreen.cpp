#include "HostScreen.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace nthost {

namespace {

constexpr int kInputPause = 15;

/// The keys the script holds down (`input::KeyChange`).
std::vector<WORD> gHeldKeys;

void Send(INPUT event) {
    SendInput(1, &event, sizeof event);
    std::this_thread::sleep_for(std::chrono::milliseconds(kInputPause));
}

INPUT Mouse(DWORD flags, LONG x = 0, LONG y = 0, DWORD data = 0) {
    INPUT event = {};
    event.type = INPUT_MOUSE;
    event.mi.dx = x;
    event.mi.dy = y;
    event.mi.mouseData = data;
    event.mi.dwFlags = flags;
    return event;
}

INPUT Keyboard(WORD key, bool up) {
    INPUT event = {};
    event.type = INPUT_KEYBOARD;
    event.ki.wVk = key;
    event.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return event;
}

std::string Narrow(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? std::size_t(size - 1) : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::string CaptionOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return Narrow(text);
}

/// Adds `window` to the list at `found` when it is a visible window of this process. A named function, since
/// the callback is `__stdcall` on 32-bit Windows, which a lambda does not convert to.
BOOL CALLBACK AddProcessWindow(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

/// This process's visible top-level windows.
std::vector<HWND> ProcessWindows() {
    std::vector<HWND> windows;
    EnumWindows(AddProcessWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

/// A mouse event, queued in one go behind a repeat of each held key that the system no longer has down.
/// Under Wine the queued keys never reach the X server, and Wine sets the modifier keys back to the X
/// server's keyboard as its windows change the X focus, which releases a held Ctrl halfway through a
/// drag; a held key on a real keyboard repeats, and so do the script's.
void SendHolding(INPUT event) {
    std::vector<INPUT> events;
    for (WORD key : gHeldKeys)
        if (GetAsyncKeyState(key) >= 0)
            events.push_back(Keyboard(key, false));
    events.push_back(event);
    SendInput(UINT(events.size()), events.data(), sizeof(INPUT));
    std::this_thread::sleep_for(std::chrono::milliseconds(kInputPause));
}

} // namespace

namespace input {

void MoveTo(int x, int y) {
    // Absolute moves are in 0 .. 65535 over the primary screen.
    const int width = std::max(1, GetSystemMetrics(SM_CXSCREEN) - 1);
    const int height = std::max(1, GetSystemMetrics(SM_CYSCREEN) - 1);
    SendHolding(Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, LONG((x * 65535 + width / 2) / width),
                      LONG((y * 65535 + height / 2) / height)));
}

void Press(bool right) {
    SendHolding(Mouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN));
}

void Release(bool right) {
    SendHolding(Mouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP));
}

void Drag(int fromX, int fromY, int toX, int toY, int steps) {
    MoveTo(fromX, fromY);
    Press();
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        MoveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    Release();
}

void Wheel(int notches) {
    Send(Mouse(MOUSEEVENTF_WHEEL, 0, 0, DWORD(notches * WHEEL_DELTA)));
}

void Key(int virtualKey, bool shift) {
    if (shift)
        Send(Keyboard(VK_SHIFT, false));
    Send(Keyboard(WORD(virtualKey), false));
    Send(Keyboard(WORD(virtualKey), true));
    if (shift)
        Send(Keyboard(VK_SHIFT, true));
}

void KeyChange(int virtualKey, bool up) {
    const auto held = std::ranges::find(gHeldKeys, WORD(virtualKey));
    if (up && held != gHeldKeys.end())
        gHeldKeys.erase(held);
    else if (!up && held == gHeldKeys.end())
        gHeldKeys.push_back(WORD(virtualKey));
    Send(Keyboard(WORD(virtualKey), up));
}

} // namespace input

Picture CaptureScreen(const ScreenRect& rect) {
    if (rect.width <= 0 || rect.height <= 0)
        throw std::runtime_error("an empty part of the screen cannot be read");
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rect.width, rect.height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, rect.width, rect.height, screen, rect.x, rect.y, SRCCOPY) != 0;
    SelectObject(memory, old);
    Picture picture{rect.width, rect.height, std::vector<uint32_t>(std::size_t(rect.width) * rect.height)};
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = rect.width;
    info.bmiHeader.biHeight = -rect.height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int rows =
        copied ? GetDIBits(memory, bitmap, 0, UINT(rect.height), picture.pixels.data(), &info, DIB_RGB_COLORS)
               : 0;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (rows != rect.height)
        throw std::runtime_error("the screen could not be read back");
    for (uint32_t& pixel : picture.pixels)
        pixel &= 0x00ffffffu;
    return picture;
}

ScreenRect ClientRectOnScreen(void* window) {
    RECT client = {};
    GetClientRect(static_cast<HWND>(window), &client);
    POINT origin = {0, 0};
    ClientToScreen(static_cast<HWND>(window), &origin);
    return {origin.x, origin.y, client.right - client.left, client.bottom - client.top};
}

ScreenRect WindowRectOnScreen(void* window) {
    RECT outer = {};
    GetWindowRect(static_cast<HWND>(window), &outer);
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

void* FindProcessWindow(const std::string& caption) {
    for (HWND window : ProcessWindows())
        if (CaptionOf(window) == caption)
            return window;
    return nullptr;
}

std::vector<void*> ProcessWindowHandles() {
    const std::vector<HWND> windows = ProcessWindows();
    return std::vector<void*>(windows.begin(), windows.end());
}

void* FindTopProcessWindowBesides(void* except) {
    // The enumeration goes from the top of the z-order down.
    for (HWND window : ProcessWindows())
        if (window != except)
            return window;
    return nullptr;
}

std::string CaptionOfWindow(void* window) {
    return CaptionOf(static_cast<HWND>(window));
}

std::string ListProcessWindows() {
    std::string out;
    for (HWND window : ProcessWindows())
        out += CaptionOf(window) + "\n";
    return out;
}

} // namespace nthost
