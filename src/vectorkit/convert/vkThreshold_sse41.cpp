/*
 * Compiles the threshold kernels' variants for the SSE4.1 traits, nothing else.
 */
#include "vectorkit/convert/vkThreshold.h"

template struct VkThresholdVariants<vk::sse41::Traits>;
