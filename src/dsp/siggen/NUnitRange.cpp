/*
 * Maps an array linearly onto 0..1 by measuring its extremes, then shifting and scaling.
 */
#include "dsp/siggen/NUnitRange.h"

#include "dsp/NFloatArray.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <cmath>

void NNormalizeToUnitRange(float* dst, const float* src, int32_t n) noexcept {
    float minimum = 0.0f;
    float maximum = 0.0f;
    if (n > 0)
        vkMinMax(src, n, &minimum, &maximum);
    // Also ends the call for n <= 0, where both extremes are still 0.
    if (std::fabs(maximum - minimum) < 1e-20f)
        return;
    if (dst == src)
        vkAddConstantInPlace(-minimum, dst, n);
    else
        vkAddConstant(src, -minimum, dst, n);
    NFloatArrayScale(dst, n, 1.0f / (maximum - minimum));
}
