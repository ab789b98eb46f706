/*
 * Compiles the threshold-value kernels' variants for the SSE3 traits, nothing else.
 */
#include "vectorkit/convert/vkThresholdValue.h"

template struct VkThresholdValueVariants<vk::sse3::Traits>;
