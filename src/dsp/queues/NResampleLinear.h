#pragma once

#include <cstdint>

/// Writes `m` values linearly interpolated over the `n` source values, the first and the last kept: value
/// i sits at source position i (n − 1)/(m − 1), reached by adding the step. One source value, or one value
/// asked for, fills the destination with source[0]; equal counts copy. Nothing for m ≤ 0; zeros for n ≤ 0.
/// `dst` and `src` must not overlap.
void NResampleLinear(float* dst, int32_t m, const float* src, int32_t n) noexcept;

/// Turns the first `n` values into `m` values in place by linear interpolation, keeping the first and the
/// last value; `values` must hold max(n, m). Nothing for m < 2 or n = m; growing from one value repeats
/// it, growing from none leaves the values as they are.
void NResampleLinearInPlace(float* values, int32_t n, int32_t m) noexcept;
