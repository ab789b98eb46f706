#pragma once

// log10 x for every float of an array; neither operation has an entry point. vkLog10: within one unit in
// the last place, from the 129-row table at indices 1 to 5. vkLog10Fast, its twin: a quintic without a
// table at indices 1 to 5 (absolute error below 1.5e-5), except that a block of 8 holding any input other
// than a positive normal number is done whole by the x87 logarithm. Index 0 runs one double-precision
// method with its own 65-row table for both.
//
// Special results: ±0 gives -infinity (18); negative numbers and -infinity the default NaN 0xFFC00000
// (19); +infinity +infinity; a NaN stays a NaN (its bits unchanged from vkLog10's vector indices, made
// quiet elsewhere); positive denormals get their logarithm.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/vmath/vkMathFrame.h"
#include "vectorkit/vmath/vkMathTables.h"

#include <cstdint>

template <class T> struct VkLog10Steps {
    using F1 = VkMathF1<T>;
    using I1 = VkMathI1<T>;

    static constexpr uint32_t kDefaultNan = 0xFFC00000;

    /// Lanes that are not positive normal finite numbers.
    template <class F> static VK_MATH_INLINE typename F::Int Special(F x) noexcept {
        using I = typename F::Int;
        return vkGreaterSigned(vkBits(x) - I::Splat(0x80800000), I::Splat(0xFEFFFFFF));
    }

    // vkLog10 at indices 1 to 5, built on c = 111/256: x = 2^e m, log10 x = e log10 2 + T[i] +
    // log10(1 + u/c) with u = m r[i] - c small. The high terms are short, so their products are exact.

    /// The logarithm of the positive normal float of pattern `pattern`, less `z` (which corrects the
    /// scaled denormals).
    template <class F> static VK_MATH_INLINE F TableParts(typename F::Int pattern, F z) noexcept {
        using I = typename F::Int;
        const F c = F::Splat(vkMathFloat<T>(0x3EDE0000));
        // The row i = (top 8 fraction bits + 1) / 2, as a byte offset 16 i.
        const I row = (vkShiftRight<1>((vkShiftRight<11>(pattern) & I::Splat(0xFF0)) + I::Splat(0x10))) &
                      I::Splat(0xFF0);
        const F m = vkFloats((pattern & I::Splat(0x007FFFFF)) | I::Splat(0x3F800000));
        const F mHi = vkFloats(vkBits(m) & I::Splat(0xFFFF8000));
        const F mLo = m - mHi;
        const I e = vkShiftRightSigned<23>(pattern - I::Splat(0x3F3F8000));
        const F shifter = F::Splat(vkMathFloat<T>(0x4B400000));
        const F ef = vkFloats(e + vkBits(shifter)) - shifter;
        F r;
        F tHi;
        F tLo;
        vkGatherRows(vkLog10Table32, row, r, tHi, tLo);
        const F b = mHi * r - c;
        const F w = mLo * r;
        const F u = w + b;
        const F high = b + (ef * F::Splat(vkMathFloat<T>(0x3EA00000)) + tHi);
        const F low = ef * F::Splat(vkMathFloat<T>(0xBC3BECAF)) + tLo;
        const F s = ((F::Splat(vkMathFloat<T>(0xC04498E8)) * u + F::Splat(vkMathFloat<T>(0x3FE3509F))) * u +
                     F::Splat(vkMathFloat<T>(0xBF93D797))) *
                        u +
                    F::Splat(vkMathFloat<T>(0x3AD3D366));
        const F sum = u * s + low;
        // Where the low terms vanish (e = 0 in rows 0, 127 and 128), w joins the high sum at once.
        const F joined = (sum - z) + (high + w);
        const F apart = ((sum + w) - z) + high;
        return vkSelect(vkEqual(low, F::Splat(0.0f)), joined, apart);
    }
    template <class F> static VK_MATH_INLINE F Table(F x) noexcept {
        return TableParts<F>(vkBits(x), F::Splat(0.0f));
    }

    /// The element path of vkLog10's vector indices: every input.
    static VK_MATH_INLINE float TableElement(float x, VkStatus& code) noexcept {
        const uint32_t bits = vkMathBits<T>(x);
        const uint32_t magnitude = bits & 0x7FFFFFFF;
        if (bits - 0x00800000u < 0x7F000000u)
            return Table(F1{x}).v;
        if (magnitude == 0) {
            code = vkWarnSingularity;
            return -__builtin_huge_valf();
        }
        if (magnitude > 0x7F800000) {
            // The NaN's bits stay; the product raises invalid for a signalling one.
            [[maybe_unused]] volatile float raised = x * vkMathOpaque<T>(1.0f);
            return x;
        }
        if (bits == 0x7F800000)
            return x;
        if (bits >= 0x80000000) {
            code = vkWarnDomain;
            return vkMathFloat<T>(kDefaultNan);
        }
        // A positive denormal: its value times 2^23 through the method, 23 log10 2 taken off.
        const int top = 31 - __builtin_clz(bits);
        const uint32_t normal = ((bits << (23 - top)) & 0x007FFFFF) | static_cast<uint32_t>(top + 1) << 23;
        return TableParts<F1>(I1{normal}, F1{vkMathFloat<T>(0x40DD8EDE)}).v;
    }

    // vkLog10Fast at indices 1 to 5: x = 2^e m with m in [0.7071, 1.4142), log10 x = e log10 2 + p(m - 1).

    template <class F> static VK_MATH_INLINE F Quintic(F x) noexcept {
        return vkMathQuinticLog<T, 0x3D9E345A, 0xBDF273ED, 0x3E15AA79, 0xBE5E13BA, 0x3EDE59AF, 0x3E9A209B>(x);
    }

    /// The x87 element path of vkLog10Fast: log10 2 (as a float, widened) × log2 x in the x87 unit at the
    /// caller's precision, for any input, with its warning.
    static VK_MATH_INLINE float X87Element(float x, VkStatus& code) noexcept {
        return vkMathX87Log<T>(static_cast<long double>(vkMathFloat<T>(0x3E9A209B)), x, code);
    }

    // Index 0, both operations, in double: near 1 a polynomial; elsewhere x = 2^e m,
    // log10 x = e log10 2 + T[i] + log10(1 + u/c) with u = m r[i] - c.

    static VK_MATH_INLINE double Polynomial(double u) noexcept {
        return vkMathDouble<T>(0x3F5A7A6CBF2E4107) +
               u * (vkMathDouble<T>(0xBFF27AF2DC77B115) +
                    u * (vkMathDouble<T>(0x3FFC6A02DC963A31) +
                         u * (vkMathDouble<T>(0xC008930964D42479) +
                              u * (vkMathDouble<T>(0x4016AB9F7B1EFE5C) +
                                   u * (vkMathDouble<T>(0xC025C90E698CFB68) +
                                        u * (vkMathDouble<T>(0x40358992E1B1AA78) +
                                             u * vkMathDouble<T>(0xC045B3214E75EEA2)))))));
    }

    static VK_MATH_INLINE float Plain(float x, VkStatus& code) noexcept {
        constexpr double c = 0.43359375;
        const uint32_t bits = vkMathBits<T>(x);
        const double d = x;
        if ((bits >> 23 & 0xFF) == 0xFF) {
            if (bits != 0xFF800000)
                return static_cast<float>(d * d);
            code = vkWarnDomain;
            return vkMathFloat<T>(kDefaultNan);
        }
        if (d == 0.0) {
            code = vkWarnSingularity;
            return -__builtin_huge_valf();
        }
        if (d < 0.0) {
            code = vkWarnDomain;
            return vkMathFloat<T>(kDefaultNan);
        }
        const double dm1 = d - 1.0;
        if (dm1 <= 0.005859375 && dm1 >= -0.005859375) {
            const double u = c * dm1;
            return static_cast<float>(u + Polynomial(u) * u);
        }
        const uint64_t pattern = vkMathBits64<T>(d);
        const double e = static_cast<double>(static_cast<int32_t>(pattern >> 52) - 1023);
        const double m = vkMathDouble<T>((pattern & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
        const VkLog10Row64& row = vkLog10Table64[vkMathBits64<T>(m + 70368744177665.0) & 127];
        const double high = e * vkMathDouble<T>(0x3FD34413509F8000) + row.hi;
        const double low = e * vkMathDouble<T>(0xBD380433B83B532A) + row.lo;
        const double mHi = (m + 8388608.0) - 8388608.0;
        const double mLo = m - mHi;
        const double b = mHi * row.r - c;
        const double w = mLo * row.r;
        const double s = Polynomial(b + w);
        return static_cast<float>((high + b) + (b * s + (w + (low + s * w))));
    }
};

template <class T> VkStatus vkLog10Variant(const float* src, float* dst, int32_t len) noexcept {
    return vkMathTableVariant<T, VkLog10Steps<T>>(src, dst, len);
}

template <class T> VkStatus vkLog10FastVariant(const float* src, float* dst, int32_t len) noexcept {
    return vkMathX87TwinVariant<T, VkLog10Steps<T>>(src, dst, len);
}

/// The base-10 logarithm's two operations for one processor index.
struct VkLog10Row {
    VkStatus (*log10)(const float* src, float* dst, int32_t len) noexcept;
    VkStatus (*log10Fast)(const float* src, float* dst, int32_t len) noexcept;
};

template <class T> struct VkLog10Variants { static const VkLog10Row row; };

template <class T> const VkLog10Row VkLog10Variants<T>::row{&vkLog10Variant<T>, &vkLog10FastVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkLog10Variants);

extern const VkTable<VkLog10Row> vkLog10Table;
