#pragma once

// x^y for every float x of an array and one float exponent y. vkPowConstant: at indices 1 to 5, blocks of
// 8 with the logarithm in double arithmetic and a single-precision exponential, every other element
// through an element path that computes in double and rounds once. Both take the logarithm from a cubic in
// |u| <= 2^-9, good to about 2^-38 absolute: one unit in the last place as long as |y ln x| or |y| is
// moderate, up to 3 units for bases near 1 with |y| of 10^4 and more (vkMath.h gives the figures); index 0
// runs the double-double kernel (vkPowDoubleDouble.h) on every element, in effect correctly rounded. The
// exponent 2.0 is x x at every index. vkPowConstantFast, its twin without an entry point, also takes the
// exponents 3.0 and 4.0 as float products at indices 1 to 5: (x x) x and (x x)(x x), one and two units
// off at most.
//
// Special results, the first that matches: y = ±0 gives 1 (x a NaN included), x = +1 gives 1 (y a NaN
// included), a NaN x or y gives that NaN (its pattern unchanged at indices 1 to 5, quiet at index 0), x = -1
// with y = ±infinity gives 1, ±0 and ±infinity bases and infinite exponents their limits, and a finite
// negative x with an integer y (-1)^y |x|^y. Warning 19 for a zero base with a negative exponent (±infinity)
// and for a finite negative base with a finite non-integer exponent (the NaN 0xFFC00000); overflow and
// underflow give infinities, subnormals and zeros without a warning.
//
// The arithmetic of the vector indices and the special values serve vkPow (vkPow.h) as well.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/vmath/vkMathFrame.h"
#include "vectorkit/vmath/vkMathTables.h"
#include "vectorkit/vmath/vkPowDoubleDouble.h"

#include <cstdint>

/// What the special values need to know of an exponent.
struct VkPowExponentClass {
    bool integer = false;
    bool odd = false;
};

