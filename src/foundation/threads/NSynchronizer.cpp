/*
 * Ties a lock to a guard's lifetime: both constructors end in the pointer form, where a non-zero
 * `Lock` result becomes an exception, so the destructor unlocks just what was acquired.
 */
#include "foundation/threads/NSynchronizer.h"

#include "foundation/NException.h"

NSynchronizerLocker::NSynchronizerLocker(NSynchronizer& synchronizer, int timeoutMs)
    : NSynchronizerLocker(&synchronizer, timeoutMs) {}

NSynchronizerLocker::NSynchronizerLocker(NSynchronizer* synchronizer, int timeoutMs)
    : synchronizer_(synchronizer) {
    if (synchronizer_ && synchronizer_->Lock(timeoutMs) != 0) {
        synchronizer_ = nullptr;
        throw NException("Could not acquire mutex.");
    }
}

NSynchronizerLocker::~NSynchronizerLocker() {
    if (synchronizer_)
        synchronizer_->Unlock();
}
