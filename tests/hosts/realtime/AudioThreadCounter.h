#pragma once

#include <atomic>
#include <cstdint>

namespace rttest {

/// Counts what an audio thread must never do, on one thread: take memory from the heap (malloc, calloc,
/// realloc and their aligned forms, and so every operator new, the kit's blocks and every exception object)
/// and throw an exception.
///
/// The program's own hooks feed it (posix/ and win32/ beside this file): they replace or wrap the heap
/// functions and the throw of the C++ run time, compare the calling thread with the counted one and add
/// to an atomic count. They keep no other state, so the bookkeeping allocates nothing itself, and no
/// `thread_local` (whose first touch on a thread may allocate).
///
/// One counter at a time, made and read on the thread it counts.
class AudioThreadCounter {
public:
    /// Counts from now on, from zero, on the calling thread.
    AudioThreadCounter() noexcept;
    /// Stops counting.
    ~AudioThreadCounter();
    AudioThreadCounter(const AudioThreadCounter&) = delete;
    AudioThreadCounter& operator=(const AudioThreadCounter&) = delete;

    long Allocations() const noexcept;
    long Exceptions() const noexcept;
};

namespace hooks {

/// A number for the calling thread, never 0, taken without allocating; from the platform file.
uintptr_t CurrentThreadKey() noexcept;

/// Called by the platform hooks on every allocation and every throw, on any thread.
void NoteAllocation() noexcept;
void NoteThrow() noexcept;

} // namespace hooks

} // namespace rttest
