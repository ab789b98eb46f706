#pragma once

namespace ffttest {

/// Counts the calls of the global operator new made on this thread while it lives; the program's
/// replacement of operator new (AllocationCounter.cpp) keeps the count.
class AllocationCounter {
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const noexcept;
};

} // namespace ffttest
