/*
 * Explicitly instantiates the VkThresholdComplexVariants template for the SSSE3 traits row.
 */
#include "vectorkit/convert/vkThresholdComplex.h"

template struct VkThresholdComplexVariants<vk::ssse3::Traits>;
