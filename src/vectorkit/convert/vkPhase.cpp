/*
 * Instantiates the x87 row, defines the phase table and forwards vkPhase to the row vkRowOf picks.
 */
#include "vectorkit/convert/vkPhase.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkPhaseVariants<vk::x87::Traits>;

constinit const VkTable<VkPhaseRow> vkPhaseTable = vkTableOf<VkPhaseVariants>();

VkStatus vkPhase(const VkComplex32* src, float* dst, int32_t len) noexcept {
    return vkRowOf(vkPhaseTable).phase(src, dst, len);
}
