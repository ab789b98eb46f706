#pragma once

#include "foundation/NRuntime.h"
#include "foundation/threads/NSynchronizer.h"

/// Holds the library's global lock, which serialises the event machinery (events, their targets, the
/// event processor) with the window system. It is re-entrant; handlers never run under it. The lock is
/// the runtime's, replaced by a host of the family at library initialisation.
class NEventLock {
public:
    NEventLock() : locker_(NRuntime::Get().GlobalLock()) {}

    NEventLock(const NEventLock&) = delete;
    NEventLock& operator=(const NEventLock&) = delete;

private:
    NSynchronizerLocker locker_;
};
