/*
 * Instantiates the x87 exponential, builds the per-index table and forwards vkExp to the selected
 * row.
 */
#include "vectorkit/vmath/vkExp.h"

#include "vectorkit/vmath/vkMath.h"

template struct VkExpVariants<vk::x87::Traits>;

constinit const VkTable<VkExpRow> vkExpTable = vkTableOf<VkExpVariants>();

VkStatus vkExp(const float* src, float* dst, int32_t len) noexcept {
    return vkRowOf(vkExpTable).exp(src, dst, len);
}
