#pragma once

// e^x for every float of an array. vkExp: within one unit in the last place, from the 128-entry table
// 2^(j/128) at indices 1 to 5. vkExpFast, its twin without an entry point: a cubic without a table at
// indices 1 to 5 (relative error up to about 1.8e-4). Index 0 runs one double-precision method with the
// 64-entry table 2^(j/64) for both.
//
// Warnings: 12 for 88.72283935546875 <= x < +infinity (result +infinity); 17 for finite
// x <= -87.3365478515625 (a subnormal or +0). +infinity gives +infinity, -infinity +0, a NaN a NaN (quiet
// from vkExp, unchanged from vkExpFast's vector indices), all without a warning.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/vmath/vkMathFrame.h"
#include "vectorkit/vmath/vkMathTables.h"

#include <cstdint>

template <class T> struct VkExpSteps {
    using F1 = VkMathF1<T>;

    static constexpr uint32_t kOverflow = 0x42B17218;      ///< 88.72283935546875: +infinity from here
    static constexpr uint32_t kSubnormal = 0xC2AEAC50;     ///< -87.3365478515625: subnormal or 0 from here
    static constexpr uint32_t kTableBound = 0x42AEAC50;    ///< the table method's magnitudes lie below
    static constexpr uint32_t kTableZero = 0xC2CE8ED1;     ///< -103.27893829345703: the table method's +0
    static constexpr uint32_t kCubicBound = 0x42AE8000;    ///< 87.25: the cubic's magnitudes lie below
    static constexpr uint32_t kCubicInfinity = 0x43200000; ///< 160.0
    static constexpr float kCubicZero = -160.0f;

    /// Lanes whose magnitude is `bound` or more, or not a number.
    template <class F> static VK_MATH_INLINE typename F::Int Outside(F x, uint32_t bound) noexcept {
        using I = typename F::Int;
        return vkGreaterSigned(vkBits(x) & I::Splat(0x7FFFFFFF), I::Splat(bound - 1));
    }

    /// Lanes that the table method's blocks leave to the element path.
    template <class F> static VK_MATH_INLINE typename F::Int Special(F x) noexcept {
        return Outside(x, kTableBound);
    }

    // vkExp at indices 1 to 5: x = (128 m + j) ln 2/128 + r, e^x = 2^m T[j] (1 + t[j]) e^r.

    /// p and scale = 2^m with e^x = p × scale, for |x| below 88.7.
    template <class F> static VK_MATH_INLINE F TableParts(F x, F& scale) noexcept {
        using I = typename F::Int;
        const F shifter = F::Splat(vkMathFloat<T>(0x4B300000)); // 1.375 × 2^23: n in the low bits
        const F s = x * F::Splat(vkMathFloat<T>(0x4338AA3B)) + shifter;
        const I pattern = vkBits(s);
        const I j = pattern & I::Splat(127);
        scale = vkFloats(vkShiftLeft<23>(vkShiftRight<7>(pattern) + I::Splat(127)));
        const F n = s - shifter;
        const F r = (x - n * F::Splat(vkMathFloat<T>(0x3BB18000))) - n * F::Splat(vkMathFloat<T>(0xB5DE8083));
        F head;
        F tail;
        vkGatherPairs(vkExp2Table32, j, head, tail);
        return (F::Splat(0.5f) * (r * r) + (tail + r)) * head + head;
    }
    template <class F> static VK_MATH_INLINE F Table(F x) noexcept {
        F scale;
        const F p = TableParts(x, scale);
        return p * scale;
    }

    /// -103.28 < x <= -87.34: 2^(x / ln 2) in double, rounded once to the subnormal float.
    static float TableSubnormal(float x) noexcept {
        constexpr double shifter = 6755399441055744.0; // 1.5 × 2^52
        const double y = static_cast<double>(x) * vkMathDouble<T>(0x3FF71547652B82FE);
        const double s = y + shifter;
        const double scale = vkMathDouble<T>((vkMathBits64<T>(s) + 1023) << 52);
        const double r = (shifter - s) + y;
        const double r2 = r * r;
        const double odd =
            ((vkMathDouble<T>(0x3F55F456A8A729EC) * r2 + vkMathDouble<T>(0x3FAC6AED4B951D00)) * r2 +
             vkMathDouble<T>(0x3FE62E430C7E922C)) *
                r +
            vkMathDouble<T>(0x3FF00000002614FF);
        const double even =
            ((vkMathDouble<T>(0x3F241D33371366F6) * r2 + vkMathDouble<T>(0x3F83B2DBBC0F45AE)) * r2 +
             vkMathDouble<T>(0x3FCEBFBDADCB0CA8)) *
            r2;
        return static_cast<float>((even + odd) * scale);
    }

    /// The element path of vkExp's vector indices: every input.
    static VK_MATH_INLINE float TableElement(float x, VkStatus& code) noexcept {
        const uint32_t bits = vkMathBits<T>(x);
        const uint32_t magnitude = bits & 0x7FFFFFFF;
        if (magnitude > 0x7F800000)
            return x + x;
        if (magnitude == 0x7F800000)
            return bits == 0x7F800000 ? x : 0.0f;
        if (magnitude < kTableBound)
            return Table(F1{x}).v;
        if (bits < 0x80000000) {
            if (bits >= kOverflow) {
                code = vkWarnOverflow;
                return vkMathOpaque<T>(0x1p127f) * vkMathOpaque<T>(0x1p127f);
            }
            F1 scale;
            const F1 p = TableParts(F1{x}, scale);
            if (vkMathBits<T>(scale.v) > 0x7F000000) // 2^128 does not exist as a float
                return p.v * 0x1p127f * 2.0f;
            return (p * scale).v;
        }
        code = vkWarnUnderflow;
        if (bits >= kTableZero)
            return vkMathOpaque<T>(0x1p-126f) * vkMathOpaque<T>(0x1p-126f);
        return TableSubnormal(x);
    }

    // vkExpFast at indices 1 to 5: x = n ln 2 + r, e^x = 2^n p(r).

    template <class F> static VK_MATH_INLINE F Cubic(F x) noexcept {
        using I = typename F::Int;
        const F negativeShifter = F::Splat(vkMathFloat<T>(0xCB400000)); // -1.5 × 2^23
        const F s = x * F::Splat(vkMathFloat<T>(0x3FB8AA3B)) - negativeShifter;
        const F scale = vkFloats(vkShiftLeft<23>(vkBits(s) + I::Splat(127)));
        const F n = s + negativeShifter;
        const F r = x - n * F::Splat(vkMathFloat<T>(0x3F317218));
        const F p = ((F::Splat(vkMathFloat<T>(0x3E2AAA8D)) * r + F::Splat(vkMathFloat<T>(0x3F00F657))) * r +
                     F::Splat(vkMathFloat<T>(0x3F80017A))) *
                        r +
                    F::Splat(1.0f);
        return p * scale;
    }

    /// The wide path of vkExpFast: the cubic below 87.25, else e^x in double rounded once, then the
    /// clamps; every input.
    static VK_MATH_INLINE float Wide(float x, VkStatus& code) noexcept {
        const uint32_t bits = vkMathBits<T>(x);
        float value;
        if ((bits & 0x7FFFFFFF) < kCubicBound) {
            value = Cubic(F1{x}).v;
        } else {
            const double negativeShifter = vkMathDouble<T>(0xC338000000000000);
            const double d = x;
            const double s = d * vkMathDouble<T>(0x3FF71547652B82FE) - negativeShifter;
            const double scale = vkMathDouble<T>((vkMathBits64<T>(s) + 1023) << 52);
            const double n = s + negativeShifter;
            const double r = d - n * vkMathDouble<T>(0x3FE62E42FEFA39EF);
            const double p =
                ((((((vkMathDouble<T>(0x3F56AB8CDD691A9D) * r + vkMathDouble<T>(0x3F8126DBD49CFE0B)) * r +
                     vkMathDouble<T>(0x3FA55589D9BC30D4)) *
                        r +
                    vkMathDouble<T>(0x3FC5554092D1E188)) *
                       r +
                   vkMathDouble<T>(0x3FDFFFFFAA729C2F)) *
                      r +
                  vkMathDouble<T>(0x3FF0000009CEF2EE)) *
                     r +
                 vkMathDouble<T>(0x3FF00000002662E5));
            value = static_cast<float>(p * scale);
        }
        if (static_cast<int32_t>(bits) >= static_cast<int32_t>(kCubicInfinity))
            value = __builtin_huge_valf();
        if (x < kCubicZero)
            value = 0.0f;
        if (x != x)
            value = x;
        if (bits >= kOverflow && bits < 0x7F800000)
            code = vkWarnOverflow;
        else if (bits >= kSubnormal && bits < 0xFF800000)
            code = vkWarnUnderflow;
        return value;
    }

    // Index 0, both operations: x = (64 m + j) ln 2/64 + r in double, e^x = 2^m T[j] (1 + t[j]) e^r.

    static VK_MATH_INLINE float Plain(float x, VkStatus& code) noexcept {
        const uint32_t bits = vkMathBits<T>(x);
        const uint32_t exponent = bits >> 23 & 0xFF;
        const double d = x;
        if (exponent == 0xFF)
            return bits == 0xFF800000 ? 0.0f : static_cast<float>(d * d);
        if (exponent <= 74) // |x| < 2^-52
            return static_cast<float>(1.0 + d);
        if (d > vkMathDouble<T>(0x40562E42E0000000)) {
            code = vkWarnOverflow;
            const double huge = vkMathOpaque<T>(vkMathDouble<T>(0x7FEFFFFFFFFFFFFF));
            return static_cast<float>(huge * huge);
        }
        if (d < vkMathDouble<T>(0xC059FE3680000000)) {
            code = vkWarnUnderflow;
            const double tiny = vkMathOpaque<T>(vkMathDouble<T>(0x0010000000000001));
            return static_cast<float>(tiny * tiny);
        }
        constexpr double shifter = 6755399441055744.0;
        const double u = d * vkMathDouble<T>(0x40571547652B82FE) + shifter;
        const auto n = static_cast<int32_t>(static_cast<uint32_t>(vkMathBits64<T>(u)));
        const double nf = u - shifter;
        const VkExp2Pair64& entry = vkExp2Table64[n & 63];
        const int32_t m = n >> 6;
        const double r =
            (d - nf * vkMathDouble<T>(0x3F862E42FEFA0000)) - nf * vkMathDouble<T>(0x3D1CF79ABC9E3B3A);
        const double p =
            (((vkMathDouble<T>(0x3F56C16A1C2A3FFD) * r + vkMathDouble<T>(0x3F8111123AAF20D3)) * r +
              vkMathDouble<T>(0x3FA5555555558FCC)) *
                 r +
             vkMathDouble<T>(0x3FC55555555548F8)) *
                r +
            0.5;
        const double q = ((r + p * (r * r)) + entry.tail) * entry.head;
        if (d >= vkMathDouble<T>(0xC055D589E0000000))
            return static_cast<float>((entry.head + q) * PowerOfTwo(m));
        // Subnormal results: the sum is formed 2^60 higher, split so that its last rounding is the float's.
        code = vkWarnUnderflow;
        const double e60 = PowerOfTwo(m + 60);
        const double a = entry.head * e60 + q * e60;
        const double error = q * e60 + (entry.head * e60 - a);
        const double a_hi = (a + a * 6442450944.0) - a * 6442450944.0;
        const double low = error + (a - a_hi);
        return static_cast<float>(a_hi * 0x1p-60 + low * 0x1p-60);
    }
    static VK_MATH_INLINE double PowerOfTwo(int32_t m) noexcept {
        return vkMathDouble<T>(static_cast<uint64_t>(m + 1023) << 52);
    }
};