template <class T> struct VkPowSteps {
    static constexpr uint32_t kOne = 0x3F800000;
    static constexpr uint32_t kInfinity = 0x7F800000;
    static constexpr uint32_t kDefaultNan = 0xFFC00000;

    /// The class of an exponent from its pattern: below 1 in magnitude, infinite or NaN, no integer; from
    /// 2^24 on an even integer; otherwise an integer when the fraction bits below the units bit are 0.
    static VK_MATH_INLINE VkPowExponentClass ClassOf(uint32_t y) noexcept {
        const uint32_t magnitude = y & 0x7FFFFFFF;
        if (magnitude < kOne || magnitude >= kInfinity)
            return {};
        if (magnitude >= 0x4B800000)
            return {true, false};
        const uint32_t fractionBits = 23 - ((magnitude >> 23) - 127);
        if ((magnitude & ((1u << fractionBits) - 1)) != 0)
            return {};
        return {true, ((magnitude >> fractionBits) & 1) != 0};
    }

    /// The special-value table for the patterns x and y. True when it decides the result (its pattern in
    /// `result`, 19 in `code` for the domain cases); false when the general path takes the element, with
    /// the sign factor N of the result in `negative`.
    static VK_MATH_INLINE bool Special(uint32_t x, uint32_t y, VkPowExponentClass yClass, uint32_t& result,
                                       VkStatus& code, bool& negative) noexcept {
        const uint32_t ax = x & 0x7FFFFFFF;
        const uint32_t ay = y & 0x7FFFFFFF;
        const bool xNegative = x >> 31 != 0;
        const bool yNegative = y >> 31 != 0;
        const bool oddNegative = xNegative && yClass.odd;
        negative = oddNegative;
        if (ay == 0 || x == kOne) {
            result = kOne;
        } else if (ax > kInfinity) {
            result = x;
        } else if (ay > kInfinity) {
            result = y;
        } else if (ay == kInfinity) {
            if (ax == 0) {
                result = yNegative ? kInfinity : 0;
                code = yNegative ? vkWarnDomain : vkOk;
            } else if (ax == kOne) {
                result = kOne; // x = -1
            } else {
                result = (ax > kOne) != yNegative ? kInfinity : 0;
            }
        } else if (ax == 0) {
            const uint32_t sign = oddNegative ? 0x80000000 : 0;
            result = (yNegative ? kInfinity : 0) | sign;
            code = yNegative ? vkWarnDomain : vkOk;
        } else if (ax == kInfinity) {
            const uint32_t sign = oddNegative ? 0x80000000 : 0;
            result = (yNegative ? 0 : kInfinity) | sign;
        } else if (xNegative && !yClass.integer) {
            result = kDefaultNan;
            code = vkWarnDomain;
        } else {
            return false;
        }
        return true;
    }

    // The vector indices' block arithmetic: x = 2^E m, m near m_j = 1 + j/256, ln x = E ln 2 + ln m_j +
    // ln(1 + u) with u = (m - m_j)/m_j, t = y ln x, e^t = 2^(k/128) e^r with 2^(j'/128) = A (1 + B).

    /// The results of a group of lanes with their exponents as doubles, and in `rejected` the lanes that
    /// the block code cannot take: x no positive normal float, or |t| not below 87.3338 (which includes an
    /// infinite or NaN t).
    template <class F>
    static VK_MATH_INLINE F Block(F x, const VkMathDoubles<F>& y, typename F::Int& rejected) noexcept {
        using I = typename F::Int;
        using W = VkMathDoubles<F>;
        using D = typename W::D;
        const I bits = vkBits(x);
        rejected = vkGreaterSigned(bits - I::Splat(0x80800000), I::Splat(0xFEFFFFFF));
        // j from the top 9 fraction bits, halves up; m - m_j is exact in float.
        const I j = vkShiftRight<1>((vkShiftRight<14>(bits) & I::Splat(0x1FF)) + I::Splat(1));
        const F m = vkFloats((bits & I::Splat(0x007FFFFF)) | I::Splat(kOne));
        const W difference = W::Of(m - (vkIntToFloat(j) * F::Splat(0.00390625f) + F::Splat(1.0f)));
        const W exponent = W::OfInt(vkShiftRight<23>(bits) - I::Splat(127));
        W lnMj;
        W reciprocal;
        W::GatherPairs(vkPowLnTable, j, lnMj, reciprocal);
        W within;
        W shifted;
        W rest;
#pragma GCC unroll 2
        for (int h = 0; h < W::kHalves; ++h) {
            const D u = difference.half[h] * reciprocal.half[h];
            const D ln = (((D::Splat(0.33333333333238757) * u + D::Splat(-0.4999999999992423)) * u) * u + u) +
                         (exponent.half[h] * D::Splat(0.6931471805599453) + lnMj.half[h]);
            const D t = y.half[h] * ln;
            within.half[h] = vkLess(vkAbs(t), D::Splat(vkMathDouble<T>(0x4055D55D00000000)));
            constexpr double shifter = 6755399441055744.0; // 1.5 2^52: k in the low word
            shifted.half[h] = t * D::Splat(184.6649652337873) + D::Splat(shifter);
            const D k = shifted.half[h] - D::Splat(shifter);
            rest.half[h] = t - k * D::Splat(0.0054152123481245725);
        }
        rejected = rejected | (within.LowWords() ^ I::Splat(0xFFFFFFFF));
        const I k = shifted.LowWords();
        const F r = rest.Narrow();
        const F scale = vkFloats((vkShiftLeft<16>(k) + I::Splat(kOne)) & I::Splat(kInfinity)); // 2^(k >> 7)
        F a;
        F b;
        vkGatherPairs(vkExp2Table32, k & I::Splat(127), a, b);
        return (a + a * ((b + r) + F::Splat(0.5f) * (r * r))) * scale;
    }

    // The element path of the vector indices: ln a and e^t in double, one rounding at the end.

    /// sign times a^y for a positive float a and a finite nonzero exponent y.
    static VK_MATH_INLINE double Power(float a, double y, double sign) noexcept {
        double ad = a;
        double scaledBy = 0.0;
        if (ad < 0x1p-126) { // subnormal: e^23 higher, 23 less in the logarithm
            ad *= 9744803446.248903;
            scaledBy = 23.0;
        }
        const uint64_t bits = vkMathBits64<T>(ad);
        const double exponent = static_cast<double>(static_cast<int32_t>(bits >> 52) - 1023);
        const double m = vkMathDouble<T>((bits & 0x000FFFFFFFFFFFFF) | 0x3FF0000000000000);
        const auto j = static_cast<uint32_t>(((bits >> 43 & 0x1FF) + 1) >> 1);
        const double u = (m - (1.0 + static_cast<double>(j) * 0.00390625)) * vkPowLnTable[j].reciprocal;
        const double ln = ((u + ((0.33333333333238757 * u + -0.4999999999992423) * u) * u) +
                           (exponent * 0.6931471805599453 + vkPowLnTable[j].ln)) -
                          scaledBy;
        const double t = y * ln;
        double g;
        if (!(__builtin_fabs(t) < 708.396484375)) {
            g = t < 0 ? 0.0 : vkMathDouble<T>(0x7F8000007F800000);
        } else {
            constexpr double shifter = 6755399441055744.0;
            const double shifted = t * 184.6649652337873 + shifter;
            const auto k = static_cast<int32_t>(static_cast<uint32_t>(vkMathBits64<T>(shifted)));
            const double r = t - (shifted - shifter) * 0.0054152123481245725;
            const double p = ((0.16666666666666666 * r + 0.5) * r) * r + r;
            const uint64_t fraction = vkMathBits64<T>(vkExp2Table128[k & 127]) & 0x000FFFFFFFFFFFFF;
            const double g0 = vkMathDouble<T>(fraction | static_cast<uint64_t>(1023 + (k >> 7)) << 52);
            g = g0 + p * g0;
        }
        return g * sign;
    }

    /// One element at a vector index: the special values, else the element path.
    static VK_MATH_INLINE void Element(VkMathCall<T>& call, int32_t i, float y, VkPowExponentClass yClass,
                                       double yd) noexcept {
        const float x = call.src1[i];
        uint32_t result;
        VkStatus code = vkOk;
        bool negative;
        if (Special(vkMathBits<T>(x), vkMathBits<T>(y), yClass, result, code, negative)) {
            __builtin_memcpy(call.dst1 + i, &result, sizeof result); // a NaN passes bit for bit
            if (code != vkOk)
                call.Report(code, i);
            return;
        }
        call.dst1[i] = static_cast<float>(Power(__builtin_fabsf(x), yd, negative ? -1.0 : 1.0));
    }

    /// y + x in the x87 unit, rounded to float: of two NaNs the one with the larger significand, quiet.
    static VK_MATH_INLINE float X87Sum(float y, float x) noexcept {
        long double sum = y;
        const long double addend = x;
        __asm__("fadd %%st(1), %%st" : "+t"(sum) : "u"(addend));
        return static_cast<float>(sum);
    }

    /// One element at index 0: the special values, a NaN made quiet as the x87 unit adds y + x, else the
    /// double-double kernel.
    static VK_MATH_INLINE void PlainElement(VkMathCall<T>& call, int32_t i, float y,
                                            VkPowExponentClass yClass, double yd) noexcept {
        const float x = call.src1[i];
        uint32_t result;
        VkStatus code = vkOk;
        bool negative;
        if (Special(vkMathBits<T>(x), vkMathBits<T>(y), yClass, result, code, negative)) {
            float value = vkMathFloat<T>(result);
            if ((result & 0x7FFFFFFF) > kInfinity && code == vkOk)
                value = X87Sum(y, x);
            call.dst1[i] = value;
            if (code != vkOk)
                call.Report(code, i);
            return;
        }
        call.dst1[i] =
            static_cast<float>(VkPowDoubleDouble<T>::Power(__builtin_fabsf(x), yd, negative ? -1.0 : 1.0));
    }
};

