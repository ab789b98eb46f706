/*
 * Implements waiting by polling: a waiter takes the inner lock, asks `CanAcquire`, and pauses with
 * the lock released. Derived classes supply the rules through hooks called under that lock:
 * `BeginWait`, then `CanAcquire` until it agrees, `MarkAcquired` and `EndWait`; after a time-out,
 * `EndWait` alone.
 */
#include "foundation/threads/NSynchronizationObject.h"

#include "foundation/NException.h"
#include "foundation/time/NTickCount.h"
#include "platform/NPlatformThread.h"

#include <cstdint>

namespace {

/// Failed checks answered with a plain yield before a waiter starts to sleep between checks.
constexpr int kYieldingChecks = 64;

class InnerLockGuard {
public:
    explicit InnerLockGuard(NLock& lock) noexcept : lock_(lock) { lock_.Lock(NSynchronizer::kWaitForever); }
    ~InnerLockGuard() { lock_.Unlock(); }
    InnerLockGuard(const InnerLockGuard&) = delete;
    InnerLockGuard& operator=(const InnerLockGuard&) = delete;

private:
    NLock& lock_;
};

} // namespace

void NSynchronizationObject::BeginWait(int) {}
void NSynchronizationObject::MarkAcquired(int) {}
void NSynchronizationObject::EndWait(bool, int) {}
bool NSynchronizationObject::MarkReleased(int) {
    return false;
}

void NSynchronizationObject::Pause(int failedChecks) noexcept {
    if (failedChecks < kYieldingChecks)
        nt::platform::YieldThread();
    else
        nt::platform::SleepMilliseconds(1);
}

int NSynchronizationObject::Acquire(int mode, int timeoutMs) {
    mode &= kModeMask;
    {
        InnerLockGuard guard(lock_);
        BeginWait(mode);
    }
    const std::uint32_t start = NTickCount();
    for (int failedChecks = 0;; ++failedChecks) {
        {
            InnerLockGuard guard(lock_);
            // Checking, marking and ending the wait share one hold of the lock, so no other thread
            // can get in between or see a granted request still counted as waiting.
            if (CanAcquire(mode)) {
                MarkAcquired(mode);
                EndWait(true, mode);
                return 0;
            }
        }
        Pause(failedChecks);
        if (timeoutMs == kWaitForever)
            continue;
        const std::uint32_t elapsed = NTicksSince(start);
        // Zero, or a negative time-out other than `kWaitForever`, gives up after one failed check
        // and one pause.
        if (timeoutMs < 0 || elapsed >= static_cast<std::uint32_t>(timeoutMs)) {
            InnerLockGuard guard(lock_);
            EndWait(false, mode);
            return 1;
        }
    }
}

void NSynchronizationObject::Release(int mode) {
    bool yield;
    {
        InnerLockGuard guard(lock_);
        // `MarkReleased` stands first so that it runs even when the flag suppresses the yield.
        yield = MarkReleased(mode & kModeMask) && (mode & kNoYieldOnRelease) == 0;
    }
    if (yield)
        nt::platform::YieldThread();
}

NSynchronizationObjectLocker::NSynchronizationObjectLocker(NSynchronizationObject* object, int mode,
                                                           int timeoutMs)
    : object_(nullptr), mode_(mode) {
    // A null object makes the locker do nothing. If this throws, the destructor does not run, so
    // no hold is released that was never acquired.
    if (object && object->Acquire(mode, timeoutMs) != 0)
        throw NException("Could not acquire emulated synchronization object.");
    object_ = object;
}

NSynchronizationObjectLocker::~NSynchronizationObjectLocker() {
    if (object_)
        object_->Release(mode_);
}
