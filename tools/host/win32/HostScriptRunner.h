#pragma once

#include "HostScript.h"
#include "HostWindow.h"

#include <string>
#include <vector>

namespace nthost {

/// Plays a script against the editor open in `window`: the steps run on a thread of their own, with real
/// input, while this thread pumps the window's messages (also through the editor's own modal loops).
/// Prints one line per step; screenshots go to `folder`. Throws `std::runtime_error` naming the first
/// step that failed.
void RunScript(HostWindow& window, const std::vector<ScriptStep>& steps, const std::string& folder);

} // namespace nthost
