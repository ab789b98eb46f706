/*
 * Defines the table of extrema rows and forwards the public maximum and threshold calls to the row
 * vkRowOf picks.
 */
#include "vectorkit/basic/vkCompare.h"

#include "vectorkit/convert/vkThreshold.h"
#include "vectorkit/dispatch/vkOperations.h"

template struct VkCompareVariants<vk::x87::Traits>;

constinit const VkTable<VkCompareRow> vkCompareTable = vkTableOf<VkCompareVariants>();

VkStatus vkMaxEveryInPlace(const float* src, float* srcdst, int32_t len) noexcept {
    return vkRowOf(vkCompareTable).maxEveryInPlace(src, srcdst, len);
}

VkStatus vkMax(const float* src, int32_t len, float* max) noexcept {
    return vkRowOf(vkCompareTable).max(src, len, max);
}

// Runs from vkThresholdTable, not vkCompareTable: the compare row has no threshold slot.
VkStatus vkThresholdBelowInPlace(float* srcdst, int32_t len, float level) noexcept {
    return vkRowOf(vkThresholdTable).thresholdBelowInPlace(srcdst, len, level);
}