template <class T> VkStatus vkExpVariant(const float* src, float* dst, int32_t len) noexcept {
    return vkMathTableVariant<T, VkExpSteps<T>>(src, dst, len);
}

template <class T> VkStatus vkExpFastVariant(const float* src, float* dst, int32_t len) noexcept {
    if constexpr (T::kIndex == vkIndexX87) {
        return vkExpVariant<T>(src, dst, len);
    } else {
        if (const VkStatus status = vkMathCheck(len, src, dst); status != vkOk)
            return status;
        using Steps = VkExpSteps<T>;
        const VkMathGuard<T> guard;
        VkMathCall<T> call{src, src, dst, dst};
        // A block with a large input goes whole through the wide path, is stored, and then reports.
        const auto block = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            if (vkMathBlock8<T>(
                    src, dst, i,
                    [](auto x) VK_MATH_INLINE_LAMBDA { return Steps::Outside(x, Steps::kCubicBound); },
                    [](auto x) VK_MATH_INLINE_LAMBDA { return Steps::Cubic(x); }))
                return true;
            float x[8];
            for (int k = 0; k < 8; ++k)
                x[k] = src[i + k];
            VkStatus codes[8] = {};
            for (int k = 0; k < 8; ++k)
                dst[i + k] = Steps::Wide(x[k], codes[k]);
            for (int k = 0; k < 8; ++k) {
                if (codes[k] != vkOk)
                    call.Report(codes[k], i + k);
            }
            return true;
        };
        const auto tail = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            const float x = src[i];
            VkStatus code = vkOk;
            const bool small = (vkMathBits<T>(x) & 0x7FFFFFFF) < Steps::kCubicBound;
            const float y = small ? Steps::Cubic(VkMathF1<T>{x}).v : Steps::Wide(x, code);
            call.Put(i, y, code);
        };
        vkMathWalk<8>(len, block, tail, tail);
        return call.status;
    }
}

/// The exponential's two operations for one processor index.
struct VkExpRow {
    VkStatus (*exp)(const float* src, float* dst, int32_t len) noexcept;
    VkStatus (*expFast)(const float* src, float* dst, int32_t len) noexcept;
};

template <class T> struct VkExpVariants { static const VkExpRow row; };

template <class T> const VkExpRow VkExpVariants<T>::row{&vkExpVariant<T>, &vkExpFastVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkExpVariants);

extern const VkTable<VkExpRow> vkExpTable;
