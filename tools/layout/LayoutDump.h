#pragma once

// The editor's layout as plain text, for a test host that has to find controls on the screen without
// linking the library: one line per record, fields separated by single spaces, rectangles as x y width
// height in pixels of the editor's client area (a window's own records in screen pixels).
//
//   editor WIDTH HEIGHT STYLE FACTOR MODE
//   control ID_PATH X Y WIDTH HEIGHT SHOWN [CAPTION...]    (SHOWN: 1 or 0)
//   plot X Y WIDTH HEIGHT XMIN XMAX VIEWX0 VIEWX1 YMIN YMAX VIEWY0 VIEWY1
//   origin X Y                                          (the editor's client area on the screen)
//   window ID X Y WIDTH HEIGHT CAPTION...
//   item WINDOW_ID INDEX X Y WIDTH HEIGHT [CAPTION...]
//   tab WINDOW_ID INDEX X Y WIDTH HEIGHT [PAGE_ID]         (a tab of a tab set in the window)
//
// A caption, where a control or item has one, ends its record and may hold spaces. A window that opens at
// the pointer (a menu) lies where it lies on the dumped screen relative to the origin, so its items are
// found on a real screen from the editor's client area: X - ORIGIN_X + ITEM_X.
//
// The plot's x values are log10 of the frequency in Hz and its y values gains in dB; the view fractions
// say which part of each whole axis the plot shows (x grows to the right, y upwards), so that a point of
// the plot is x = X + (WIDTH - 1) * (log10(f) - a) / (b - a) with a and b the shown ends of the x axis.

#include "gui/controls/NControl.h"
#include "gui/graphs/NGraphEditor.h"

#include <cstdint>
#include <string>

namespace nt::layout {

/// The rectangle of a control relative to `origin`'s client area (both in one window).
struct Box {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

/// What identifies a look: the built-in style's tag ("light", "dark"), the size factor as written in
/// "Style.cfg" ("1", "1.5") and the editor mode ("sliders", "knobs", "buttons").
struct Look {
    std::string style = "light";
    std::string factor = "1";
    std::string mode = "sliders";
};

/// A control's id path below the editor root: the ids joined with "/", a child without id named "#N" by
/// its place among its parent's children, a later sibling with an id already used "ID~2", "ID~3".
std::string IdPathBelow(const NControl& root, const NControl& control);

/// The "editor" line, then a "control" line for every control below `root`, depth first.
std::string DumpControls(const NControl& root, const Look& look);

/// The "plot" line of the curve editor `graphs`, its rectangle relative to its window (the editor).
std::string DumpPlot(const NGraphEditor& graphs);

/// The "origin" line: where the editor's client area lies on the screen the windows are dumped on.
std::string DumpOrigin(NRect screenRectangle);

/// A "window" line for a top-level window other than the editor, with its caption; then, for a list or
/// menu, an "item" line per item with its text, a "tab" line per tab of its tab sets with its page's id
/// (rectangles relative to the window), and "control" lines for
/// its controls (relative to the window).
std::string DumpWindow(const NControl& window, NRect screenRectangle);

} // namespace nt::layout
