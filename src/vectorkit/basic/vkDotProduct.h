#pragma once

// vkDotProduct: the sum of the products of two float arrays. Index 0 sums in double and rounds once; the
// vector indices sum single-precision products in sixteen partial sums (two for short arrays) that are
// combined in a fixed order at the end, so that they agree with each other and differ from index 0 only
// by rounding. Beside it the dot products with complex values, which no entry point reaches.

#include "vectorkit/basic/vkBytes.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <immintrin.h>

#include <cstdint>

template <class T> struct VkDotProductSteps {
    /// Shorter arrays take two partial sums.
    static constexpr int32_t kShort = 16;

    static float Product(const float* a, const float* b, int32_t i) noexcept {
        return vkLoadFloat<T>(a + i) * vkLoadFloat<T>(b + i);
    }

    static float Plain(const float* a, const float* b, int32_t len) noexcept {
        double sum = 0.0;
        for (int32_t i = 0; i < len; ++i)
            sum += static_cast<double>(vkLoadFloat<T>(a + i)) * vkLoadFloat<T>(b + i);
        return static_cast<float>(sum);
    }

    /// One sum of the even positions and one of the odd ones, two elements a step; the last element of an
    /// odd length joins the odd sum.
    static float Short(const float* a, const float* b, int32_t len) noexcept {
        float even = 0.0f;
        float odd = 0.0f;
        int32_t i = 0;
        for (; i + 2 <= len; i += 2) {
            even += Product(a, b, i);
            odd += Product(a, b, i + 1);
        }
        if (i < len)
            odd += Product(a, b, i);
        return odd + even;
    }

    /// Four accumulators of four lanes: element 16j + 4k + l adds to lane l of accumulator k. Single
    /// products before both arrays meet a 16-byte boundary go to lane 0 of accumulator 0, the elements
    /// after the last step of 16 two at a time to its lanes 0 and 1. An array that is not aligned to its
    /// elements sends every product that way.
    static float Long(const float* a, const float* b, int32_t len) noexcept {
        using V = typename T::Float4;
        float lanes[4][4] = {};
        int32_t i = 0;
        if (vkIsAligned<T>(a, 4) && vkIsAligned<T>(b, 4)) {
            for (; i < len && !vkIsAligned<T>(a + i, 16) && !vkIsAligned<T>(b + i, 16); ++i)
                lanes[0][0] += Product(a, b, i);
            V acc[4] = {V::Load(lanes[0]), V::Zero(), V::Zero(), V::Zero()};
            for (; i + 16 <= len; i += 16) {
                for (int k = 0; k < 4; ++k)
                    acc[k] = acc[k] + V::Load(a + i + 4 * k) * V::Load(b + i + 4 * k);
            }
            for (int k = 0; k < 4; ++k)
                acc[k].Store(lanes[k]);
        }
        for (; i + 2 <= len; i += 2) {
            lanes[0][0] += Product(a, b, i);
            lanes[0][1] += Product(a, b, i + 1);
        }
        if (i < len)
            lanes[0][0] += Product(a, b, i);
        float combined[4];
        for (int l = 0; l < 4; ++l)
            combined[l] = (lanes[0][l] + lanes[1][l]) + (lanes[2][l] + lanes[3][l]);
        return (combined[1] + combined[3]) + (combined[0] + combined[2]);
    }
};

