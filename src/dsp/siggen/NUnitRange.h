#pragma once

#include <cstdint>

/// dst = (src - minimum) / (maximum - minimum) over the n values, so that they span 0..1; nothing is
/// written when their range is below 1e-20 (a constant array stays as it is). `dst` may be `src`.
void NNormalizeToUnitRange(float* dst, const float* src, int32_t n) noexcept;
