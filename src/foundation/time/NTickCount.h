#pragma once

#include "platform/NPlatformClock.h"

#include <cstdint>

/// The system's millisecond timer, for time-outs and throttling. It wraps modulo 2^32 (about 49.7 days), so
/// take the difference of two counts as an unsigned 32-bit number.
inline std::uint32_t NTickCount() noexcept {
    return nt::platform::TickMilliseconds();
}

/// Milliseconds from the count `start` until now, correct across one wrap of the timer.
inline std::uint32_t NTicksSince(std::uint32_t start) noexcept {
    return NTickCount() - start;
}
