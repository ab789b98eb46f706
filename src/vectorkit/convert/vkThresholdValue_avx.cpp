/*
 * Compiles the threshold-value kernels' variants for the AVX traits, nothing else.
 */
#include "vectorkit/convert/vkThresholdValue.h"

template struct VkThresholdValueVariants<vk::avx::Traits>;
