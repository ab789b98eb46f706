/*
 * Instantiates the x87 variant, holds the constant-initialized table of rows and forwards vkSqrt
 * to the row vkRowOf picks.
 */
#include "vectorkit/vmath/vkSqrt.h"

#include "vectorkit/vmath/vkMath.h"

template struct VkSqrtVariants<vk::x87::Traits>;

constinit const VkTable<VkSqrtRow> vkSqrtTable = vkTableOf<VkSqrtVariants>();

VkStatus vkSqrt(const float* src, float* dst, int32_t len) noexcept {
    return vkRowOf(vkSqrtTable).sqrt(src, dst, len);
}
