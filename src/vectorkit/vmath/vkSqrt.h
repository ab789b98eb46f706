#pragma once

// √x for every float of an array. vkSqrt: correctly rounded at index 0 (seed and iterations in double)
// and at indices 4 and 5 (the processor's square root); within one unit in the last place at index 1 (a
// truncated estimate, the input split in two and a cubic series) and at indices 2 and 3 (the estimate,
// one coupled step and a residual correction). vkSqrtFast, its twin without an entry point: the input
// times the processor's reciprocal-square-root estimate at indices 1 to 5 (relative error about 3.7e-4),
// the method of index 0 there.
//
// Special results: ±0 keeps its sign, +infinity stays, a NaN is made quiet (sign and payload kept),
// positive denormals get their root; negative numbers and -infinity give the default NaN 0xFFC00000 with
// warning 19. Denormal inputs are read as they are even when the caller set denormals-are-zero.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/vmath/vkMathFrame.h"
#include "vectorkit/vmath/vkMathTables.h"

#include <cstdint>

template <class T> struct VkSqrtSteps {
    using F1 = VkMathF1<T>;

    static constexpr uint32_t kDefaultNan = 0xFFC00000;
    /// The methods of the vector indices: the processor's root, the SSE2 series, the SSE3 step.
    enum class Way { Rounded, Series, CoupledStep };
    static constexpr Way kWay = vkGroupsSqrt[T::kIndex] == 0   ? Way::Rounded
                                : vkGroupsSqrt[T::kIndex] == 1 ? Way::Series
                                                               : Way::CoupledStep;

    /// Lanes that are not positive normal numbers, and lanes that are neither that nor a zero.
    template <class F> static VK_MATH_INLINE typename F::Int NotPositiveNormal(F x) noexcept {
        using I = typename F::Int;
        return vkGreaterSigned(vkBits(x) - I::Splat(0x80800000), I::Splat(0xFEFFFFFF));
    }
    template <class F> static VK_MATH_INLINE typename F::Int NotZeroOrPositiveNormal(F x) noexcept {
        using I = typename F::Int;
        const I nonzero = vkSame(vkBits(x) & I::Splat(0x7FFFFFFF), I::Splat(0)) ^ I::Splat(~0u);
        return NotPositiveNormal(x) & nonzero;
    }
    template <class F> static VK_MATH_INLINE F Masked(F x, uint32_t mask) noexcept {
        using I = typename F::Int;
        return vkFloats(vkBits(x) & I::Splat(mask));
    }
    template <class F> static VK_MATH_INLINE F WithSignOf(F value, F x) noexcept {
        using I = typename F::Int;
        return vkFloats(vkBits(value) | (vkBits(x) & I::Splat(0x80000000)));
    }
    /// The estimate, 0 where x is ±0.
    template <class F> static VK_MATH_INLINE F Estimate(F x) noexcept {
        const F zero = F::Splat(0.0f);
        return vkSelect(vkEqual(x, zero), zero, vkRsqrtEstimate(x));
    }

    /// Index 1: r_h = the estimate to 8 fraction bits, x = x_h + x_l, and the series of (1 + e)^(-1/2)
    /// for e = x r_h² - 1. Zeros and positive normal numbers.
    template <class F> static VK_MATH_INLINE F Series(F x) noexcept {
        const F zero = F::Splat(0.0f);
        const F rHi = vkSelect(vkEqual(x, zero), zero, Masked(vkRsqrtEstimate(x), 0xFFFF8000));
        const F xHi = Masked(x, 0xFFFF8000);
        const F xLo = x - xHi;
        const F q = rHi * rHi;
        const F e = q * xLo + (xHi * q - F::Splat(1.0f));
        const F p = e * ((F::Splat(-0.3125f) * e + F::Splat(0.375f)) * e - F::Splat(0.5f));
        return WithSignOf(((p * rHi) * x + xLo * rHi) + xHi * rHi, x);
    }

    /// Indices 2 and 3: s = x r and h = r/2 refined together, then s corrected by its residual s² - x.
    template <class F> static VK_MATH_INLINE F CoupledStep(F x) noexcept {
        const F half = F::Splat(0.5f);
        const F r = Estimate(x);
        F s = x * r;
        F h = half * r;
        const F e = half - h * s;
        h = h + h * e;
        s = WithSignOf(s + e * s, x);
        const F sHi = Masked(s, 0xFFFF0000);
        const F sLo = s - sHi;
        const F d = ((sHi * sHi - x) + sHi * sLo) + sLo * s;
        return s - d * h;
    }

    template <class F> static VK_MATH_INLINE F Method(F x) noexcept {
        if constexpr (kWay == Way::Rounded)
            return vkSqrtRounded(x);
        else if constexpr (kWay == Way::Series)
            return Series(x);
        else
            return CoupledStep(x);
    }
    /// vkSqrtFast's vector indices.
    template <class F> static VK_MATH_INLINE F Fast(F x) noexcept { return x * Estimate(x); }

    /// The element path of the vector indices, over a method for zeros and positive normal numbers:
    /// denormals go through it 2^26 higher, unless the method is the processor's root, which takes them
    /// as they are.
    template <bool Rounded, class M>
    static VK_MATH_INLINE float Element(float x, VkStatus& code, M method) noexcept {
        const uint32_t bits = vkMathBits<T>(x);
        const uint32_t magnitude = bits & 0x7FFFFFFF;
        if (magnitude == 0 || bits == 0x7F800000)
            return x;
        if (magnitude > 0x7F800000)
            return x * vkMathOpaque<T>(1.0f); // quiet, sign and payload kept
        if (bits >= 0x80000000) {
            code = vkWarnDomain;
            return vkMathFloat<T>(kDefaultNan);
        }
        if (bits >= 0x00800000 || Rounded)
            return method(F1{x}).v * 1.0f;
        return method(F1{x * 0x1p26f}).v * 0x1p-13f;
    }

    // Index 0, both operations: y = m 2^p in [1, 4), a seed from the table, three coupled steps for g ≈ √y
    // and h ≈ 1/(2√y), and a final correction by the residual y - g² formed almost exactly.

    static VK_MATH_INLINE float Plain(float x, VkStatus& code) noexcept {
        const uint32_t bits = vkMathBits<T>(x);
        if ((bits >> 23 & 0xFF) == 0xFF) {
            if (bits >> 31 == 0 || (bits & 0x007FFFFF) != 0)
                return x + x;
            code = vkWarnDomain;
            return vkMathFloat<T>(kDefaultNan);
        }
        if (x == 0.0f)
            return x;
        if (bits >> 31 != 0) {
            code = vkWarnDomain;
            return vkMathFloat<T>(kDefaultNan);
        }
        double d = x;
        int32_t k = 0;
        if ((bits >> 23) == 0) {
            d *= 0x1p200;
            k = 100;
        }
        const uint64_t pattern = vkMathBits64<T>(d);
        const int32_t exponent = static_cast<int32_t>(pattern >> 52) - 1023;
        const int32_t odd = exponent & 1;
        const double m = vkMathDouble<T>((pattern & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
        const double y = m * (odd != 0 ? 2.0 : 1.0);
        const double scale = vkMathDouble<T>(static_cast<uint64_t>((exponent - odd) / 2 - k + 1023) << 52);
        const double t = vkSqrtSeeds64[256 * odd + static_cast<int32_t>(pattern >> 44 & 0xFF)];
        double g = t * y;
        double h = 0.5 * t;
        for (int step = 0; step < 3; ++step) {
            const double e = 0.5 - g * h;
            h = h + e * h;
            g = g + e * g;
        }
        const double a = 134217729.0 * g;
        const double gHi = a - (a - g);
        const double gLo = g - gHi;
        const double residual = ((y - gHi * gHi) - (2.0 * gHi) * gLo) - gLo * gLo;
        return static_cast<float>((g + residual * h) * scale);
    }
};

template <class T> VkStatus vkSqrtVariant(const float* src, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkMathCheck(len, src, dst); status != vkOk)
        return status;
    using Steps = VkSqrtSteps<T>;
    using F1 = VkMathF1<T>;
    using F4 = VkMathF4<T>;
    const VkMathGuard<T> guard(VkMathUnits{.readDenormals = true});
    VkMathCall<T> call{src, src, dst, dst};
    if constexpr (T::kIndex == vkIndexX87) {
        for (int32_t i = 0; i < len; ++i) {
            VkStatus code = vkOk;
            const float y = Steps::Plain(src[i], code);
            call.Put(i, y, code);
        }
    } else {
        const auto method = [](auto x) { return Steps::Method(x); };
        const auto element = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            VkStatus code = vkOk;
            const float y = Steps::template Element<Steps::kWay == Steps::Way::Rounded>(src[i], code, method);
            call.Put(i, y, code);
        };
        if constexpr (Steps::kWay == Steps::Way::Rounded) {
            // Blocks of 4 positive normal numbers.
            const auto block = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
                const F4 a = F4::Load(src + i);
                if (vkAny(Steps::NotPositiveNormal(a)))
                    return false;
                Steps::Method(a).Store(dst + i);
                return true;
            };
            vkMathWalk<4>(len, block, element, element);
        } else {
            const auto block = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
                const F4 a = F4::Load(src + i);
                const F4 b = F4::Load(src + i + 4);
                if (vkAny(Steps::NotZeroOrPositiveNormal(a) | Steps::NotZeroOrPositiveNormal(b)))
                    return false;
                Steps::Method(a).Store(dst + i);
                Steps::Method(b).Store(dst + i + 4);
                return true;
            };
            const auto tail = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
                const F1 x{src[i]};
                if (Steps::kWay == Steps::Way::CoupledStep && !vkAny(Steps::NotZeroOrPositiveNormal(x)))
                    dst[i] = Steps::Method(x).v;
                else
                    element(i);
            };
            vkMathWalk<8>(len, block, element, tail);
        }
    }
    return call.status;
}

