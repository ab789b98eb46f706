#pragma once

// Complex multiply and magnitude: vkMulComplex and vkMagnitude, and beside them the forms that no entry
// point selects (vkComplexTable): the multiply in place, magnitudes of separate real and imaginary arrays,
// of doubles and of integer samples with a scale factor.
//
// Multiply: the vector indices round each of the four products to float and then the sum or difference;
// index 0 forms both parts in double and rounds each once. Both read an element's inputs before writing it,
// so the destination may be either source.
//
// Magnitude: the vector indices square and sum in float, then take the processor's reciprocal square root
// estimate with one refinement step (a few units in the last place), except for groups of eight whose sums
// include one below the smallest normal float, a NaN or +infinity, which take the correctly rounded root;
// magnitudes from 2^64 overflow the float sum. Index 0 sums in double and rounds the double root to float.

#include "vectorkit/basic/vkBytes.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <immintrin.h>

#include <cstdint>

template <class T> struct VkComplexSteps {
    /// Arrays shorter than this multiply one element at a time.
    static constexpr int32_t kShortMultiply = 5;

    static VkComplex32 Load(const VkComplex32* p) noexcept {
        VkComplex32 c;
        __builtin_memcpy(&c, p, 8);
        return c;
    }
    static void Store(VkComplex32* p, VkComplex32 c) noexcept { __builtin_memcpy(p, &c, 8); }

    static VkComplex32 MultiplyOne(VkComplex32 a, VkComplex32 b) noexcept {
        if constexpr (T::kIndex == vkIndexX87) {
            return {static_cast<float>(static_cast<double>(a.re) * b.re - static_cast<double>(a.im) * b.im),
                    static_cast<float>(static_cast<double>(a.im) * b.re + static_cast<double>(a.re) * b.im)};
        } else {
            const float rr = a.re * b.re;
            const float ii = a.im * b.im;
            const float ir = a.im * b.re;
            const float ri = a.re * b.im;
            return {rr - ii, ir + ri};
        }
    }

    /// Interleaved pairs, real parts in the even lanes: (a.re b.re - a.im b.im, a.im b.re + a.re b.im),
    /// each product rounded first. SSE3 and above subtract and add in one instruction, SSE2 flips the sign
    /// of the even lanes; the results are the same.
    template <class V> static V MultiplyMany(V a, V b) noexcept {
        if constexpr (V::kLanes == 8) {
            const __m256 t1 = _mm256_mul_ps(a.v, _mm256_moveldup_ps(b.v));
            const __m256 t2 = _mm256_mul_ps(_mm256_permute_ps(a.v, 0xB1), _mm256_movehdup_ps(b.v));
            return {_mm256_addsub_ps(t1, t2)};
        } else if constexpr (T::kIndex >= vkIndexSse3) {
            const __m128 t1 = _mm_mul_ps(a.v, _mm_moveldup_ps(b.v));
            const __m128 t2 = _mm_mul_ps(_mm_shuffle_ps(a.v, a.v, 0xB1), _mm_movehdup_ps(b.v));
            return {_mm_addsub_ps(t1, t2)};
        } else {
            const __m128 t1 = _mm_mul_ps(a.v, _mm_shuffle_ps(b.v, b.v, 0xA0));
            const __m128 t2 = _mm_mul_ps(_mm_shuffle_ps(a.v, a.v, 0xB1), _mm_shuffle_ps(b.v, b.v, 0xF5));
            return {_mm_add_ps(t1, _mm_xor_ps(t2, _mm_setr_ps(-0.0f, 0.0f, -0.0f, 0.0f)))};
        }
    }

    static void Multiply(const VkComplex32* src1, const VkComplex32* src2, VkComplex32* dst,
                         int32_t len) noexcept {
        int32_t i = 0;
        if constexpr (T::kIndex != vkIndexX87) {
            using V = typename T::Float;
            constexpr int32_t kPerVector = V::kLanes / 2;
            if (len >= kShortMultiply) {
                // One element first when that brings the destination to a 16-byte boundary.
                if ((reinterpret_cast<uintptr_t>(dst) & 15) == 8) {
                    Store(dst, MultiplyOne(Load(src1), Load(src2)));
                    i = 1;
                }
                const auto* a = reinterpret_cast<const float*>(src1);
                const auto* b = reinterpret_cast<const float*>(src2);
                auto* d = reinterpret_cast<float*>(dst);
                for (; i + 4 <= len; i += 4) {
                    V x[4 / kPerVector];
                    for (int k = 0; k < 4 / kPerVector; ++k)
                        x[k] = MultiplyMany(V::Load(a + 2 * (i + k * kPerVector)),
                                            V::Load(b + 2 * (i + k * kPerVector)));
                    for (int k = 0; k < 4 / kPerVector; ++k)
                        x[k].Store(d + 2 * (i + k * kPerVector));
                }
            }
        }
        for (; i < len; ++i)
            Store(dst + i, MultiplyOne(Load(src1 + i), Load(src2 + i)));
    }
};

