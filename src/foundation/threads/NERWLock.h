#pragma once

#include "foundation/threads/NSynchronizationObject.h"
#include "foundation/threads/NThreadLocalSlot.h"

#include <cstdint>

/// A re-entrant reader/writer lock that lets a reader upgrade to writing; one guards each top-level window.
///
/// Take it through `NSynchronizationObjectLocker` in mode `kRead` or `kWrite`. The rules:
/// - Writers have preference: a thread that holds nothing cannot start reading while a writer holds the
///   lock or waits for it.
/// - A thread that already reads may read again even while writers wait, so nested read sections never
///   deadlock against a waiting writer.
/// - A thread that writes may take either side again any number of times.
/// - A reader may upgrade: its write request is granted once no thread writes and every read hold left
///   belongs to threads that themselves wait to write. Of several readers upgrading at once the first whose
///   request is examined wins; the others wait until it has given up its read holds too.
///
/// Each thread's own holds live in a thread-local word (bits 0-15 read holds, 16-31 write holds), so a
/// re-entry costs one thread-local read. At most 65535 holds of each kind per thread.
class NERWLock : public NSynchronizationObject {
public:
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;

    /// Throws `NException` "Could not create thread local storage." when the system has no free slot.
    NERWLock() = default;
    ~NERWLock() override = default;

protected:
    void BeginWait(int mode) override;
    bool CanAcquire(int mode) override;
    void MarkAcquired(int mode) override;
    void EndWait(bool acquired, int mode) override;
    bool MarkReleased(int mode) override;

private:
    static constexpr std::uintptr_t kOwnReadMask = 0xFFFF;
    static constexpr int kOwnWriteShift = 16;

    std::uintptr_t Own() const noexcept { return slot_.Get(); }
    int OwnReads() const noexcept { return static_cast<int>(Own() & kOwnReadMask); }
    int OwnWrites() const noexcept { return static_cast<int>((Own() >> kOwnWriteShift) & kOwnReadMask); }
    void SetOwn(int reads, int writes) noexcept;

    int readHolds_ = 0;
    int writeHolds_ = 0;
    int waitingWriters_ = 0;
    /// The sum of the read holds that the waiting writers themselves have.
    int readHoldsOfWaitingWriters_ = 0;
    NThreadLocalSlot slot_;
};
