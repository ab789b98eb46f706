/*
 * Compiles the threshold kernels' variants for the SSSE3 traits, nothing else.
 */
#include "vectorkit/convert/vkThreshold.h"

template struct VkThresholdVariants<vk::ssse3::Traits>;