/// The dot products with complex values, which no entry point reaches: a float array with an array of
/// complex pairs (re = Σ a·b.re, im = Σ a·b.im), and two complex arrays without conjugation (re = Σ a.re
/// b.re - Σ a.im b.im, im = Σ a.re b.im + Σ a.im b.re). Index 0 forms every sum in double and rounds it
/// once; the vector indices sum single-precision products in four lanes, two complex pairs a step, and
/// add the lanes of each sum at the end.
template <class T> struct VkComplexDotSteps {
    /// Two floats at any address, in lanes 0 and 1.
    static __m128 LoadTwo(const float* p) noexcept {
        return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    }

    static VkComplex32 Pair(const VkComplex32* p, int32_t i) noexcept {
        VkComplex32 c;
        __builtin_memcpy(&c, reinterpret_cast<const unsigned char*>(p) + 8 * static_cast<size_t>(i), 8);
        return c;
    }

    static VkComplex32 RealComplexPlain(const float* a, const VkComplex32* b, int32_t len) noexcept {
        double re = 0.0;
        double im = 0.0;
        for (int32_t i = 0; i < len; ++i) {
            const double x = vkLoadFloat<T>(a + i);
            const VkComplex32 y = Pair(b, i);
            re += x * y.re;
            im += x * y.im;
        }
        return {static_cast<float>(re), static_cast<float>(im)};
    }

    static VkComplex32 ComplexPlain(const VkComplex32* a, const VkComplex32* b, int32_t len) noexcept {
        double rr = 0.0, ii = 0.0, ri = 0.0, ir = 0.0;
        for (int32_t i = 0; i < len; ++i) {
            const VkComplex32 x = Pair(a, i);
            const VkComplex32 y = Pair(b, i);
            rr += static_cast<double>(x.re) * y.re;
            ii += static_cast<double>(x.im) * y.im;
            ri += static_cast<double>(x.re) * y.im;
            ir += static_cast<double>(x.im) * y.re;
        }
        return {static_cast<float>(rr - ii), static_cast<float>(ri + ir)};
    }

    /// Two complex pairs a step into lanes (re, im, re, im), the last odd pair into lanes 0 and 1.
    static VkComplex32 RealComplexVector(const float* a, const VkComplex32* b, int32_t len) noexcept {
        const auto* pairs = reinterpret_cast<const float*>(b);
        __m128 acc = _mm_setzero_ps();
        int32_t i = 0;
        for (; i + 2 <= len; i += 2) {
            const __m128 x = LoadTwo(a + i);
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_unpacklo_ps(x, x), _mm_loadu_ps(pairs + 2 * i)));
        }
        if (i < len) {
            const __m128 x = _mm_set1_ps(vkLoadFloat<T>(a + i));
            const __m128 y = LoadTwo(pairs + 2 * i);
            acc = _mm_add_ps(acc, _mm_mul_ps(x, y));
        }
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, acc);
        return {lanes[0] + lanes[2], lanes[1] + lanes[3]};
    }

    /// Products of like parts in one accumulator (re·re, im·im, ...), of crossed parts in another
    /// (re·im, im·re, ...).
    static VkComplex32 ComplexVector(const VkComplex32* a, const VkComplex32* b, int32_t len) noexcept {
        const auto* x = reinterpret_cast<const float*>(a);
        const auto* y = reinterpret_cast<const float*>(b);
        __m128 like = _mm_setzero_ps();
        __m128 crossed = _mm_setzero_ps();
        const auto add = [&](__m128 u, __m128 v) {
            like = _mm_add_ps(like, _mm_mul_ps(u, v));
            crossed = _mm_add_ps(crossed, _mm_mul_ps(u, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1))));
        };
        int32_t i = 0;
        for (; i + 2 <= len; i += 2)
            add(_mm_loadu_ps(x + 2 * i), _mm_loadu_ps(y + 2 * i));
        if (i < len) {
            add(LoadTwo(x + 2 * i), LoadTwo(y + 2 * i));
        }
        alignas(16) float l[4];
        alignas(16) float c[4];
        _mm_store_ps(l, like);
        _mm_store_ps(c, crossed);
        return {(l[0] + l[2]) - (l[1] + l[3]), (c[0] + c[2]) + (c[1] + c[3])};
    }
};

/// result = Σ src1[i] × src2[i] of a float array and an array of complex pairs.
template <class T>
void vkDotProductRealComplexKernel(const float* src1, const VkComplex32* src2, int32_t len,
                                   VkComplex32* result) noexcept {
    using Steps = VkComplexDotSteps<T>;
    VkComplex32 sum;
    if constexpr (T::kIndex == vkIndexX87)
        sum = Steps::RealComplexPlain(src1, src2, len);
    else
        sum = Steps::RealComplexVector(src1, src2, len);
    __builtin_memcpy(result, &sum, 8);
}

/// result = Σ src1[i] × src2[i] of two complex arrays, neither conjugated.
template <class T>
void vkDotProductComplexKernel(const VkComplex32* src1, const VkComplex32* src2, int32_t len,
                               VkComplex32* result) noexcept {
    using Steps = VkComplexDotSteps<T>;
    VkComplex32 sum;
    if constexpr (T::kIndex == vkIndexX87)
        sum = Steps::ComplexPlain(src1, src2, len);
    else
        sum = Steps::ComplexVector(src1, src2, len);
    __builtin_memcpy(result, &sum, 8);
}

template <class T>
void vkDotProductKernel(const float* src1, const float* src2, int32_t len, float* result) noexcept {
    using Steps = VkDotProductSteps<T>;
    float sum;
    if constexpr (T::kIndex == vkIndexX87)
        sum = Steps::Plain(src1, src2, len);
    else
        sum = len < Steps::kShort ? Steps::Short(src1, src2, len) : Steps::Long(src1, src2, len);
    vkStoreFloat<T>(result, sum);
}

struct VkDotProductRow {
    VkStatus (*dotProduct)(const float* src1, const float* src2, int32_t len, float* result) noexcept;
    /// The kernels with complex values: no checks (pointers valid, len at least 1).
    void (*realComplex)(const float* src1, const VkComplex32* src2, int32_t len,
                        VkComplex32* result) noexcept;
    void (*complex)(const VkComplex32* src1, const VkComplex32* src2, int32_t len,
                    VkComplex32* result) noexcept;
};

template <class T> struct VkDotProductVariants { static const VkDotProductRow row; };

template <class T>
const VkDotProductRow VkDotProductVariants<T>::row{&vkDotProductVariant<T>, &vkDotProductRealComplexKernel<T>,
                                                   &vkDotProductComplexKernel<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkDotProductVariants);

extern const VkTable<VkDotProductRow> vkDotProductTable;
