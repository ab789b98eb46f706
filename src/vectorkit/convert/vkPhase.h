#pragma once

// The complex phase: dst[k] = atan2(im, re) of complex floats, in radians from -π to π.
//
// Index 0 takes the run time's double-precision atan2 of each element (both parts widened exactly) and
// rounds it to float. Indices 1 to 5 share one branch-free approximation: the larger of |re| and |im|
// divides the smaller (t in [0, 1]), a rational function of degree 7 over 6 gives atan(t) within 2e-9, and
// reflections about π/4 and π/2 and the sign of im place it in its octant. Divisions are reciprocal
// estimates refined by one Newton-Raphson step, so the result lies within 6e-7 radians of the exact phase
// and its last bits depend on the processor's estimate. Elements the estimates cannot handle, those with
// a subnormal part or whose larger part is infinite, NaN or from 2^125 up, get the exact phase of index 0
// instead, so that every index gives the exact phase there.
//
// vkPhaseSplitKernel computes the same from separate real and imaginary arrays; it has no entry point.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

template <class T> struct VkPhaseSteps {
    // atan(t) ≈ t·P(t²)/Q(t²), P = ((a0 s + a1) s + a2) s + 1 and Q = ((b0 s + b1) s + b2) s + 1.
    static constexpr float kA0 = 0.00856118929f;
    static constexpr float kB0 = 0.0490175895f;
    static constexpr float kA1 = 0.280504555f;
    static constexpr float kB1 = 0.565030992f;
    static constexpr float kA2 = 1.12023401f;
    static constexpr float kB2 = 1.45356715f;
    static constexpr float kHalfPi = 1.57079637f;
    static constexpr float kPi = 3.14159274f;
    /// The smallest larger-part bit pattern that takes the exact path: 2^125, below which the reciprocal
    /// estimates never flush to zero.
    static constexpr int32_t kHugeBits = 0x7E000000;
    static constexpr int32_t kSmallestNormalBits = 0x00800000;

    /// The exact phase, as index 0 computes it.
    static float Exact(float re, float im) noexcept {
        return static_cast<float>(__builtin_atan2(static_cast<double>(im), static_cast<double>(re)));
    }

    static __m128 Select(__m128 mask, __m128 a, __m128 b) noexcept {
        return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
    }

    /// 1/x by the processor's estimate and one Newton-Raphson step.
    static __m128 Reciprocal(__m128 x) noexcept {
        const __m128 r = _mm_rcp_ps(x);
        return _mm_mul_ps(r, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(x, r)));
    }

    /// The approximation of four phases.
    static __m128 Approximate(__m128 re, __m128 im) noexcept {
        const __m128 signBit = _mm_set1_ps(-0.0f);
        const __m128 negativeRe = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(re), 31));
        const __m128 signIm = _mm_and_ps(im, signBit);
        const __m128 a = _mm_andnot_ps(signBit, re);
        const __m128 b = _mm_andnot_ps(signBit, im);
        // For parts without a sign the bit patterns order as the numbers do; |im| = |re| does not swap.
        const __m128 swap = _mm_castsi128_ps(_mm_cmpgt_epi32(_mm_castps_si128(b), _mm_castps_si128(a)));
        __m128 den = Select(swap, b, a);
        const __m128 num = Select(swap, a, b);
        // 0/0: a denominator of 2 makes t = 0.
        den = Select(_mm_cmpeq_ps(den, _mm_setzero_ps()), _mm_set1_ps(2.0f), den);
        const __m128 t = _mm_mul_ps(num, Reciprocal(den));
        const __m128 s = _mm_mul_ps(t, t);
        __m128 p = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(kA0), s), _mm_set1_ps(kA1));
        __m128 q = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(kB0), s), _mm_set1_ps(kB1));
        p = _mm_add_ps(_mm_mul_ps(p, s), _mm_set1_ps(kA2));
        q = _mm_add_ps(_mm_mul_ps(q, s), _mm_set1_ps(kB2));
        p = _mm_add_ps(_mm_mul_ps(p, s), _mm_set1_ps(1.0f));
        q = _mm_add_ps(_mm_mul_ps(q, s), _mm_set1_ps(1.0f));
        p = _mm_mul_ps(p, t);
        __m128 angle = _mm_mul_ps(Reciprocal(q), p);
        angle = Select(swap, _mm_sub_ps(_mm_set1_ps(kHalfPi), angle), angle);
        angle = Select(negativeRe, _mm_sub_ps(_mm_set1_ps(kPi), angle), angle);
        return _mm_or_ps(angle, signIm); // the angle is not negative here
    }

    /// The lanes whose phase the approximation would miss: a subnormal part, or a larger part that is
    /// infinite, NaN or from 2^125 up (where the reciprocal estimate flushes to zero).
    static int NeedsExact(__m128 re, __m128 im) noexcept {
        const __m128i magnitudeBits = _mm_set1_epi32(0x7FFFFFFF);
        const __m128i a = _mm_and_si128(_mm_castps_si128(re), magnitudeBits);
        const __m128i b = _mm_and_si128(_mm_castps_si128(im), magnitudeBits);
        const __m128i smallest = _mm_set1_epi32(kSmallestNormalBits);
        const __m128i zero = _mm_setzero_si128();
        const __m128i subnormalA = _mm_andnot_si128(_mm_cmpeq_epi32(a, zero), _mm_cmplt_epi32(a, smallest));
        const __m128i subnormalB = _mm_andnot_si128(_mm_cmpeq_epi32(b, zero), _mm_cmplt_epi32(b, smallest));
        const __m128i huge = _mm_set1_epi32(kHugeBits - 1);
        const __m128i large = _mm_or_si128(_mm_cmpgt_epi32(a, huge), _mm_cmpgt_epi32(b, huge));
        return _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(large, _mm_or_si128(subnormalA, subnormalB))));
    }

    /// Four phases, the lanes that need it exact.
    static __m128 Four(__m128 re, __m128 im) noexcept {
        const __m128 angle = Approximate(re, im);
        const int exact = NeedsExact(re, im);
        if (exact == 0)
            return angle;
        alignas(16) float angles[4];
        alignas(16) float res[4];
        alignas(16) float ims[4];
        _mm_store_ps(angles, angle);
        _mm_store_ps(res, re);
        _mm_store_ps(ims, im);
        for (int lane = 0; lane < 4; ++lane) {
            if ((exact >> lane) & 1)
                angles[lane] = Exact(res[lane], ims[lane]);
        }
        return _mm_load_ps(angles);
    }

    /// Phases of elements k to k + count - 1 (1 to 4) into dst; the spare lanes repeat the last element and
    /// nothing beyond the elements is read.
    template <class Parts> static void Some(Parts parts, float* dst, int32_t k, int32_t count) noexcept {
        alignas(16) float res[4];
        alignas(16) float ims[4];
        for (int32_t j = 0; j < 4; ++j)
            parts.One(k + (j < count ? j : count - 1), res[j], ims[j]);
        alignas(16) float angles[4];
        _mm_store_ps(angles, Four(_mm_load_ps(res), _mm_load_ps(ims)));
        std::memcpy(reinterpret_cast<unsigned char*>(dst) + 4 * static_cast<size_t>(k), angles,
                    4 * static_cast<size_t>(count));
    }

    /// A scalar head until dst is 16-byte aligned, eight elements per step, then one group of four and the
    /// last one to three.
    template <class Parts> static void Run(Parts parts, float* dst, int32_t len) noexcept {
        int32_t k = 0;
        if (const uintptr_t offset = reinterpret_cast<uintptr_t>(dst) & 12; offset != 0) {
            const auto head = static_cast<int32_t>(4 - offset / 4);
            k = head < len ? head : len;
            Some(parts, dst, 0, k);
        }
        for (; k + 8 <= len; k += 8) {
            __m128 re0, im0, re1, im1;
            parts.Four(k, re0, im0);
            parts.Four(k + 4, re1, im1);
            _mm_storeu_ps(Float(dst, k), Four(re0, im0));
            _mm_storeu_ps(Float(dst, k + 4), Four(re1, im1));
        }
        if (k + 4 <= len) {
            __m128 re, im;
            parts.Four(k, re, im);
            _mm_storeu_ps(Float(dst, k), Four(re, im));
            k += 4;
        }
        if (k < len)
            Some(parts, dst, k, len - k);
    }

    template <class P> static P* Float(P* p, int32_t k) noexcept {
        return reinterpret_cast<P*>(reinterpret_cast<uintptr_t>(p) + 4 * static_cast<uintptr_t>(k));
    }

    static float Get(const float* p, int32_t k) noexcept {
        float x;
        std::memcpy(&x, Float(p, k), sizeof x);
        return x;
    }

    /// Interleaved (re, im) pairs.
    struct Pairs {
        const float* p;
        void One(int32_t k, float& re, float& im) const noexcept {
            re = Get(p, 2 * k);
            im = Get(p, 2 * k + 1);
        }
        void Four(int32_t k, __m128& re, __m128& im) const noexcept {
            const __m128 low = _mm_loadu_ps(Float(p, 2 * k));
            const __m128 high = _mm_loadu_ps(Float(p, 2 * k + 4));
            re = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
            im = _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
        }
    };

    /// Separate real and imaginary arrays.
    struct Split {
        const float* re;
        const float* im;
        void One(int32_t k, float& r, float& i) const noexcept {
            r = Get(re, k);
            i = Get(im, k);
        }
        void Four(int32_t k, __m128& r, __m128& i) const noexcept {
            r = _mm_loadu_ps(Float(re, k));
            i = _mm_loadu_ps(Float(im, k));
        }
    };

    template <class Parts> static void Phases(Parts parts, float* dst, int32_t len) noexcept {
        if constexpr (T::kIndex == vkIndexX87) {
            for (int32_t k = 0; k < len; ++k) {
                float re, im;
                parts.One(k, re, im);
                const float angle = Exact(re, im);
                std::memcpy(Float(dst, k), &angle, sizeof angle);
            }
        } else {
            Run(parts, dst, len);
        }
    }
};

