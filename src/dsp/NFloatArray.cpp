#include "dsp/NFloatArray.h"

#include "foundation/NNumericConstants.h"
#include "foundation/simd/NProcessorFeatures.h"
#include "foundation/simd/NSSEFloatArray.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <cmath>

namespace {

bool UseSSE() noexcept {
    return NProcessorFeatures.sse;
}

} // namespace

float NFloatArraySum(const float* src, int n) noexcept {
    if (n <= 0)
        return 0.0f;
    float sum = 0.0f;
    if (UseSSE()) {
        NSSEFloatArraySum(src, n, &sum);
        return sum;
    }
    for (int i = 0; i < n; ++i)
        sum += src[i];
    return sum;
}

void NFloatArrayScale(float* data, int n, float k) noexcept {
    if (n <= 0)
        return;
    if (UseSSE())
        return NSSEFloatArrayScale(data, n, k);
    for (int i = 0; i < n; ++i)
        data[i] *= k;
}

void NFloatArrayScaleCopy(float* dst, const float* src, int n, float k) noexcept {
    if (n <= 0)
        return;
    if (UseSSE())
        return NSSEFloatArrayScaleCopy(dst, src, n, k);
    for (int i = 0; i < n; ++i)
        dst[i] = src[i] * k;
}

void NFloatArrayClip(float* data, int n, float low, float high) noexcept {
    if (n <= 0)
        return;
    if (UseSSE())
        return NSSEFloatArrayClip(data, n, low, high);
    for (int i = 0; i < n; ++i) {
        const float atLeastLow = data[i] > low ? data[i] : low;
        data[i] = atLeastLow < high ? atLeastLow : high;
    }
}

void NFloatArrayMultiply(float* dst, const float* src1, const float* src2, int n) noexcept {
    if (n <= 0)
        return;
    if (UseSSE())
        return NSSEFloatArrayMultiply(dst, src1, src2, n);
    for (int i = 0; i < n; ++i)
        dst[i] = src1[i] * src2[i];
}

void NFloatArrayAddScaled(float* dst, const float* src, int n, float k) noexcept {
    if (n <= 0)
        return;
    if (UseSSE())
        return NSSEFloatArrayAddScaled(dst, src, n, k);
    for (int i = 0; i < n; ++i)
        dst[i] += src[i] * k;
}

void NFloatArrayLinearCombination(float* dst, const float* x, float a, const float* y, float b,
                                  int n) noexcept {
    if (n <= 0)
        return;
    if (UseSSE())
        return NSSEFloatArrayLinearCombination(dst, x, a, y, b, n);
    for (int i = 0; i < n; ++i)
        dst[i] = x[i] * a + y[i] * b;
}

void NFloatArrayRampGain(float* dst, const float* src, int n, float gain, float step) noexcept {
    if (n <= 0)
        return;
    if (std::fabs(step) < 1e-20f) {
        if (std::fabs(gain - 1.0f) >= 1e-20f)
            NFloatArrayScaleCopy(dst, src, n, gain);
        else if (dst != src)
            NFloatArrayCopy(dst, src, n);
        return;
    }
    float g = gain;
    for (int i = 0; i < n; ++i) {
        dst[i] = src[i] * g;
        g += step;
    }
}

void NFloatArrayAddInPlace(float* dst, const float* src, int n) noexcept {
    if (n > 0)
        vkAddInPlace(src, dst, n);
}

void NFloatArrayCopy(float* dst, const float* src, int n) noexcept {
    if (n > 0)
        vkCopy(src, dst, n);
}

void NApplyGeometricSlope(float* values, double r) noexcept {
    if (std::fabs(r - 1.0) < kNegligible)
        return;
    long double factor = 1.0L;
    for (int i = 0; i < kSpectrumPoints; ++i) {
        values[i] = static_cast<float>(values[i] * factor);
        factor *= r;
    }
}

void NNormalizeToMaximum(const NNormalizationOwner& owner, float* values) noexcept {
    if (!owner.IsNormalizing())
        return;
    float maximum = 0.0f;
    if (const float* common = owner.CommonMaximum())
        maximum = *common;
    else
        vkMax(values, kSpectrumPoints, &maximum);
    if (!(maximum > 1e-6f))
        return;
    for (int i = 0; i < kSpectrumPoints; ++i)
        values[i] /= maximum;
}
