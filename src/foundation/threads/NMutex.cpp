/*
 * Reduces the platform's wait result to 0 or 1.
 */
#include "foundation/threads/NMutex.h"

int NMutex::Lock(int timeoutMs) noexcept {
    return mutex_.Lock(timeoutMs) == nt::platform::WaitResult::Acquired ? 0 : 1;
}

void NMutex::Unlock() noexcept {
    mutex_.Unlock();
}