template <class T> struct VkMagnitudeSteps {
    using V = VkF32x4<T>;
    static constexpr float kSmallestNormal = 0x1p-126f;

    /// y from the estimate r of 1/sqrt(s): t = s r, u = r t, then (t × -0.5) × (u - 3), in this order.
    static V Refine(V s) noexcept {
        const V r{_mm_rsqrt_ps(s.v)};
        const V t = s * r;
        const V u = r * t;
        return (t * V::Splat(-0.5f)) * (u - V::Splat(3.0f));
    }

    static float RefineOne(float s) noexcept {
        float lanes[4];
        Refine(V::Splat(s)).Store(lanes);
        return lanes[0];
    }

    /// One element: the correctly rounded root below the smallest normal float, for NaN and +infinity.
    static float One(VkComplex32 c) noexcept {
        const float s = c.re * c.re + c.im * c.im;
        if (s >= kSmallestNormal && s < __builtin_inff())
            return RefineOne(s);
        return __builtin_sqrtf(s);
    }

    /// The sums of squares of four interleaved pairs.
    static V Sums(const float* p) noexcept {
        const V a = V::Load(p);
        const V b = V::Load(p + 4);
        const __m128 qa = _mm_mul_ps(a.v, a.v);
        const __m128 qb = _mm_mul_ps(b.v, b.v);
        return V{_mm_add_ps(_mm_shuffle_ps(qa, qb, 0x88), _mm_shuffle_ps(qa, qb, 0xDD))};
    }

    /// True when every sum lies above the smallest normal float and below infinity.
    static bool Refinable(V s) noexcept {
        const __m128 above = _mm_cmpgt_ps(s.v, _mm_set1_ps(kSmallestNormal));
        const __m128 finite = _mm_cmplt_ps(s.v, _mm_set1_ps(__builtin_inff()));
        return _mm_movemask_ps(_mm_and_ps(above, finite)) == 0xF;
    }

    /// Eight elements from interleaved pairs: all refined, or all exact when one sum needs it.
    static void Group(const float* src, float* dst) noexcept {
        const V s0 = Sums(src);
        const V s1 = Sums(src + 8);
        if (Refinable(s0) && Refinable(s1)) {
            Refine(s0).Store(dst);
            Refine(s1).Store(dst + 4);
        } else {
            Sqrt(s0).Store(dst);
            Sqrt(s1).Store(dst + 4);
        }
    }

    static void Run(const VkComplex32* src, float* dst, int32_t len) noexcept {
        int32_t i = 0;
        if constexpr (T::kIndex == vkIndexX87) {
            for (; i < len; ++i) {
                const VkComplex32 c = VkComplexSteps<T>::Load(src + i);
                const double s = static_cast<double>(c.re) * c.re + static_cast<double>(c.im) * c.im;
                vkStoreFloat<T>(dst + i, static_cast<float>(__builtin_sqrt(s)));
            }
        } else {
            for (; i < len && (reinterpret_cast<uintptr_t>(dst + i) & 12) != 0; ++i)
                vkStoreFloat<T>(dst + i, One(VkComplexSteps<T>::Load(src + i)));
            const auto* pairs = reinterpret_cast<const float*>(src);
            for (; i + 8 <= len; i += 8)
                Group(pairs + 2 * i, dst + i);
            if (i < len) {
                // The last one to seven elements as one group, filled up with copies of them: nothing is
                // read past the end of the source, and only their results are stored.
                const int32_t rest = len - i;
                VkComplex32 in[8];
                float out[8];
                for (int32_t k = 0; k < 8; ++k)
                    in[k] = VkComplexSteps<T>::Load(src + i + k % rest);
                Group(reinterpret_cast<const float*>(in), out);
                for (int32_t k = 0; k < rest; ++k)
                    vkStoreFloat<T>(dst + i + k, out[k]);
            }
        }
    }

    /// Separate real and imaginary arrays: the refinement in every lane whose sum is a normal float, the
    /// correctly rounded root in the others (zero, subnormal, infinite and NaN sums).
    static float Split(float re, float im) noexcept {
        if constexpr (T::kIndex == vkIndexX87)
            return static_cast<float>(
                __builtin_sqrt(static_cast<double>(re) * re + static_cast<double>(im) * im));
        else
            return One({re, im});
    }

    /// A sum of two squares of int16 values, exact: at most 2^31.
    static uint32_t SquaresInt16(int16_t re, int16_t im) noexcept {
        return static_cast<uint32_t>(re * re) + static_cast<uint32_t>(im * im);
    }

    /// The magnitude of an int16 pair as float: index 0 by the double root, the vector indices by the
    /// refinement of the sum converted to float (a zero sum gives 0).
    static float FromInt16(int16_t re, int16_t im) noexcept {
        const uint32_t sum = SquaresInt16(re, im);
        if constexpr (T::kIndex == vkIndexX87)
            return static_cast<float>(__builtin_sqrt(static_cast<double>(sum)));
        else
            return sum == 0 ? 0.0f : RefineOne(static_cast<float>(sum));
    }

    /// root × 2^-scale rounded to nearest and saturated to [0, limit].
    static double Scaled(double root, int32_t scale, double limit) noexcept {
        const int32_t clamped = scale < -4096 ? -4096 : (scale > 4096 ? 4096 : scale);
        const double value = __builtin_nearbyint(__builtin_ldexp(root, -clamped));
        return value < limit ? value : limit;
    }

    static int16_t ScaledInt16(int16_t re, int16_t im, int32_t scale) noexcept {
        return static_cast<int16_t>(
            Scaled(__builtin_sqrt(static_cast<double>(SquaresInt16(re, im))), scale, 32767.0));
    }

    static int32_t ScaledInt32(int32_t re, int32_t im, int32_t scale) noexcept {
        const double r = re;
        const double i = im;
        return static_cast<int32_t>(Scaled(__builtin_sqrt(r * r + i * i), scale, 2147483647.0));
    }
};

