/*
 * Compiles the threshold-value kernels' variants for the SSE2 traits, nothing else.
 */
#include "vectorkit/convert/vkThresholdValue.h"

template struct VkThresholdValueVariants<vk::sse2::Traits>;
