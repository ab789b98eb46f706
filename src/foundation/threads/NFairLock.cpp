#include "foundation/threads/NFairLock.h"

#include "platform/NPlatformThread.h"

int NFairLock::Lock(int timeoutMs) noexcept {
    const std::uint64_t self = nt::platform::CurrentThreadId();
    // Only this thread stores its own identifier, so seeing it means that this thread holds the lock.
    if (owner_.load(std::memory_order_relaxed) == self) {
        ++depth_;
        return 0;
    }
    // A thread that did not release the lock last takes it at once when it is free, so that a waiter that
    // the system has not yet woken up keeps nobody out; only the thread that released it last queues.
    bool taken = lastReleaser_.load(std::memory_order_relaxed) != self && lock_.TryLock();
    if (!taken) {
        if (timeoutMs == 0) {
            // A busy entrance means that a thread waits for the lock: a try does not overtake it.
            if (!entrance_.TryLock())
                return 1;
            taken = lock_.TryLock();
            entrance_.Unlock();
            if (!taken)
                return 1;
        } else {
            entrance_.Lock();
            lock_.Lock();
            entrance_.Unlock();
        }
    }
    owner_.store(self, std::memory_order_relaxed);
    depth_ = 1;
    return 0;
}

void NFairLock::Unlock() noexcept {
    if (--depth_ > 0)
        return;
    lastReleaser_.store(owner_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    owner_.store(0, std::memory_order_relaxed);
    lock_.Unlock();
}
