#pragma once

// x^y element by element for two float arrays, bases in src1 and exponents in src2; neither operation has
// an entry point. The arithmetic and the special values are vkPowConstant's (vkPowConstant.h), taken per
// element with its own exponent and without products for particular exponents. vkPowTwin gives the same
// bits as vkPow at every index: the two differ only in how the vector indices could order independent
// work, which here is one schedule. dst may be src1 or src2.

#include "vectorkit/vmath/vkPowConstant.h"

#include <cstdint>

template <class T>
VkStatus vkPowVariant(const float* src1, const float* src2, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkMathCheck(len, src1, src2, dst); status != vkOk)
        return status;
    using Steps = VkPowSteps<T>;
    const VkMathGuard<T> guard(VkMathUnits{.x87InSimd = true, .readDenormals = true});
    VkMathCall<T> call{src1, src2, dst, dst};
    const auto element = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
        const float y = src2[i];
        const VkPowExponentClass yClass = Steps::ClassOf(vkMathBits<T>(y));
        if constexpr (T::kIndex == vkIndexX87)
            Steps::PlainElement(call, i, y, yClass, y);
        else
            Steps::Element(call, i, y, yClass, y);
    };
    if constexpr (T::kIndex == vkIndexX87) {
        for (int32_t i = 0; i < len; ++i)
            element(i);
    } else {
        // A NaN exponent is rejected by its pattern; an infinite one by its product t.
        const auto compute = [](auto x, auto y, auto& rejected) VK_MATH_INLINE_LAMBDA {
            using F = decltype(x);
            using I = typename F::Int;
            const F r = Steps::Block(x, VkMathDoubles<F>::Of(y), rejected);
            rejected = rejected | vkGreaterSigned((vkBits(y) & I::Splat(0x7FFFFFFF)) - I::Splat(1),
                                                  I::Splat(0x7F7FFFFF));
            return r;
        };
        vkPowWalk<T, true>(src1, src2, dst, len, compute, element);
    }
    return call.status;
}

template <class T>
VkStatus vkPowTwinVariant(const float* src1, const float* src2, float* dst, int32_t len) noexcept {
    return vkPowVariant<T>(src1, src2, dst, len);
}

/// The element-wise power and its twin for one processor index.
struct VkPowRow {
    VkStatus (*pow)(const float* src1, const float* src2, float* dst, int32_t len) noexcept;
    VkStatus (*powTwin)(const float* src1, const float* src2, float* dst, int32_t len) noexcept;
};

template <class T> struct VkPowVariants { static const VkPowRow row; };

template <class T> const VkPowRow VkPowVariants<T>::row{&vkPowVariant<T>, &vkPowTwinVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkPowVariants);

extern const VkTable<VkPowRow> vkPowTable;
