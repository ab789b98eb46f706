/*
 * Instantiates the x87 complex threshold kernels and defines their constant-initialised dispatch
 * table.
 */
#include "vectorkit/convert/vkThresholdComplex.h"

template struct VkThresholdComplexVariants<vk::x87::Traits>;

constinit const VkTable<VkThresholdComplexRow> vkThresholdComplexTable =
    vkTableOf<VkThresholdComplexVariants>();
