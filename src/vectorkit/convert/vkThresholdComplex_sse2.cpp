/*
 * Explicitly instantiates the VkThresholdComplexVariants template for the SSE2 traits row.
 */
#include "vectorkit/convert/vkThresholdComplex.h"

template struct VkThresholdComplexVariants<vk::sse2::Traits>;
