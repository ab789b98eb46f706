#pragma once

// The split passes of the vector indices, which join the complex FFT of n points to the real FFT of 2n:
// forward, Z into the packed spectrum in place; inverse, a packed spectrum into 2·Z. Both take bin k with
// its mirror n - k, four bins a step from the front (bins 4j + 1 .. 4j + 4, in the lanes 4j + 2, 4j + 1,
// 4j + 4, 4j + 3 of the split tables) with their four mirrors from the back, reading all eight elements
// before writing. The last step holds the middle bin n/2, which is not stored: the forward pass flips the
// sign of its imaginary part, the inverse pass writes it as twice its conjugate first. Element 0 belongs
// to the caller. n is a power of two of at least 8; the direction argument is not read.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/fft/vkFftButterflies.h"
#include "vectorkit/fft/vkFftFamilies.h"

#include <cstdint>

/// The eight elements of one step: the front bins and their mirrors in table lane order.
template <class T> struct VkFftSplitStep {
    using F = typename T::Float4;

    VkFftQuad<T> front;
    VkFftQuad<T> mirror;

    /// Reads bins 4j + 1 .. 4j + 4 and n - 4j - 4 .. n - 4j - 1 of interleaved data.
    VK_FFT_VECTOR_INLINE static VkFftSplitStep Load(const float* data, int64_t n, int64_t j) noexcept {
        const F a = F::Load(data + 2 * (4 * j + 1));
        const F b = F::Load(data + 2 * (4 * j + 3));
        const F c = F::Load(data + 2 * (n - 4 * j - 2));
        const F d = F::Load(data + 2 * (n - 4 * j - 4));
        return {{{_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(0, 2, 0, 2))},
                 {_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(1, 3, 1, 3))}},
                {{_mm_shuffle_ps(c.v, d.v, _MM_SHUFFLE(2, 0, 2, 0))},
                 {_mm_shuffle_ps(c.v, d.v, _MM_SHUFFLE(3, 1, 3, 1))}}};
    }

    /// Writes the step back; `last` leaves out the middle bin, lane 2 of both sides.
    VK_FFT_VECTOR_INLINE void Store(float* data, int64_t n, int64_t j, bool last) const noexcept {
        const __m128 front01 = _mm_unpacklo_ps(front.re.v, front.im.v);
        const __m128 front23 = _mm_unpackhi_ps(front.re.v, front.im.v);
        F{_mm_shuffle_ps(front01, front01, _MM_SHUFFLE(1, 0, 3, 2))}.Store(data + 2 * (4 * j + 1));
        const __m128 front34 = _mm_shuffle_ps(front23, front23, _MM_SHUFFLE(1, 0, 3, 2));
        const __m128 mirror21 = _mm_unpacklo_ps(mirror.re.v, mirror.im.v);
        const __m128 mirror43 = _mm_unpackhi_ps(mirror.re.v, mirror.im.v);
        F{mirror21}.Store(data + 2 * (n - 4 * j - 2));
        if (last) {
            _mm_storel_pi(reinterpret_cast<__m64*>(data + 2 * (4 * j + 3)), front34);
            _mm_storeh_pi(reinterpret_cast<__m64*>(data + 2 * (n - 4 * j - 3)), mirror43);
        } else {
            F{front34}.Store(data + 2 * (4 * j + 3));
            F{mirror43}.Store(data + 2 * (n - 4 * j - 4));
        }
    }
};

/// Bin k of the packed spectrum from a = Z[k], b = Z[n - k] and the pair (0.5·cos, 0.5 - 0.5·sin): with
/// S = ai + bi and D = ar - br, T1 = c0·S + c1·D and T2 = c1·S - c0·D give bin k = (br + T1, T2 - bi)
/// and bin n - k = (ar - T1, T2 - ai).
template <class T>
VK_FFT_VECTOR_INLINE void vkFftForwardSplitStep(VkFftSplitStep<T>& step, const float* twiddles) noexcept {
    using F = typename T::Float4;
    const F c0 = F::Load(twiddles);
    const F c1 = F::Load(twiddles + 4);
    const VkFftQuad<T> a = step.front;
    const VkFftQuad<T> b = step.mirror;
    const F sum = a.im + b.im;
    const F difference = a.re - b.re;
    const F t1 = c0 * sum + c1 * difference;
    const F t2 = c1 * sum - c0 * difference;
    step.front = {b.re + t1, t2 - b.im};
    step.mirror = {a.re - t1, t2 - a.im};
}

/// 2·Z[k] and 2·Z[n - k] from a = X[k], b = X[n - k] and the pair (cos, -sin): with D = ar - br,
/// R = ar + br, S = ai + bi, G = ai - bi, U = d1·S + d0·D and V = d1·D - d0·S they are (R + V, G + U) and
/// (R - V, U - G).
template <class T>
VK_FFT_VECTOR_INLINE void vkFftInverseSplitStep(VkFftSplitStep<T>& step, const float* twiddles) noexcept {
    using F = typename T::Float4;
    const F d0 = F::Load(twiddles);
    const F d1 = F::Load(twiddles + 4);
    const VkFftQuad<T> a = step.front;
    const VkFftQuad<T> b = step.mirror;
    const F difference = a.re - b.re;
    const F realSum = a.re + b.re;
    const F sum = a.im + b.im;
    const F imaginaryDifference = a.im - b.im;
    const F u = d1 * sum + d0 * difference;
    const F v = d1 * difference - d0 * sum;
    step.front = {realSum + v, imaginaryDifference + u};
    step.mirror = {realSum - v, u - imaginaryDifference};
}

template <class T>
void vkFftForwardSplitPass(float* data, int32_t n, int32_t /*direction*/, const float* twiddles) noexcept {
    const int64_t steps = n / 8;
    for (int64_t j = 0; j < steps; ++j) {
        VkFftSplitStep<T> step = VkFftSplitStep<T>::Load(data, n, j);
        vkFftForwardSplitStep<T>(step, twiddles + 8 * j);
        step.Store(data, n, j, j == steps - 1);
    }
    data[n + 1] = -data[n + 1];
}

template <class T>
void vkFftInverseSplitPass(const float* src, float* dst, int32_t n, int32_t /*direction*/,
                           const float* twiddles) noexcept {
    const float middleRe = src[n];
    const float middleIm = src[n + 1];
    dst[n] = middleRe + middleRe;
    dst[n + 1] = -(middleIm + middleIm);
    const int64_t steps = n / 8;
    for (int64_t j = 0; j < steps; ++j) {
        VkFftSplitStep<T> step = VkFftSplitStep<T>::Load(src, n, j);
        vkFftInverseSplitStep<T>(step, twiddles + 8 * j);
        step.Store(dst, n, j, j == steps - 1);
    }
}

/// The split passes of the vector indices, so that tests reach each index's members.
struct VkFftRealSplitRow {
    void (*forward)(float* data, int32_t n, int32_t direction, const float* twiddles) noexcept;
    void (*inverse)(const float* src, float* dst, int32_t n, int32_t direction,
                    const float* twiddles) noexcept;
};

template <class T> struct VkFftRealSplitKernels { static const VkFftRealSplitRow row; };

template <class T>
const VkFftRealSplitRow VkFftRealSplitKernels<T>::row{&vkFftForwardSplitPass<T>, &vkFftInverseSplitPass<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkFftRealSplitKernels);

/// Entries 1 to 5; index 0's passes (vkFftFamilies.h) read another table layout, and its entry is null.
extern const VkTable<VkFftRealSplitRow> vkFftRealSplitTable;
