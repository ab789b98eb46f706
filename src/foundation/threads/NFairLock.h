#pragma once

#include "foundation/threads/NSynchronizer.h"
#include "platform/NPlatformLock.h"

#include <atomic>
#include <cstdint>

/// A re-entrant lock that a thread which releases it cannot take again while another thread waits for it:
/// a thread that takes it back to back (an audio thread processing block after block, an offline render)
/// keeps no other thread out. A system lock lets the thread that releases it in again first, so that on
/// some systems a thread waiting for a lock that is busy nearly all the time waits for seconds.
///
/// A thread that finds the lock free takes it at once, unless it was the last to release it; otherwise it
/// passes an entrance first, and keeps the entrance only while it waits for the lock itself. So at most one
/// thread waits for the lock, and the thread that released it last, coming back, waits at the entrance
/// until that one had its turn; another thread (the audio thread after a load's brief hold) does not wait
/// for the waiting thread to be woken up. The thread that holds the lock takes it again at once. Over a
/// system lock this costs a look at the thread's identifier and one more free lock when it queues.
///
/// Every `Lock` that returns 0 needs one `Unlock` on the same thread. Neither allocates nor throws.
class NFairLock : public NSynchronizer {
public:
    NFairLock() noexcept = default;
    ~NFairLock() = default;

    /// `timeoutMs` 0 makes one try: non-zero when another thread owns the lock, or waits for it while the
    /// caller was the last to release it; 0 when it was taken or the caller already owns it. Any other
    /// time-out waits as long as it takes and returns 0; a positive time-out is not honoured.
    int Lock(int timeoutMs) noexcept override;
    void Unlock() noexcept override;

private:
    nt::platform::RecursiveLock entrance_;
    nt::platform::RecursiveLock lock_;
    /// The identifier of the thread that holds `lock_`; 0 while none does. Written only by that thread.
    std::atomic<std::uint64_t> owner_{0};
    /// The identifier of the thread that released `lock_` last; 0 before the first release.
    std::atomic<std::uint64_t> lastReleaser_{0};
    /// The holder's acquisitions; read and written only by the holder.
    int depth_ = 0;
};
