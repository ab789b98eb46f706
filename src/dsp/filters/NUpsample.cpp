/*
 * Spaces samples out for an interpolation filter; factor 1 just copies with the offset added, and
 * a factor below 1 writes nothing.
 */
#include "dsp/filters/NUpsample.h"

#include "foundation/NNumericConstants.h"

void NUpsampleZeroStuff(const float* src, int32_t count, float* dst, int32_t factor) noexcept {
    if (factor < 1)
        return;
    const auto gain = static_cast<float>(factor);
    for (int32_t i = 0; i < count; ++i) {
        *dst++ = (src[i] + kAntiDenormal) * gain;
        for (int32_t k = 1; k < factor; ++k)
            *dst++ = kAntiDenormal;
    }
}
