/*
 * Turns time-out zero into one try, any other into blocking.
 */
#include "foundation/threads/NLock.h"

int NLock::Lock(int timeoutMs) noexcept {
    if (timeoutMs == 0)
        return lock_.TryLock() ? 0 : 1;
    lock_.Lock();
    return 0;
}

void NLock::Unlock() noexcept {
    lock_.Unlock();
}
