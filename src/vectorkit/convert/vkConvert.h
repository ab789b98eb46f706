#pragma once

// The conversion family: the widening conversions behind vkConvertInt16ToFloat and vkConvertInt32ToFloat,
// and the kernels that no entry point reaches (the other widening conversions, the scaled narrowing
// ones, the half-precision ones), which the kernel table holds for indices 1 to 5.

#include "vectorkit/convert/vkHalf.h"
#include "vectorkit/convert/vkNarrowScaled.h"
#include "vectorkit/convert/vkWiden.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <cstdint>

struct VkConvertRow {
    VkStatus (*int16ToFloat)(const int16_t* src, float* dst, int32_t len) noexcept;
    VkStatus (*int32ToFloat)(const int32_t* src, float* dst, int32_t len) noexcept;
};
template <class T> struct VkConvertVariants { static const VkConvertRow row; };
template <class T>
const VkConvertRow VkConvertVariants<T>::row{&vkConvertInt16ToFloatVariant<T>,
                                             &vkConvertInt32ToFloatVariant<T>};
VK_VARIANTS_IN_INDEX_UNITS(VkConvertVariants);
extern const VkTable<VkConvertRow> vkConvertTable;

/// The conversion kernels of one index, called without checks: valid pointers, a count of at least 1,
/// arrays that do not overlap. `rounding` 0 rounds toward zero, any other value to nearest; `sf` scales
/// by 2^-sf. Index 1 has no 8-bit widening kernels (null), index 0 no kernels at all (a null row).
struct VkConvertKernelRow {
    void (*int16ToFloat)(const int16_t* src, float* dst, int32_t len) noexcept;
    void (*int32ToFloat)(const int32_t* src, float* dst, int32_t len) noexcept;
    void (*uint16ToFloat)(const uint16_t* src, float* dst, int32_t len) noexcept;
    void (*int8ToFloat)(const int8_t* src, float* dst, int32_t len) noexcept;
    void (*uint8ToFloat)(const uint8_t* src, float* dst, int32_t len) noexcept;
    void (*int32ToDouble)(const int32_t* src, double* dst, int32_t len) noexcept;
    void (*floatToInt8Scaled)(const float* src, int8_t* dst, int32_t len, int32_t rounding,
                              int32_t sf) noexcept;
    void (*floatToUint8Scaled)(const float* src, uint8_t* dst, int32_t len, int32_t rounding,
                               int32_t sf) noexcept;
    void (*floatToInt16Scaled)(const float* src, int16_t* dst, int32_t len, int32_t rounding,
                               int32_t sf) noexcept;
    void (*floatToUint16Scaled)(const float* src, uint16_t* dst, int32_t len, int32_t rounding,
                                int32_t sf) noexcept;
    void (*floatToInt32Scaled)(const float* src, int32_t* dst, int32_t len, int32_t rounding,
                               int32_t sf) noexcept;
    void (*doubleToInt32Scaled)(const double* src, int32_t* dst, int32_t len, int32_t rounding,
                                int32_t sf) noexcept;
    float (*scaleFactorToMultiplier)(int32_t sf) noexcept;
    void (*int16ToHalf)(const int16_t* src, uint16_t* dst, int32_t len, int32_t rounding) noexcept;
    void (*halfToInt16Scaled)(const uint16_t* src, int16_t* dst, int32_t len, int32_t rounding,
                              int32_t sf) noexcept;
    void (*halfToFloat)(const uint16_t* src, float* dst, int32_t len) noexcept;
    void (*floatToHalf)(const float* src, uint16_t* dst, int32_t len, int32_t rounding) noexcept;
};
/// The 8-bit widening kernels from index 2 on.
template <class T, class Src>
constexpr void (*vkByteWideningKernel() noexcept)(const Src*, float*, int32_t) noexcept {
    if constexpr (T::kIndex == vkIndexSse2)
        return nullptr;
    else if constexpr (Src(-1) < Src(0))
        return &vkConvertInt8ToFloatKernel<T>;
    else
        return &vkConvertUint8ToFloatKernel<T>;
}

template <class T> struct VkConvertKernels { static const VkConvertKernelRow row; };
template <class T>
const VkConvertKernelRow VkConvertKernels<T>::row{
    &vkConvertInt16ToFloatKernel<T>,       &vkConvertInt32ToFloatKernel<T>,
    &vkConvertUint16ToFloatKernel<T>,      vkByteWideningKernel<T, int8_t>(),
    vkByteWideningKernel<T, uint8_t>(),    &vkConvertInt32ToDoubleKernel<T>,
    &vkConvertFloatToInt8ScaledKernel<T>,  &vkConvertFloatToUint8ScaledKernel<T>,
    &vkConvertFloatToInt16ScaledKernel<T>, &vkConvertFloatToUint16ScaledKernel<T>,
    &vkConvertFloatToInt32ScaledKernel<T>, &vkConvertDoubleToInt32ScaledKernel<T>,
    &vkScaleFactorToMultiplier<T>,         &vkConvertInt16ToHalfKernel<T>,
    &vkConvertHalfToInt16ScaledKernel<T>,  &vkConvertHalfToFloatKernel<T>,
    &vkConvertFloatToHalfKernel<T>};
VK_VARIANTS_IN_INDEX_UNITS(VkConvertKernels);
extern const VkTable<VkConvertKernelRow> vkConvertKernelTable;
