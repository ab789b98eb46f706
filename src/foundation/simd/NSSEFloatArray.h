#pragma once

// SSE routines on arrays of 32-bit floats. Counts are numbers of elements; no pointer needs any alignment.
// Each routine processes a scalar head until its first array is 16-byte aligned, then 16 elements per
// pass, then the rest, so it suits any length and offset. Element-wise results equal the plain loop's;
// sums are gathered in four lanes and so differ from a sequential sum in the last bits. A count of 0 or
// less writes no element.

/// Largest element. Seeded with the first four elements, so meant for n >= 4; for n below 4 the plain
/// maximum, and 0 for n <= 0.
void NSSEFloatArrayMax(const float* src, int n, float* out);
/// Smallest element; the same rules as `NSSEFloatArrayMax`.
void NSSEFloatArrayMin(const float* src, int n, float* out);
/// Smallest and largest element in one pass; the same rules as `NSSEFloatArrayMax`.
void NSSEFloatArrayMinMax(const float* src, int n, float* outMin, float* outMax);
/// Largest absolute value (the peak of a signal); the same rules as `NSSEFloatArrayMax`.
void NSSEFloatArrayMaxAbs(const float* src, int n, float* out);
/// Sum; 0 for n <= 0.
void NSSEFloatArraySum(const float* src, int n, float* out);
/// Sum of absolute values; 0 for n <= 0.
void NSSEFloatArraySumAbs(const float* src, int n, float* out);
/// Sum of squares; 0 for n <= 0.
void NSSEFloatArraySumSquares(const float* src, int n, float* out);
/// Sum of a[i] × b[i]; 0 for n <= 0.
void NSSEFloatArrayDot(const float* a, const float* b, int n, float* out);

/// x[i] += c.
void NSSEFloatArrayAddConstant(float* x, int n, float c);
/// dst[i] += src[i].
void NSSEFloatArrayAdd(float* dst, const float* src, int n);
/// dst[i] -= src[i].
void NSSEFloatArraySubtract(float* dst, const float* src, int n);
/// x[i] = min(max(x[i], lo), hi); a NaN becomes lo.
void NSSEFloatArrayClip(float* x, int n, float lo, float hi);
/// x[i] ×= c.
void NSSEFloatArrayScale(float* x, int n, float c);
/// dst[i] = src[i] × c.
void NSSEFloatArrayScaleCopy(float* dst, const float* src, int n, float c);
/// dst1[i] = dst2[i] = src[i] × c.
void NSSEFloatArrayScaleCopy2(float* dst1, float* dst2, const float* src, int n, float c);
/// dst[i] += src[i] × c.
void NSSEFloatArrayMultiplyAdd(float* dst, const float* src, int n, float c);
/// dst1[i] += src[i] × c and dst2[i] += src[i] × c.
void NSSEFloatArrayMultiplyAdd2(float* dst1, float* dst2, const float* src, int n, float c);
/// dst[i] = a[i] × b[i].
void NSSEFloatArrayMultiply(float* dst, const float* a, const float* b, int n);
/// dst[i] = a[i] × b[i] × c.
void NSSEFloatArrayMultiplyScale(float* dst, const float* a, const float* b, int n, float c);
/// dst1[i] = dst2[i] = a[i] × b[i] × c.
void NSSEFloatArrayMultiplyScale2(float* dst1, float* dst2, const float* a, const float* b, int n, float c);
/// dst[i] = a[i] × ca + b[i] × cb.
void NSSEFloatArrayMix2(float* dst, const float* a, float ca, const float* b, float cb, int n);
/// dst[i] += a[i] × b[i].
void NSSEFloatArrayMultiplyAccumulate(float* dst, const float* a, const float* b, int n);
/// dst[i] += a[i] × b[i] × c.
void NSSEFloatArrayMultiplyScaleAccumulate(float* dst, const float* a, const float* b, int n, float c);
/// dst1[i] += a[i] × b[i] × c and dst2[i] += a[i] × b[i] × c.
void NSSEFloatArrayMultiplyScaleAccumulate2(float* dst1, float* dst2, const float* a, const float* b, int n,
                                            float c);
/// x[i] = max(x[i] × g + o, y[i]): a peak hold that decays by g and o per call.
void NSSEFloatArrayPeakDecay(float* x, const float* y, int n, float g, float o);

/// The names under which the signal building blocks call two of them.
inline void NSSEFloatArrayAddScaled(float* dst, const float* src, int n, float c) {
    NSSEFloatArrayMultiplyAdd(dst, src, n, c);
}
inline void NSSEFloatArrayLinearCombination(float* dst, const float* a, float ca, const float* b, float cb,
                                            int n) {
    NSSEFloatArrayMix2(dst, a, ca, b, cb, n);
}
