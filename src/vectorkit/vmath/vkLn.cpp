/*
 * Defines the logarithm's dispatch table and its entry point, which forwards to the selected row's
 * ln.
 */
#include "vectorkit/vmath/vkLn.h"

#include "vectorkit/vmath/vkMath.h"

template struct VkLnVariants<vk::x87::Traits>;

// Constant initialisation lets static initialisers in other units call vkLn.
constinit const VkTable<VkLnRow> vkLnTable = vkTableOf<VkLnVariants>();

VkStatus vkLn(const float* src, float* dst, int32_t len) noexcept {
    return vkRowOf(vkLnTable).ln(src, dst, len);
}
