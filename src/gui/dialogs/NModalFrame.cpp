/*
 * Saves the forced cursor and calls `RestoreMouseState(-1)` when built, watches the owner
 * meanwhile, and hands the saved cursor back when destroyed.
 */
#include "gui/dialogs/NModalFrame.h"

#include "gui/system/NWindows.h"

NModalFrame::NModalFrame(const NControl* owner) noexcept : hadOwner_(owner != nullptr) {
    if (owner != nullptr)
        owner_ = owner->Watch();
    if (NWindows* windows = NGetWindowManager()) {
        savedCursor_ = windows->GetForcedCursor();
        windows->RestoreMouseState(-1);
    }
}

NModalFrame::~NModalFrame() {
    if (NWindows* windows = NGetWindowManager())
        windows->RestoreMouseState(savedCursor_);
}
