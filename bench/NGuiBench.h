#pragma once

// What the toolkit's benchmarks share: the windowless desktop of one screen, a plain window of a fixed size
// on it, one settling of everything pending, the check that an idle window paints nothing and the search
// for a control of a class in a tree.

#include "data/module/NModule.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"

#include <cstdint>
#include <memory>

namespace nt::bench {

/// Makes the window manager of `module` and `style` over a windowless desktop of one screen `width` x
/// `height`. The desktop, which the manager owns until `NDestroyWindowManager`.
inline NWindowSystemWindowless& MakeDesktop(NModule& module, std::unique_ptr<NStyle> style, int32_t width,
                                            int32_t height) {
    auto system = std::make_unique<NWindowSystemWindowless>();
    NWindowSystemWindowless& desktop = *system;
    desktop.SetWorkAreas({{0, 0, width - 1, height - 1}});
    NCreateWindowManager(&module, std::move(style), std::move(system));
    return desktop;
}

/// A top-level window without caption that is exactly `width` x `height` and stays so: it keeps no state,
/// stays where it is put and takes no minimal size from its controls.
inline std::unique_ptr<NWindow> MakePlainWindow(int32_t width, int32_t height) {
    auto window = std::make_unique<NWindow>(nullptr, "bench", "bench", true);
    NControlState& state = window->EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    state.autoDetectMinimalSize = false;
    window->SetCaptionType(NCaptionType::None);
    window->StoreMinimalSize(1, 1);
    window->SetWindowRectangle({0, 0, width - 1, height - 1});
    return window;
}

/// Delivers the pending system messages and posted events, then paints what is dirty.
inline void Settle(NWindowSystemWindowless& desktop) {
    desktop.ProcessPendingMessages();
    gEventProcessor.ProcessEvents();
    desktop.PaintPending();
}

/// Whether `window`, shown and settled, stays unpainted through ten more settlings.
inline bool StaysUnpaintedWhenIdle(NWindowSystemWindowless& desktop, const NControl& window) {
    const int32_t paints = desktop.GetPaintCount(window);
    for (int i = 0; i < 10; ++i)
        Settle(desktop);
    return desktop.GetPaintCount(window) == paints;
}

/// The first control of class `T` in the tree of `control`, depth first, itself included; null when none.
template <class T> T* Find(NControl& control) {
    if (auto* found = dynamic_cast<T*>(&control))
        return found;
    for (NControl* child : control.GetChildren())
        if (T* found = Find<T>(*child))
            return found;
    return nullptr;
}

} // namespace nt::bench
