#pragma once

// dst = src2 - src1 and srcdst ×= factor: two streaming kernels over long float vectors, on the walk of the
// element-wise kernels (vkElementWise.h): a scalar head aligns the destination, two vectors per step, and
// for very long vectors the cache is bypassed, by the subtraction with streaming stores (fenced before it
// returns), by the multiplication with a non-temporal prefetch. Each result is one single-precision
// operation, in head, body and tail alike, so an element's result does not depend on its position.

#include "vectorkit/basic/vkElementWise.h"
#include "vectorkit/basic/vkFill.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <cstdint>

/// Above this many blocks of 8 the subtraction stores around the cache: 1 MiB moved through the three
/// arrays (96 bytes a block), half of that at index 1.
template <class T> constexpr int32_t vkSubStreamingBlocks() noexcept {
    return T::kIndex == vkIndexSse2 ? 5461 : 10922;
}

/// dst = src2 - src1; dst may be either source.
template <class T> void vkSubKernel(const float* src1, const float* src2, float* dst, int32_t len) noexcept {
    VkElementWise<T>::Run(
        VkArrayOperand<T>{src2}, VkArrayOperand<T>{src1}, dst, len, [](auto b, auto a) { return b - a; },
        vkSubStreamingBlocks<T>());
}

/// Not called with the factors 1 and 0, which the checked variant handles.
template <class T> void vkMulConstantInPlaceKernel(float value, float* srcdst, int32_t len) noexcept {
    VkElementWise<T>::Run(
        VkArrayOperand<T>{srcdst}, VkConstantOperand<T>{value}, srcdst, len,
        [](auto x, auto v) { return x * v; }, VkElementWise<T>::kNever, vkNonTemporalElements<T>);
}

// The subtraction has variants of its own for indices 0, 1 and 2; index 3's serves 3 to 5.
struct VkSubRow {
    VkStatus (*sub)(const float* src1, const float* src2, float* dst, int32_t len) noexcept;
};
template <class T> struct VkSubVariants { static const VkSubRow row; };
template <class T> const VkSubRow VkSubVariants<T>::row{&vkSubVariant<T>};
extern template struct VkSubVariants<vk::sse2::Traits>;
extern template struct VkSubVariants<vk::sse3::Traits>;
extern template struct VkSubVariants<vk::ssse3::Traits>;
extern const VkTable<VkSubRow> vkSubTable;

// The multiplication by a constant has six variants (each calls the zero of its own index for a factor 0);
// the kit's transforms call the variant of their own index directly for their normalisation.
struct VkMulConstantInPlaceRow {
    VkStatus (*mulConstantInPlace)(float value, float* srcdst, int32_t len) noexcept;
};
template <class T> struct VkMulConstantInPlaceVariants { static const VkMulConstantInPlaceRow row; };
template <class T>
const VkMulConstantInPlaceRow VkMulConstantInPlaceVariants<T>::row{&vkMulConstantInPlaceVariant<T>};
VK_VARIANTS_IN_INDEX_UNITS(VkMulConstantInPlaceVariants);
extern const VkTable<VkMulConstantInPlaceRow> vkMulConstantInPlaceTable;
