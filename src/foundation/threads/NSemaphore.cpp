/*
 * Reduces waits to 0 or 1 and ignores the result of releasing.
 */
#include "foundation/threads/NSemaphore.h"

int NSemaphore::Lock(int timeoutMs) noexcept {
    return semaphore_.Wait(timeoutMs) == nt::platform::WaitResult::Acquired ? 0 : 1;
}

void NSemaphore::Unlock() noexcept {
    static_cast<void>(semaphore_.Release(1));
}
