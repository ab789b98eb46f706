#pragma once

#include <string>
#include <vector>

namespace nthost {

/// The steps a run plays against an open editor, one a line ('#' starts a comment). Points are pixels of
/// the editor's client area; captions are the rest of the line.
///
///   wait MS                      lets MS milliseconds pass
///   move X Y                     the pointer there
///   press | release              the left button at the pointer (rpress, rrelease: the right one)
///   click X Y                    move, press, release
///   drag X1 Y1 X2 Y2 [STEPS]     press at the first point, move in STEPS steps (default 20), release
///   wheel N                      N notches (negative towards the user)
///   key KEY [shift]              a virtual key: a capital letter, a digit, a name (space, escape,
///                                return, left, right, up, down, f1) or a number
///   key-down KEY | key-up KEY    only the key's press or its release, KEY as for `key` (also control):
///                                a key held through the steps between, as Ctrl through a drag
///   size W H                     fails unless the editor's client area is W x H
///   shot NAME                    the editor's client area as OUT/NAME.png; fails when it shows fewer
///                                than 8 colours (nothing painted)
///   window CAPTION               waits up to 3 s for a window of the process with that caption
///   shot-window NAME CAPTION     that window, frame included, as OUT/NAME.png
///   close CAPTION                asks that window to close
///   gone CAPTION                 waits up to 3 s until no such window is shown
///   move-in X Y CAPTION          the pointer to a point of the client area of the window with that caption
///   click-right DX Y             a click DX pixels left of the client area's right edge (the caption
///                                buttons and menus opened from them keep their place there whatever the
///                                editor's width)
///   click-in X Y CAPTION         a click at a point of the client area of the window with that caption
///   shot-area X Y W H NAME       that part of the screen, placed as in the editor's client area (for
///                                windows without caption, such as menus), as OUT/NAME.png
///   resize W H                   the host sizes the editor (checkSizeConstraint and onSize; VST 3 only)
///                                and its window to what the editor took
///   reopen                       the host closes the editor and opens it again in its window, timed
///   shot-top NAME                waits up to 3 s for a window of the process besides the host's (the
///                                topmost: a menu, a dialog, a message box) and writes it as OUT/NAME.png,
///                                printing its caption
///   gone-top                     waits up to 3 s until the host's window is the only one shown
///   top                          waits up to 3 s for a window of the process besides the host's (a menu
///                                that is opening, before a click on its items)
///   say TEXT                     prints TEXT (a step skipped, with its reason)
///   measure S [F DB]...          takes the instance's state, then plays S seconds of white noise in place
///                                of the signal and measures the response from the audio thread's blocks;
///                                fails unless it follows the state's curve within 0.5 dB from 40 Hz up
///                                and that curve passes within 1 dB of each vertex (F Hz, DB dB) of the
///                                pointer's path (at most 20 vertices; needs the host's audio)
///   prefilter N                  takes the instance's state; fails unless its analyser prefilter has at
///                                least N points between its two ends, not all at 0 dB (a drawn prefilter)
///
/// After every step the run prints the blocks of the audio thread that came out silent during it.
struct ScriptStep {
    int line = 0;
    std::string verb;
    std::vector<int> numbers;
    std::string text;
};

/// Reads a script; throws `std::invalid_argument` naming the line of an unknown verb or a bad number.
std::vector<ScriptStep> ParseScript(const std::string& script);

} // namespace nthost
