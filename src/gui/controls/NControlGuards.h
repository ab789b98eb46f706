#pragma once

#include "foundation/threads/NERWLock.h"
#include "foundation/threads/NSynchronizationObject.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlContent.h"
#include "gui/system/NWindows.h"

// Scoped holds of a control's window lock, for the control base and for every widget. A widget operation
// that only reads a control's state holds `NControlReadLock` for its whole run, one that changes it
// `NControlWriteLock`; the thread holding the lock may take it again in either mode, so handlers that hold
// it for reading may call setters. A content block is read or replaced under `NControlContentLock`, which
// takes the content lock after the window lock, never the other way round.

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

/// The window lock of `control` (exclusive when `write`), then its content lock, for the scope; released in
/// the reverse order.
class NControlContentLock {
public:
    explicit NControlContentLock(NControlContent& control, bool write = false)
        : window_(control.GetLock(), write ? NERWLock::kWrite : NERWLock::kRead),
          content_(control.GetContentLock()) {}

private:
    NSynchronizationObjectLocker window_;
    NSynchronizerLocker content_;
};

/// The window system of the global window manager, or null without one.
inline NWindowSystem* NControlWindowSystem() noexcept {
    NWindows* windows = NGetWindowManager();
    return windows != nullptr ? &windows->GetWindowSystem() : nullptr;
}
