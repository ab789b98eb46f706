#pragma once

#include "foundation/threads/NSynchronizer.h"
#include "platform/NPlatformLock.h"

/// The library's everyday lock: a system critical section, re-entrant for its owning thread.
///
/// Every `Lock` that returns 0 needs one `Unlock` on the same thread. Objects that contain an `NLock`
/// destroy it after everything else, so it guards them up to their last step.
class NLock : public NSynchronizer {
public:
    NLock() noexcept = default;
    ~NLock() = default;

    /// `timeoutMs` 0 makes one try: non-zero when another thread owns the lock, 0 when it was free or the
    /// caller already owns it. Any other time-out waits as long as it takes and returns 0; a positive
    /// time-out is not honoured.
    int Lock(int timeoutMs) noexcept override;
    void Unlock() noexcept override;

private:
    nt::platform::RecursiveLock lock_;
};
