#pragma once

// What the preset window's fuzz targets share: the window they drive, small enough that every run paints
// little.

#include "gui/presets/NPresetWindow.h"

#include <memory>

namespace guifuzz {

/// A preset window of `manager`, 300 × 220 pixels, that saves no state of its own.
inline std::unique_ptr<NPresetWindow> MakePresetWindow(NPresetManagerBase& manager) {
    auto window = std::make_unique<NPresetWindow>(manager, nullptr);
    window->EditState().autoSaveState = false;
    window->SetWindowRectangle({0, 0, 299, 219});
    return window;
}

} // namespace guifuzz
