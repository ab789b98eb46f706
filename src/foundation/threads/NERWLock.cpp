/*
 * Decides who may read or write by comparing hold counts. The base class calls these hooks under
 * its inner lock, which guards the shared totals; each thread's own counts sit in its slot.
 */
#include "foundation/threads/NERWLock.h"

void NERWLock::SetOwn(int reads, int writes) noexcept {
    slot_.Set((static_cast<std::uintptr_t>(writes) & kOwnReadMask) << kOwnWriteShift |
              (static_cast<std::uintptr_t>(reads) & kOwnReadMask));
}

void NERWLock::BeginWait(int mode) {
    if (mode != kWrite)
        return;
    waitingWriters_ += 1;
    readHoldsOfWaitingWriters_ += OwnReads();
}

bool NERWLock::CanAcquire(int mode) {
    // An upgrading reader's holds are in both sums. With one other reader, 2 differs from 1 and it
    // waits; once that reader leaves, 1 equals 1 and it may write.
    if (mode == kWrite)
        return OwnWrites() > 0 || (writeHolds_ <= 0 && readHolds_ == readHoldsOfWaitingWriters_);
    const bool holdsNothing = OwnWrites() == 0 && OwnReads() == 0;
    return !(holdsNothing && (writeHolds_ != 0 || waitingWriters_ != 0));
}

void NERWLock::MarkAcquired(int mode) {
    if (mode == kWrite) {
        writeHolds_ += 1;
        SetOwn(OwnReads(), OwnWrites() + 1);
    } else {
        readHolds_ += 1;
        SetOwn(OwnReads() + 1, OwnWrites());
    }
}

void NERWLock::EndWait(bool, int mode) {
    if (mode != kWrite)
        return;
    waitingWriters_ -= 1;
    readHoldsOfWaitingWriters_ -= OwnReads();
}

bool NERWLock::MarkReleased(int mode) {
    if (mode == kWrite) {
        writeHolds_ -= 1;
        SetOwn(OwnReads(), OwnWrites() - 1);
    } else {
        readHolds_ -= 1;
        SetOwn(OwnReads() - 1, OwnWrites());
    }
    return readHolds_ == 0 && writeHolds_ == 0;
}
