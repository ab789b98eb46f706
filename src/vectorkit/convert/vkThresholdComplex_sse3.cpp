/*
 * Explicitly instantiates the VkThresholdComplexVariants template for the SSE3 traits row.
 */
#include "vectorkit/convert/vkThresholdComplex.h"

template struct VkThresholdComplexVariants<vk::sse3::Traits>;