/// One block of 8 elements of a power: all inputs loaded (exponents too when `Exponents`), then `compute`
/// (x, y, rejected) of each group; when it rejects no lane, the results are stored and the result is true.
template <class T, bool Exponents, class Compute>
VK_MATH_INLINE bool vkPowBlock8(const float* src1, const float* src2, float* dst, int32_t i,
                                Compute compute) noexcept {
    if constexpr (vkMathWide<T>) {
        using F = VkMathF8<T>;
        const F x = F::Load(src1 + i);
        const F y = Exponents ? F::Load(src2 + i) : x;
        typename F::Int rejected;
        const F r = compute(x, y, rejected);
        if (vkAny(rejected))
            return false;
        r.Store(dst + i);
    } else {
        using F = VkMathF4<T>;
        const F x0 = F::Load(src1 + i);
        const F x1 = F::Load(src1 + i + 4);
        const F y0 = Exponents ? F::Load(src2 + i) : x0;
        const F y1 = Exponents ? F::Load(src2 + i + 4) : x1;
        typename F::Int rejected0;
        typename F::Int rejected1;
        const F r0 = compute(x0, y0, rejected0);
        const F r1 = compute(x1, y1, rejected1);
        if (vkAny(rejected0 | rejected1))
            return false;
        r0.Store(dst + i);
        r1.Store(dst + i + 4);
    }
    return true;
}

