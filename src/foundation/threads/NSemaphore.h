#pragma once

#include "foundation/threads/NSynchronizer.h"
#include "platform/NPlatformLock.h"

/// A system counting semaphore. It has no owner: any thread may `Unlock` it.
///
/// Threads use one as a wake-up signal rather than as a lock (`NThread::WaitForWakeUp`). The consume flag
/// says what such a wake-up wait does with the count it took: keep it (consuming, the usual case), or give
/// it back so that the semaphore stays signalled for every later waiter. `Lock` itself always takes a count.
/// When the system could not create the semaphore, every `Lock` reports failure.
class NSemaphore : public NSynchronizer {
public:
    static constexpr int kMaximumCount = 2147483647;

    explicit NSemaphore(int initialCount = 0, int maximumCount = kMaximumCount,
                        bool consumesCount = true) noexcept
        : semaphore_(initialCount, maximumCount), consumesCount_(consumesCount) {}
    ~NSemaphore() = default;

    /// Takes one count, waiting up to `timeoutMs` ms (-1 without limit, 0 one try): 0 when taken, 1 on a
    /// time-out or failure.
    int Lock(int timeoutMs) noexcept override;
    /// Adds exactly one count (nothing when that would pass the maximum).
    void Unlock() noexcept override;

    bool ConsumesCount() const noexcept { return consumesCount_; }

private:
    nt::platform::Semaphore semaphore_;
    bool consumesCount_;
};
