#pragma once

#include <cstdint>

/// Raises the rate of `count` samples by `factor` (1 or more) by zero stuffing, into count × factor values
/// of `dst`: each sample becomes (x + 1e-15) × factor followed by factor − 1 values of 1e-15. The gain
/// restores the level that the interpolation low-pass behind it spreads over the new samples; the small
/// values stand in for zeros, against denormal numbers in that filter. `dst` must not overlap `src`.
void NUpsampleZeroStuff(const float* src, int32_t count, float* dst, int32_t factor) noexcept;

/// `NUpsampleZeroStuff` under the name the plug-in framework's oversampling uses.
inline void NZeroStuffUpSample(const float* src, int32_t count, float* dst, int32_t factor) noexcept {
    NUpsampleZeroStuff(src, count, dst, factor);
}