/// The walk of a power's vector indices: blocks of 8 by `compute` (x, y, rejected), a rejected block
/// element by element through `element`, the tail one at a time by `compute` and through `element` where
/// it rejects the lane. Without `Exponents` there is no exponent array: `src2` is `src1`, and `compute`
/// takes the exponent of the call instead of its y.
template <class T, bool Exponents, class Compute, class Element>
VK_MATH_INLINE void vkPowWalk(const float* src1, const float* src2, float* dst, int32_t len, Compute compute,
                              Element element) noexcept {
    const auto block = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
        return vkPowBlock8<T, Exponents>(src1, src2, dst, i, compute);
    };
    const auto tail = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
        VkMathI1<T> rejected;
        const VkMathF1<T> r = compute(VkMathF1<T>{src1[i]}, VkMathF1<T>{src2[i]}, rejected);
        if (vkAny(rejected))
            return element(i);
        dst[i] = r.v;
    };
    vkMathWalk<8>(len, block, element, tail);
}

/// A power computed as float products at every element: x x, (x x) x or (x x)(x x).
template <class T, int Exponent>
VK_MATH_INLINE void vkPowProducts(const float* src, float* dst, int32_t len) noexcept {
    const auto product = [](auto x) VK_MATH_INLINE_LAMBDA {
        const auto square = x * x;
        if constexpr (Exponent == 2)
            return square;
        else if constexpr (Exponent == 3)
            return square * x;
        else
            return square * square;
    };
    const auto block = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
        return vkPowBlock8<T, false>(src, src, dst, i,
                                     [&](auto x, auto, auto& rejected) VK_MATH_INLINE_LAMBDA {
                                         rejected = decltype(x)::Int::Splat(0);
                                         return product(x);
                                     });
    };
    const auto one = [&](int32_t i) VK_MATH_INLINE_LAMBDA { dst[i] = product(VkMathF1<T>{src[i]}).v; };
    vkMathWalk<8>(len, block, one, one);
}

/// Both twins: `Fast` adds the float products for the exponents 3 and 4 at the vector indices.
template <class T, bool Fast>
VkStatus vkPowConstantWalk(const float* src, float exponent, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkMathCheck(len, src, dst); status != vkOk)
        return status;
    using Steps = VkPowSteps<T>;
    // Denormal bases are read as they are, like the x87 unit of the lower indices' element paths.
    const VkMathGuard<T> guard(VkMathUnits{.x87InSimd = true, .readDenormals = true});
    const uint32_t y = vkMathBits<T>(exponent);
    if (y == 0x40000000) {
        if constexpr (T::kIndex == vkIndexX87) {
            for (int32_t i = 0; i < len; ++i)
                dst[i] = static_cast<float>(static_cast<double>(src[i]) * src[i]);
        } else {
            vkPowProducts<T, 2>(src, dst, len);
        }
        return vkOk;
    }
    if constexpr (Fast && T::kIndex != vkIndexX87) {
        if (y == 0x40400000) {
            vkPowProducts<T, 3>(src, dst, len);
            return vkOk;
        }
        if (y == 0x40800000) {
            vkPowProducts<T, 4>(src, dst, len);
            return vkOk;
        }
    }
    VkMathCall<T> call{src, src, dst, dst};
    const VkPowExponentClass yClass = Steps::ClassOf(y);
    const double yd = exponent;
    if constexpr (T::kIndex == vkIndexX87) {
        for (int32_t i = 0; i < len; ++i)
            Steps::PlainElement(call, i, exponent, yClass, yd);
    } else {
        const auto element = [&](int32_t i)
                                 VK_MATH_INLINE_LAMBDA { Steps::Element(call, i, exponent, yClass, yd); };
        const auto compute = [&](auto x, auto, auto& rejected) VK_MATH_INLINE_LAMBDA {
            using W = VkMathDoubles<decltype(x)>;
            return Steps::Block(x, W::Splat(yd), rejected);
        };
        vkPowWalk<T, false>(src, src, dst, len, compute, element);
    }
    return call.status;
}

template <class T>
VkStatus vkPowConstantVariant(const float* src, float exponent, float* dst, int32_t len) noexcept {
    return vkPowConstantWalk<T, false>(src, exponent, dst, len);
}

template <class T>
VkStatus vkPowConstantFastVariant(const float* src, float exponent, float* dst, int32_t len) noexcept {
    return vkPowConstantWalk<T, true>(src, exponent, dst, len);
}

/// The power's two operations with a scalar exponent for one processor index.
struct VkPowConstantRow {
    VkStatus (*powConstant)(const float* src, float exponent, float* dst, int32_t len) noexcept;
    VkStatus (*powConstantFast)(const float* src, float exponent, float* dst, int32_t len) noexcept;
};

template <class T> struct VkPowConstantVariants { static const VkPowConstantRow row; };

template <class T>
const VkPowConstantRow VkPowConstantVariants<T>::row{&vkPowConstantVariant<T>, &vkPowConstantFastVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkPowConstantVariants);

extern const VkTable<VkPowConstantRow> vkPowConstantTable;
