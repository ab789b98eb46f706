#pragma once

// The vector maths: element-wise functions over float arrays. Each returns -6 for a length below 1 (even
// with null arrays), then -8 for the first null array, and writes nothing then; otherwise it writes every
// element and returns 0, or the warning of the last special element in index order (12 overflow, 17
// underflow, 18 a pole, 19 outside the domain), having raised the matching floating-point exception once
// per such element. The source may be the destination; other overlaps are not supported. A call runs with
// round to nearest and without flush to zero whatever the caller set, and leaves the caller's control
// registers as they were.

#include "vectorkit/dispatch/vkStatus.h"

#include <cstdint>

/// dst = e^src, within one unit in the last place. 12 from 88.72283935546875 on (+infinity); 17 for finite
/// inputs from -87.3365478515625 down (subnormal results or +0).
VkStatus vkExp(const float* src, float* dst, int32_t len) noexcept;
/// dst = ln src, within one unit in the last place. 18 for ±0 (-infinity); 19 for negative inputs and
/// -infinity (a NaN).
VkStatus vkLn(const float* src, float* dst, int32_t len) noexcept;
/// dst = √src: correctly rounded at indices 0, 4 and 5, within one unit in the last place elsewhere. -0
/// stays -0; 19 for negative inputs and -infinity (the NaN 0xFFC00000).
VkStatus vkSqrt(const float* src, float* dst, int32_t len) noexcept;
/// dstSin = sin src and dstCos = cos src, within one unit in the last place for every finite input; ±0
/// keeps its sign in the sine. 19 for ±infinity (the NaN 0xFFC00000 in both outputs). Either destination
/// may be the source.
VkStatus vkSinCos(const float* src, float* dstSin, float* dstCos, int32_t len) noexcept;
/// dst = src to the power `exponent` (the exponent 2 as src × src). At index 0 in effect correctly rounded.
/// At the vector indices within one unit in the last place while |exponent × ln src| stays below 10 or
/// |exponent| below 10^4; beyond both, for bases within about 1% of 1, the logarithm's own error shows,
/// growing with |exponent × ln src| to at most 3 units just below overflow (2.92 measured against `long
/// double` powl, for 1.00195^45482). 19 for a zero base with a negative exponent (±infinity) and a finite
/// negative base with a finite exponent that is no integer (the NaN 0xFFC00000); overflow and underflow give
/// infinities, subnormals and zeros without a warning.
VkStatus vkPowConstant(const float* src, float exponent, float* dst, int32_t len) noexcept;
