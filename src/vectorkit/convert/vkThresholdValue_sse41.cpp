/*
 * Compiles the threshold-value kernels' variants for the SSE4.1 traits, nothing else.
 */
#include "vectorkit/convert/vkThresholdValue.h"

template struct VkThresholdValueVariants<vk::sse41::Traits>;
