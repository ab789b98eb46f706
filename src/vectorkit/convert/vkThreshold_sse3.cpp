/*
 * Compiles the threshold kernels' variants for the SSE3 traits, nothing else.
 */
#include "vectorkit/convert/vkThreshold.h"

template struct VkThresholdVariants<vk::sse3::Traits>;