template <class T>
void vkMulComplexKernel(const VkComplex32* src1, const VkComplex32* src2, VkComplex32* dst,
                        int32_t len) noexcept {
    VkComplexSteps<T>::Multiply(src1, src2, dst, len);
}

template <class T> void vkMagnitudeKernel(const VkComplex32* src, float* dst, int32_t len) noexcept {
    VkMagnitudeSteps<T>::Run(src, dst, len);
}

/// Interleaved complex values of element type E, two per element.
template <class E> struct VkPair {
    E re;
    E im;
};

/// The forms without an entry point, checked by the general rule (pointers -8, then the length -6).
template <class T> struct VkComplexForms {
    using M = VkMagnitudeSteps<T>;

    template <class E> static VkPair<E> PairAt(const VkPair<E>* p, int32_t i) noexcept {
        VkPair<E> x;
        __builtin_memcpy(&x, p + i, sizeof x);
        return x;
    }
    template <class E> static E At(const E* p, int32_t i) noexcept {
        E x;
        __builtin_memcpy(&x, p + i, sizeof x);
        return x;
    }
    template <class E> static void Put(E* p, int32_t i, E x) noexcept {
        __builtin_memcpy(p + i, &x, sizeof x);
    }

    /// srcdst = src × srcdst.
    static VkStatus MulInPlace(const VkComplex32* src, VkComplex32* srcdst, int32_t len) noexcept {
        if (const VkStatus status = vkCheckArguments(len, src, srcdst); status != vkOk)
            return status;
        VkComplexSteps<T>::Multiply(src, srcdst, srcdst, len);
        return vkOk;
    }

    static VkStatus MagnitudeSplit(const float* re, const float* im, float* dst, int32_t len) noexcept {
        if (const VkStatus status = vkCheckArguments(len, re, im, dst); status != vkOk)
            return status;
        for (int32_t i = 0; i < len; ++i)
            Put(dst, i, M::Split(At(re, i), At(im, i)));
        return vkOk;
    }

    static VkStatus MagnitudeDouble(const VkPair<double>* src, double* dst, int32_t len) noexcept {
        if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
            return status;
        for (int32_t i = 0; i < len; ++i) {
            const VkPair<double> c = PairAt(src, i);
            Put(dst, i, __builtin_sqrt(c.re * c.re + c.im * c.im));
        }
        return vkOk;
    }

    static VkStatus MagnitudeSplitDouble(const double* re, const double* im, double* dst,
                                         int32_t len) noexcept {
        if (const VkStatus status = vkCheckArguments(len, re, im, dst); status != vkOk)
            return status;
        for (int32_t i = 0; i < len; ++i) {
            const double r = At(re, i);
            const double m = At(im, i);
            Put(dst, i, __builtin_sqrt(r * r + m * m));
        }
        return vkOk;
    }

    static VkStatus MagnitudeInt16(const VkPair<int16_t>* src, float* dst, int32_t len) noexcept {
        if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
            return status;
        for (int32_t i = 0; i < len; ++i) {
            const VkPair<int16_t> c = PairAt(src, i);
            Put(dst, i, M::FromInt16(c.re, c.im));
        }
        return vkOk;
    }

    static VkStatus MagnitudeInt16Scaled(const VkPair<int16_t>* src, int16_t* dst, int32_t len,
                                         int32_t scale) noexcept {
        if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
            return status;
        for (int32_t i = 0; i < len; ++i) {
            const VkPair<int16_t> c = PairAt(src, i);
            Put(dst, i, M::ScaledInt16(c.re, c.im, scale));
        }
        return vkOk;
    }

    static VkStatus MagnitudeSplitInt16Scaled(const int16_t* re, const int16_t* im, int16_t* dst, int32_t len,
                                              int32_t scale) noexcept {
        if (const VkStatus status = vkCheckArguments(len, re, im, dst); status != vkOk)
            return status;
        for (int32_t i = 0; i < len; ++i)
            Put(dst, i, M::ScaledInt16(At(re, i), At(im, i), scale));
        return vkOk;
    }

    static VkStatus MagnitudeInt32Scaled(const VkPair<int32_t>* src, int32_t* dst, int32_t len,
                                         int32_t scale) noexcept {
        if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
            return status;
        for (int32_t i = 0; i < len; ++i) {
            const VkPair<int32_t> c = PairAt(src, i);
            Put(dst, i, M::ScaledInt32(c.re, c.im, scale));
        }
        return vkOk;
    }
};

