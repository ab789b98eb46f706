/*
 * Defines the table of complex rows and forwards the public multiply and magnitude to the selected
 * one; the row's other eight slots have no forwarding function here.
 */
#include "vectorkit/basic/vkComplex.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkComplexVariants<vk::x87::Traits>;

constinit const VkTable<VkComplexRow> vkComplexTable = vkTableOf<VkComplexVariants>();

VkStatus vkMulComplex(const VkComplex32* src1, const VkComplex32* src2, VkComplex32* dst,
                      int32_t len) noexcept {
    return vkRowOf(vkComplexTable).mulComplex(src1, src2, dst, len);
}

VkStatus vkMagnitude(const VkComplex32* src, float* dst, int32_t len) noexcept {
    return vkRowOf(vkComplexTable).magnitude(src, dst, len);
}
