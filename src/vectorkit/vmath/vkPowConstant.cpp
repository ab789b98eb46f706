/*
 * Instantiates the x87 row and sends vkPowConstant through a constant-initialized dispatch table.
 */
#include "vectorkit/vmath/vkPowConstant.h"

#include "vectorkit/vmath/vkMath.h"

template struct VkPowConstantVariants<vk::x87::Traits>;

constinit const VkTable<VkPowConstantRow> vkPowConstantTable = vkTableOf<VkPowConstantVariants>();

VkStatus vkPowConstant(const float* src, float exponent, float* dst, int32_t len) noexcept {
    // Arguments go unchecked here; the selected variant runs vkMathCheck first.
    return vkRowOf(vkPowConstantTable).powConstant(src, exponent, dst, len);
}
