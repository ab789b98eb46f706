#pragma once

#include <atomic>
#include <cstdint>

/// A shared state of the library's linear congruential generator: x = x * 214013 + 2531011, modulo 2^32 or
/// 2^64 by the word's width.
///
/// Several threads may step one state at once; each step is taken exactly once, so no two callers receive
/// the same value from one state.
template <class Word> class NRandomState {
public:
    static constexpr Word kMultiplier = 214013;
    static constexpr Word kIncrement = 2531011;

    constexpr explicit NRandomState(Word seed = 0) noexcept : state_(seed) {}

    NRandomState(const NRandomState&) = delete;
    NRandomState& operator=(const NRandomState&) = delete;

    static constexpr Word Step(Word x) noexcept { return static_cast<Word>(x * kMultiplier + kIncrement); }

    void Seed(Word seed) noexcept { state_.store(seed, std::memory_order_relaxed); }
    Word Peek() const noexcept { return state_.load(std::memory_order_relaxed); }

    /// Steps the state and returns the new state.
    Word Next() noexcept {
        Word old = state_.load(std::memory_order_relaxed);
        while (!state_.compare_exchange_weak(old, Step(old), std::memory_order_relaxed))
            ;
        return Step(old);
    }

private:
    std::atomic<Word> state_;
};

using NRandomState32 = NRandomState<uint32_t>;
using NRandomState64 = NRandomState<uint64_t>;

/// The fixed multiplier K with which a time in microseconds t becomes a seed t(t + 1)K; the cipher streams'
/// key generators mix the time into their seeds with the same one.
inline constexpr uint32_t kRandomTimeMultiplier = 0x2545F491u;

/// t(t + 1)K modulo 2^64 for a time `microseconds` (`NDateTime::ToMicroseconds`).
constexpr uint64_t NSeedFromTime(int64_t microseconds) noexcept {
    const uint64_t t = static_cast<uint64_t>(microseconds);
    return t * (t + 1) * kRandomTimeMultiplier;
}

/// Steps the library's shared 32-bit state (`NRuntime::Random32`) and returns the new state. Take
/// `NRandomValue` of it for a number 0-32767, or `NRandomChoice` for one of n.
uint32_t NRandom32() noexcept;

/// Steps the library's shared 64-bit state (`NRuntime::Random64`) and returns the new state, for example as
/// the seed of a generator of one's own.
uint64_t NRandom64() noexcept;

/// The usual number from a 32-bit state: bits 16-30, 0-32767.
constexpr int32_t NRandomValue(uint32_t state) noexcept {
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

/// The usual choice among `count` (> 0) from a 32-bit state: bits 16-31 modulo `count`.
constexpr int32_t NRandomChoice(uint32_t state, int32_t count) noexcept {
    return static_cast<int32_t>((state >> 16) % static_cast<uint32_t>(count));
}
