/*
 * Resamples the first channel of a clip to a table of fixed size and normalises it. The values are
 * picked first, then `PeakOf` measures the table and `Scale` applies the reciprocal; both use SSE
 * routines when the processor has them and plain loops otherwise.
 */
#include "audiofiles/NCustomSampleTable.h"

#include "audiofiles/NAudioSample.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/simd/NProcessorFeatures.h"
#include "foundation/simd/NSSEFloatArray.h"

#include <cmath>

namespace {

/// Quieter tables stay as they are.
constexpr float kSilence = 1e-8f;

float PeakOf(const float* values, int32_t count) noexcept {
    if (NProcessorFeatures.sse) {
        float peak;
        NSSEFloatArrayMaxAbs(values, count, &peak);
        return peak;
    }
    float peak = 0.0f;
    // `fmax` returns the other operand when one is NaN, so a NaN does not become the peak in this
    // loop.
    for (int32_t i = 0; i < count; ++i)
        peak = std::fmax(peak, std::fabs(values[i]));
    return peak;
}

void Scale(float* values, int32_t count, float factor) noexcept {
    if (NProcessorFeatures.sse) {
        NSSEFloatArrayScale(values, count, factor);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        values[i] *= factor;
}

} // namespace

void NFillCustomSampleTable(const NAudioSample& sample, std::span<float, kCustomSampleTableSize> table) {
    const int32_t length = sample.GetLength();
    if (length < 1)
        throw NException(NTranslate("Specified sample is empty"));
    const float* source = sample.GetChannelData(0);
    // The product needs 64 bits: 8191 x 300000 is above the `int32_t` range. The index stays below
    // `length`, and with 4096 samples entries 0 and 1 both read sample 0.
    for (int32_t k = 0; k < kCustomSampleTableSize; ++k)
        table[k] = source[static_cast<int64_t>(k) * length / kCustomSampleTableSize];
    // The threshold also keeps an all-zero table from a division by 0.
    const float peak = PeakOf(table.data(), kCustomSampleTableSize);
    if (peak > kSilence)
        Scale(table.data(), kCustomSampleTableSize, 1.0f / peak);
}
