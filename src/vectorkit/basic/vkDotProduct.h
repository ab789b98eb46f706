#pragma once

// vkDotProduct: the sum of the products of two float arrays. Index 0 sums in double and rounds once; the
// vector indices sum single-precision products in sixteen partial sums (two for short arrays) that are
// combined in a fixed order at the end, so that they agree with each other and differ from index 0 only
// by rounding.

#include "vectorkit/basic/vkBytes.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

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
};

template <class T> struct VkDotProductVariants { static const VkDotProductRow row; };

template <class T> const VkDotProductRow VkDotProductVariants<T>::row{&vkDotProductVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkDotProductVariants);

extern const VkTable<VkDotProductRow> vkDotProductTable;
