#pragma once

#include "HostPng.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nthost {

/// A rectangle of the screen in pixels: left, top, width, height.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The user's hands on the real desktop: every call goes through `SendInput`, so the input reaches whatever
/// window the system routes it to, as a person's would. Any thread; Windows only.
namespace input {

/// Moves the pointer to a screen point.
void MoveTo(int x, int y);
/// Left (or right) button down and up at the pointer.
void Press(bool right = false);
void Release(bool right = false);
/// Press here, moves in `steps` straight steps to the end, release there.
void Drag(int fromX, int fromY, int toX, int toY, int steps);
/// Wheel notches at the pointer, positive away from the user.
void Wheel(int notches);
/// A virtual key down and up (with Shift held when asked).
void Key(int virtualKey, bool shift = false);
/// Only the press of a virtual key, or only its release. A pressed key stays held through the pointer's
/// moves, presses and releases until its release.
void KeyChange(int virtualKey, bool up);

} // namespace input

/// The screen's pixels in `rect` as they are shown now (read back from the screen, so that overlapping
/// windows show as the user sees them).
Picture CaptureScreen(const ScreenRect& rect);
/// The client area of a window (an HWND) in screen pixels.
ScreenRect ClientRectOnScreen(void* window);
/// The outer rectangle of a window on the screen.
ScreenRect WindowRectOnScreen(void* window);
/// A visible top-level window of this process whose caption is `caption`; null when there is none.
void* FindProcessWindow(const std::string& caption);
/// This process's visible top-level windows (HWNDs).
std::vector<void*> ProcessWindowHandles();
/// The topmost visible top-level window of this process other than `except` (a menu, a dialog, a message
/// box the editor opened); null when there is none.
void* FindTopProcessWindowBesides(void* except);
/// A window's caption (empty for a menu).
std::string CaptionOfWindow(void* window);
/// The captions of this process's visible top-level windows, one a line.
std::string ListProcessWindows();

} // namespace nthost
