/*
 * Explicitly instantiates the VkThresholdComplexVariants template for the AVX traits row.
 */
#include "vectorkit/convert/vkThresholdComplex.h"

template struct VkThresholdComplexVariants<vk::avx::Traits>;
