#pragma once

#include "foundation/threads/NERWLock.h"
#include "foundation/threads/NSynchronizationObject.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"

// What the implementation files of `NControl` share: scoped holds of a control's window lock and the
// window system of the global window manager. Not for use outside the control base.

/// Holds the window lock of `control`'s tree shared for the scope; nothing while the window has no lock
/// yet (before its system window exists).
class NControlReadLock {
public:
    explicit NControlReadLock(const NControl& control) : guard_(control.GetLock(), NERWLock::kRead) {}

private:
    NSynchronizationObjectLocker guard_;
};

/// The same, exclusive.
class NControlWriteLock {
public:
    explicit NControlWriteLock(const NControl& control) : guard_(control.GetLock(), NERWLock::kWrite) {}

private:
    NSynchronizationObjectLocker guard_;
};

/// The window system of the global window manager, or null without one.
inline NWindowSystem* NControlWindowSystem() noexcept {
    NWindows* windows = NGetWindowManager();
    return windows != nullptr ? &windows->GetWindowSystem() : nullptr;
}
