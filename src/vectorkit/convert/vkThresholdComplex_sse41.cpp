/*
 * Explicitly instantiates the VkThresholdComplexVariants template for the SSE4.1 traits row.
 */
#include "vectorkit/convert/vkThresholdComplex.h"

template struct VkThresholdComplexVariants<vk::sse41::Traits>;
