/*
 * Instantiates the x87 row and defines the constant-initialized threshold value table.
 */
#include "vectorkit/convert/vkThresholdValue.h"

template struct VkThresholdValueVariants<vk::x87::Traits>;

constinit const VkTable<VkThresholdValueRow> vkThresholdValueTable = vkTableOf<VkThresholdValueVariants>();
