#pragma once

#include "HostRealtime.h"
#include "HostScript.h"
#include "HostWindow.h"

#include <string>
#include <vector>

namespace nthost {

/// Plays a script against `effect`'s editor open in `window`: the steps run on a thread of their own, with
/// real input, while this thread pumps the window's messages (also through the editor's own modal loops)
/// and makes the host's own calls that steps ask for (resize, reopen, the state of a measurement). Prints one
/// line per step, with the silent blocks of `feed` (when there is one) during it; screenshots go to `folder`.
/// A step that fails is printed and the run goes on: a window of the editor's left open is asked to go
/// (Escape, then the system's close request). Every wait is bounded: a host's call that a modal loop keeps
/// from running fails after a few seconds naming the window left open, and a loop still running when the
/// script ends is ended by closing the editor. At the end it throws `std::runtime_error` with the number of
/// failed steps and the first.
void RunScript(HostWindow& window, Effect& effect, RealtimeFeed* feed, const std::vector<ScriptStep>& steps,
               const std::string& folder);

} // namespace nthost
