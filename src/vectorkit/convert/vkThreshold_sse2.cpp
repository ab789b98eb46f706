/*
 * Compiles the threshold kernels' variants for the SSE2 traits, nothing else.
 */
#include "vectorkit/convert/vkThreshold.h"

template struct VkThresholdVariants<vk::sse2::Traits>;
