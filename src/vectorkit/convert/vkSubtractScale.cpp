/*
 * Defines the dispatch tables for subtraction and in-place scaling, instantiates their x87 rows,
 * and forwards each entry call to the row vkRowOf picks.
 */
#include "vectorkit/convert/vkSubtractScale.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkSubVariants<vk::x87::Traits>;
template struct VkMulConstantInPlaceVariants<vk::x87::Traits>;

// Position is the dispatch index: slots 4 and 5 repeat the SSSE3 row, so SSE4.1 and AVX need no
// subtraction instantiation.
constinit const VkTable<VkSubRow> vkSubTable{
    &VkSubVariants<vk::x87::Traits>::row,   &VkSubVariants<vk::sse2::Traits>::row,
    &VkSubVariants<vk::sse3::Traits>::row,  &VkSubVariants<vk::ssse3::Traits>::row,
    &VkSubVariants<vk::ssse3::Traits>::row, &VkSubVariants<vk::ssse3::Traits>::row};

VkStatus vkSub(const float* src1, const float* src2, float* dst, int32_t len) noexcept {
    return vkRowOf(vkSubTable).sub(src1, src2, dst, len);
}

constinit const VkTable<VkMulConstantInPlaceRow> vkMulConstantInPlaceTable =
    vkTableOf<VkMulConstantInPlaceVariants>();

VkStatus vkMulConstantInPlace(float value, float* srcdst, int32_t len) noexcept {
    return vkRowOf(vkMulConstantInPlaceTable).mulConstantInPlace(value, srcdst, len);
}