template <class T> VkStatus vkSqrtFastVariant(const float* src, float* dst, int32_t len) noexcept {
    if constexpr (T::kIndex == vkIndexX87) {
        return vkSqrtVariant<T>(src, dst, len);
    } else {
        if (const VkStatus status = vkMathCheck(len, src, dst); status != vkOk)
            return status;
        using Steps = VkSqrtSteps<T>;
        using F4 = VkMathF4<T>;
        const VkMathGuard<T> guard(VkMathUnits{.readDenormals = true});
        VkMathCall<T> call{src, src, dst, dst};
        const auto element = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            VkStatus code = vkOk;
            const float y =
                Steps::template Element<false>(src[i], code, [](auto x) { return Steps::Fast(x); });
            call.Put(i, y, code);
        };
        const auto block = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            const F4 a = F4::Load(src + i);
            const F4 b = F4::Load(src + i + 4);
            if (vkAny(Steps::NotZeroOrPositiveNormal(a) | Steps::NotZeroOrPositiveNormal(b)))
                return false;
            Steps::Fast(a).Store(dst + i);
            Steps::Fast(b).Store(dst + i + 4);
            return true;
        };
        vkMathWalk<8>(len, block, element, element);
        return call.status;
    }
}

/// The square root's two operations for one processor index.
struct VkSqrtRow {
    VkStatus (*sqrt)(const float* src, float* dst, int32_t len) noexcept;
    VkStatus (*sqrtFast)(const float* src, float* dst, int32_t len) noexcept;
};

template <class T> struct VkSqrtVariants { static const VkSqrtRow row; };

template <class T> const VkSqrtRow VkSqrtVariants<T>::row{&vkSqrtVariant<T>, &vkSqrtFastVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkSqrtVariants);

extern const VkTable<VkSqrtRow> vkSqrtTable;
