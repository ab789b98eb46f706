#pragma once

// ln x for every float of an array. vkLn: within one unit in the last place, from the 65-row reciprocal
// table at indices 1 to 5. vkLnFast, its twin without an entry point: a quintic without a table at indices
// 1 to 5 (absolute error up to about 1.8e-5), except that a block of 8 holding any input other than a
// positive normal number is done whole by the x87 logarithm. Index 0 runs one double-precision method
// with its own 65-row table for both.
//
// Warnings: 18 for ±0 (-infinity); 19 for negative numbers and -infinity (the default NaN). Positive
// subnormals get their logarithm; +infinity and NaNs go through; none of these is a warning.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/vmath/vkMathFrame.h"
#include "vectorkit/vmath/vkMathTables.h"

#include <cstdint>

template <class T> struct VkLnSteps {
    using F1 = VkMathF1<T>;
    using I1 = VkMathI1<T>;

    /// Lanes that are not positive normal finite numbers.
    template <class F> static VK_MATH_INLINE typename F::Int Special(F x) noexcept {
        using I = typename F::Int;
        return vkGreaterSigned(vkBits(x) - I::Splat(0x80800000), I::Splat(0xFEFFFFFF));
    }

    // vkLn at indices 1 to 5: x = 2^k m, ln x = k ln 2 - ln R[j] + ln(1 + u) with u = m R[j] - 1 small.

    /// The logarithm of the positive normal float whose pattern is `pattern`, its exponent field less
    /// `bias` being k; `near` marks lanes within (0.9921875, 1.015625), whose u stays in the high sum.
    template <class F>
    static VK_MATH_INLINE F TableParts(F x, typename F::Int pattern, typename F::Int bias,
                                       typename F::Int near) noexcept {
        using I = typename F::Int;
        const F m = vkOrBits(vkAndBits(x, 0x007FFFFF), 0x3F800000);
        const F k = vkIntToFloat(vkShiftRight<23>(pattern) - bias);
        // The row j = (top 7 mantissa bits + 1) / 2, as a byte offset 16 j.
        const I row = (vkShiftRight<1>((vkShiftRight<12>(pattern) & I::Splat(0x7F0)) + I::Splat(0x10))) &
                      I::Splat(0x7F0);
        const F mHi = vkAndBits(m, 0x7FFFC000);
        const F mLo = m - mHi;
        F lHi;
        F lLo;
        F r;
        vkGatherRows(vkLnTable32, row, lHi, lLo, r);
        const F uHi = mHi * r - F::Splat(1.0f);
        const F uLo = mLo * r;
        const F u = uLo + uHi;
        const F q =
            ((u * F::Splat(-0.25f) + F::Splat(vkMathFloat<T>(0x3EAAAAAB))) * u + F::Splat(-0.5f)) * u * u;
        const F high = k * F::Splat(vkMathFloat<T>(0x3F317000)) + (lHi + uHi);
        const F low = k * F::Splat(vkMathFloat<T>(0x3805FDF4)) + lLo;
        const F far = ((q + low) + uLo) + high;
        if (!vkAny(near))
            return far;
        const F close = (q + low) + (high + uLo);
        return vkSelect(near, close, far);
    }
    template <class F> static VK_MATH_INLINE F Table(F x) noexcept {
        using I = typename F::Int;
        const I pattern = vkBits(x);
        const I near = vkGreaterSigned(pattern + I::Splat(0x407E0000), I::Splat(0x7FFC0000));
        return TableParts<F>(x, pattern, I::Splat(127), near);
    }

    /// The element path of vkLn's vector indices: every input.
    static VK_MATH_INLINE float TableElement(float x, VkStatus& code) noexcept {
        const uint32_t bits = vkMathBits<T>(x);
        if (bits - 0x00800000u < 0x7F000000u)
            return Table(F1{x}).v;
        if (bits - 1 < 0x007FFFFFu) {
            // A positive subnormal. The highest set bit b becomes the hidden bit with exponent field b + 1: x
            // × 2^23.
            const int top = 31 - __builtin_clz(bits);
            const uint32_t normal = ((bits << (23 - top)) & 0x007FFFFF) | static_cast<uint32_t>(top + 1)
                                                                              << 23;
            return TableParts<F1>(F1{vkMathFloat<T>(normal)}, I1{normal}, I1{127 + 23}, I1{0}).v;
        }
        return vkMathX87Log<T>(vkMathLn2Extended, x, code);
    }

    // vkLnFast at indices 1 to 5: x = 2^k m with m in [0.7071, 1.4142), ln x = k ln 2 + p(m - 1).

    template <class F> static VK_MATH_INLINE F Quintic(F x) noexcept {
        return vkMathQuinticLog<T, 0x3E3623C0, 0xBE8B912B, 0x3EAC4F2A, 0xBEFFACF8, 0x3F7FFD83, 0x3F317218>(x);
    }

    /// The special-element path of vkLnFast: the x87 logarithm of any input, with its warning.
    static VK_MATH_INLINE float X87Element(float x, VkStatus& code) noexcept {
        return vkMathX87Log<T>(vkMathLn2Extended, x, code);
    }

    // Index 0, both operations, in double: near 1 a polynomial in x - 1; elsewhere x = 2^k m,
    // ln x = k ln 2 - ln R[j] + ln(1 + u) with u = m R[j] - 1.

    static VK_MATH_INLINE double Polynomial(double t) noexcept {
        return (((((vkMathDouble<T>(0xBFC000B405A2836D) * t + vkMathDouble<T>(0x3FC249C02481059D)) * t +
                   vkMathDouble<T>(0xBFC555555228B38F)) *
                      t +
                  vkMathDouble<T>(0x3FC9999997B36C81)) *
                     t +
                 vkMathDouble<T>(0xBFD0000000000262)) *
                    t +
                vkMathDouble<T>(0x3FD5555555555613)) *
                   t -
               0.5;
    }

    static VK_MATH_INLINE float Plain(float x, VkStatus& code) noexcept {
        const uint32_t bits = vkMathBits<T>(x);
        const double d = x;
        if ((bits >> 23 & 0xFF) == 0xFF) {
            if (bits != 0xFF800000)
                return static_cast<float>(d * d);
            code = vkWarnDomain;
            return vkMathFloat<T>(0xFFC00000);
        }
        if (d == 0.0) {
            code = vkWarnSingularity;
            return -__builtin_huge_valf();
        }
        if (d < 0.0) {
            code = vkWarnDomain;
            return vkMathFloat<T>(0xFFC00000);
        }
        const double dm1 = d - 1.0;
        if (dm1 <= 0.009765625 && dm1 >= -0.009765625)
            return static_cast<float>(dm1 + (dm1 * dm1) * Polynomial(dm1));
        const uint64_t pattern = vkMathBits64<T>(d);
        const double k = static_cast<double>(static_cast<int32_t>(pattern >> 52) - 1023);
        const double m = vkMathDouble<T>((pattern & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
        const VkLnRow64& row = vkLnTable64[vkMathBits64<T>(m + 70368744177665.0) & 127];
        const double mHi = (m + 2097152.0) - 2097152.0;
        const double mLo = m - mHi;
        const double uHi = mHi * row.r - 1.0;
        const double uLo = mLo * row.r;
        const double u = uHi + uLo;
        const double high = (k * vkMathDouble<T>(0x3FE62E42FEFA3800) + row.hi) + uHi;
        const double low = (u * u) * Polynomial(u) + (k * vkMathDouble<T>(0x3D2EF35793C76730) + row.lo);
        return static_cast<float>(high + (low + uLo));
    }
};

template <class T> VkStatus vkLnVariant(const float* src, float* dst, int32_t len) noexcept {
    return vkMathTableVariant<T, VkLnSteps<T>, VkMathResume::AtMultiple>(src, dst, len);
}

template <class T> VkStatus vkLnFastVariant(const float* src, float* dst, int32_t len) noexcept {
    return vkMathX87TwinVariant<T, VkLnSteps<T>>(src, dst, len);
}

/// The natural logarithm's two operations for one processor index.
struct VkLnRow {
    VkStatus (*ln)(const float* src, float* dst, int32_t len) noexcept;
    VkStatus (*lnFast)(const float* src, float* dst, int32_t len) noexcept;
};

template <class T> struct VkLnVariants { static const VkLnRow row; };

template <class T> const VkLnRow VkLnVariants<T>::row{&vkLnVariant<T>, &vkLnFastVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkLnVariants);

extern const VkTable<VkLnRow> vkLnTable;
