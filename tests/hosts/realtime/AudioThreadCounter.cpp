/*
 * A hook's note raises a process-wide tally only when the calling thread's key equals the one the
 * live counter stored, so allocations and throws on other threads pass uncounted.
 */
#include "AudioThreadCounter.h"

namespace rttest {

namespace {

/// The counted thread's key; 0 while nothing is counted.
std::atomic<uintptr_t> countedThread{0};
std::atomic<long> allocations{0};
std::atomic<long> exceptions{0};

bool OnCountedThread() noexcept {
    // Zero is tested first, so while nothing is counted a hook does not even ask for its thread's
    // key.
    const uintptr_t counted = countedThread.load(std::memory_order_relaxed);
    return counted != 0 && counted == hooks::CurrentThreadKey();
}

} // namespace

namespace hooks {

void NoteAllocation() noexcept {
    if (OnCountedThread())
        allocations.fetch_add(1, std::memory_order_relaxed);
}

void NoteThrow() noexcept {
    if (OnCountedThread())
        exceptions.fetch_add(1, std::memory_order_relaxed);
}

} // namespace hooks

AudioThreadCounter::AudioThreadCounter() noexcept {
    allocations.store(0, std::memory_order_relaxed);
    exceptions.store(0, std::memory_order_relaxed);
    // The key goes in last, so nothing is counted before both tallies are zero.
    countedThread.store(hooks::CurrentThreadKey(), std::memory_order_relaxed);
}

AudioThreadCounter::~AudioThreadCounter() {
    countedThread.store(0, std::memory_order_relaxed);
}

long AudioThreadCounter::Allocations() const noexcept {
    return allocations.load(std::memory_order_relaxed);
}

long AudioThreadCounter::Exceptions() const noexcept {
    return exceptions.load(std::memory_order_relaxed);
}

} // namespace rttest
