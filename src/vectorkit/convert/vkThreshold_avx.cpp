/*
 * Compiles the threshold kernels' variants for the AVX traits, nothing else.
 */
#include "vectorkit/convert/vkThreshold.h"

template struct VkThresholdVariants<vk::avx::Traits>;
