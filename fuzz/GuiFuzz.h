#pragma once

// What the toolkit's fuzz targets share: a check that stops the run, a windowless desktop with the test
// style on which a target builds the windows it drives, and the windows' making and walking.

#include "data/module/NModule.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NString.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindowServices.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "support/NTestStyle.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace guifuzz {

/// A broken rule ends the run with a crash report.
inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

/// Clipboard failures are shown to nobody.
class SilentErrorBox final : public NErrorBox {
public:
    void ShowErrorMessage(const NString& /*message*/, NControl* /*owner*/) override {}
};

/// The global window manager over a windowless system with the test style, made once for the process.
struct FuzzDesktop {
    explicit FuzzDesktop(const char* name) {
        auto backend = std::make_unique<NWindowSystemWindowless>();
        system = backend.get();
        module.SetName(name);
        NCreateWindowManager(&module, std::make_unique<NTestStyle>(), std::move(backend));
        NGetWindowManager()->SetErrorBox(&errors);
    }

    /// Runs the queued steps and the posted events, then paints what is pending.
    void Pump() {
        system->ProcessPendingMessages();
        gEventProcessor.ProcessEvents();
        system->PaintPending();
    }

    NModule module;
    SilentErrorBox errors;
    NWindowSystemWindowless* system = nullptr;
};

/// A top-level window at `place` (screen pixels) that keeps no state file and stays where it is put; not
/// yet shown.
inline std::unique_ptr<NWindow> MakeWindow(const char* id, const char* caption, const NRect& place) {
    auto window = std::make_unique<NWindow>(nullptr, id, caption, true);
    NControlState& flags = window->EditState();
    flags.autoSaveState = false;
    flags.moveToScreenCenter = false;
    window->SetWindowRectangle(place);
    return window;
}

/// Shows the window again when a loaded state or an event hid it, as an editor's window stays open.
inline void KeepShown(NControl& window) {
    if (!window.GetState().visible)
        window.ShowWindow();
}

/// Appends every control below `control` that is shown on screen, depth first.
inline void CollectShown(NControl& control, std::vector<NControl*>& shown) {
    for (NControl* child : control.GetChildren())
        if (child->IsShownOnScreen()) {
            shown.push_back(child);
            CollectShown(*child, shown);
        }
}

} // namespace guifuzz
