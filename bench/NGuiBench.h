#pragma once

// What the toolkit's benchmarks share: a plain window of a fixed size on the windowless desktop, and one
// settling of everything pending.

#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NControl.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"

#include <cstdint>
#include <memory>

namespace nt::bench {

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

} // namespace nt::bench