struct VkComplexRow {
    VkStatus (*mulComplex)(const VkComplex32* src1, const VkComplex32* src2, VkComplex32* dst,
                           int32_t len) noexcept;
    VkStatus (*magnitude)(const VkComplex32* src, float* dst, int32_t len) noexcept;
    /// The forms without an entry point.
    VkStatus (*mulComplexInPlace)(const VkComplex32* src, VkComplex32* srcdst, int32_t len) noexcept;
    VkStatus (*magnitudeSplit)(const float* re, const float* im, float* dst, int32_t len) noexcept;
    VkStatus (*magnitudeDouble)(const VkPair<double>* src, double* dst, int32_t len) noexcept;
    VkStatus (*magnitudeSplitDouble)(const double* re, const double* im, double* dst, int32_t len) noexcept;
    VkStatus (*magnitudeInt16)(const VkPair<int16_t>* src, float* dst, int32_t len) noexcept;
    /// sqrt(re² + im²) × 2^-scale, rounded to nearest and saturated to 32767 (2147483647 for int32).
    VkStatus (*magnitudeInt16Scaled)(const VkPair<int16_t>* src, int16_t* dst, int32_t len,
                                     int32_t scale) noexcept;
    VkStatus (*magnitudeSplitInt16Scaled)(const int16_t* re, const int16_t* im, int16_t* dst, int32_t len,
                                          int32_t scale) noexcept;
    VkStatus (*magnitudeInt32Scaled)(const VkPair<int32_t>* src, int32_t* dst, int32_t len,
                                     int32_t scale) noexcept;
};

template <class T> struct VkComplexVariants { static const VkComplexRow row; };

template <class T>
const VkComplexRow VkComplexVariants<T>::row{&vkMulComplexVariant<T>,
                                             &vkMagnitudeVariant<T>,
                                             &VkComplexForms<T>::MulInPlace,
                                             &VkComplexForms<T>::MagnitudeSplit,
                                             &VkComplexForms<T>::MagnitudeDouble,
                                             &VkComplexForms<T>::MagnitudeSplitDouble,
                                             &VkComplexForms<T>::MagnitudeInt16,
                                             &VkComplexForms<T>::MagnitudeInt16Scaled,
                                             &VkComplexForms<T>::MagnitudeSplitInt16Scaled,
                                             &VkComplexForms<T>::MagnitudeInt32Scaled};

VK_VARIANTS_IN_INDEX_UNITS(VkComplexVariants);

extern const VkTable<VkComplexRow> vkComplexTable;