/// dst[k] = the phase of src[k] (declared in vkKernels.h).
template <class T> void vkPhaseKernel(const VkComplex32* src, float* dst, int32_t len) noexcept {
    using Steps = VkPhaseSteps<T>;
    Steps::Phases(typename Steps::Pairs{reinterpret_cast<const float*>(src)}, dst, len);
}

/// dst[k] = the phase of (re[k], im[k]).
template <class T>
void vkPhaseSplitKernel(const float* re, const float* im, float* dst, int32_t len) noexcept {
    using Steps = VkPhaseSteps<T>;
    Steps::Phases(typename Steps::Split{re, im}, dst, len);
}

/// `phase` is the checked variant of vkPhase; `phaseSplit` a kernel, which checks nothing.
struct VkPhaseRow {
    VkStatus (*phase)(const VkComplex32* src, float* dst, int32_t len) noexcept;
    void (*phaseSplit)(const float* re, const float* im, float* dst, int32_t len) noexcept;
};

template <class T> struct VkPhaseVariants { static const VkPhaseRow row; };

template <class T> const VkPhaseRow VkPhaseVariants<T>::row{&vkPhaseVariant<T>, &vkPhaseSplitKernel<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkPhaseVariants);

extern const VkTable<VkPhaseRow> vkPhaseTable;
