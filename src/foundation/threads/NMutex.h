#pragma once

#include "foundation/threads/NSynchronizer.h"
#include "platform/NPlatformLock.h"

/// An unnamed system mutex, created not owned; re-entrant for its owning thread and honouring time-outs.
///
/// A mutex whose previous owner ended without releasing it (abandoned) is acquired by the next waiter.
/// When the system could not create the mutex, every `Lock` reports failure.
class NMutex : public NSynchronizer {
public:
    NMutex() noexcept = default;
    ~NMutex() = default;

    /// Waits up to `timeoutMs` ms (-1 without limit, 0 one try): 0 when acquired, 1 on a time-out or failure.
    int Lock(int timeoutMs) noexcept override;
    void Unlock() noexcept override;

private:
    nt::platform::TimedMutex mutex_;
};
