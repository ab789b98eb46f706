#pragma once

namespace ffttest {

/// Counts the calls of the global operator new made on this thread while it lives (the program's
/// replacement of operator new, AllocationCounter.cpp, keeps the count), and the blocks that the vector kit
/// takes from its allocator table, whose entry it replaces meanwhile. With `refuseKitBlocks` every kit
/// allocation fails instead, as when memory is exhausted.
class AllocationCounter {
public:
    explicit AllocationCounter(bool refuseKitBlocks = false) noexcept;
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const noexcept;
};

} // namespace ffttest
