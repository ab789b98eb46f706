/*
 * Instantiates the x87 clamps and defines the constant-initialised table of clamp rows.
 */
#include "vectorkit/convert/vkThreshold.h"

template struct VkThresholdVariants<vk::x87::Traits>;

constinit const VkTable<VkThresholdRow> vkThresholdTable = vkTableOf<VkThresholdVariants>();
