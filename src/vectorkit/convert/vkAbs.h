#pragma once

// Absolute values: the sign bit of floats and doubles cleared (-0 gives +0, -∞ gives +∞, a NaN keeps its
// payload with a positive sign), and saturated absolute values of int16 and int32 elements (-32768 gives
// 32767, -2^31 gives 2^31 - 1). vkAbsKernel serves the checked operations absolute value and absolute value
// in place, which have no entry point; the other kernels neither. All are reached through vkAbsTable, give
// the same bits on every index and accept the source as destination.

#include "vectorkit/convert/vkThresholdLanes.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <immintrin.h>

#include <cstdint>

template <class T> struct VkAbsSteps {
    using L = VkLanes<T>;
    using I16x1 = typename L::I16x1;
    using I16x8 = typename L::I16x8;
    using I32x1 = typename L::I32x1;
    using I32x4 = typename L::I32x4;

    static I16x1 Saturated(I16x1 x) noexcept {
        return {static_cast<int16_t>(x.v == INT16_MIN ? INT16_MAX : x.v < 0 ? -x.v : x.v)};
    }
    static I32x1 Saturated(I32x1 x) noexcept { return {x.v == INT32_MIN ? INT32_MAX : x.v < 0 ? -x.v : x.v}; }

    static I16x8 Saturated(I16x8 x) noexcept {
        if constexpr (T::kIndex >= vkIndexSsse3) {
            return {_mm_abs_epi16(_mm_max_epi16(x.v, _mm_set1_epi16(-INT16_MAX)))};
        } else {
            const __m128i sign = _mm_srai_epi16(x.v, 15);
            return {_mm_subs_epi16(_mm_xor_si128(x.v, sign), sign)};
        }
    }

    static I32x4 Saturated(I32x4 x) noexcept {
        __m128i magnitude;
        if constexpr (T::kIndex >= vkIndexSsse3) {
            magnitude = _mm_abs_epi32(x.v);
        } else {
            const __m128i sign = _mm_srai_epi32(x.v, 31);
            magnitude = _mm_sub_epi32(_mm_xor_si128(x.v, sign), sign);
        }
        // -2^31 is the one value that stays negative: it becomes 2^31 - 1.
        return {_mm_add_epi32(magnitude, _mm_srai_epi32(magnitude, 31))};
    }
};

/// dst = src with the sign bit cleared; src may be dst (declared in vkKernels.h).
template <class T> void vkAbsKernel(const float* src, float* dst, int32_t len) noexcept {
    VkWalk<T, float>::Map(src, dst, len, [](auto x) { return VkLanes<T>::Magnitude(x); });
}

template <class T> void vkAbsDoubleKernel(const double* src, double* dst, int32_t len) noexcept {
    VkWalk<T, double>::Map(src, dst, len, [](auto x) { return VkLanes<T>::Magnitude(x); });
}

template <class T> void vkAbsDoubleInPlaceKernel(double* srcdst, int32_t len) noexcept {
    vkAbsDoubleKernel<T>(srcdst, srcdst, len);
}

template <class T> void vkAbsInt16Kernel(const int16_t* src, int16_t* dst, int32_t len) noexcept {
    VkWalk<T, int16_t>::Map(src, dst, len, [](auto x) { return VkAbsSteps<T>::Saturated(x); });
}

template <class T> void vkAbsInt32Kernel(const int32_t* src, int32_t* dst, int32_t len) noexcept {
    VkWalk<T, int32_t>::Map(src, dst, len, [](auto x) { return VkAbsSteps<T>::Saturated(x); });
}

/// `abs` and `absInPlace` are the checked operations (-8, -6); the others are kernels, which check
/// nothing.
struct VkAbsRow {
    VkStatus (*abs)(const float* src, float* dst, int32_t len) noexcept;
    VkStatus (*absInPlace)(float* srcdst, int32_t len) noexcept;
    void (*absDouble)(const double* src, double* dst, int32_t len) noexcept;
    void (*absDoubleInPlace)(double* srcdst, int32_t len) noexcept;
    void (*absInt16)(const int16_t* src, int16_t* dst, int32_t len) noexcept;
    void (*absInt32)(const int32_t* src, int32_t* dst, int32_t len) noexcept;
};

template <class T> struct VkAbsVariants { static const VkAbsRow row; };

template <class T>
const VkAbsRow VkAbsVariants<T>::row{&vkAbsVariant<T>,      &vkAbsInPlaceVariant<T>,
                                     &vkAbsDoubleKernel<T>, &vkAbsDoubleInPlaceKernel<T>,
                                     &vkAbsInt16Kernel<T>,  &vkAbsInt32Kernel<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkAbsVariants);

extern const VkTable<VkAbsRow> vkAbsTable;
