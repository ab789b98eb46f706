/*
 * Compiles the threshold-value kernels' variants for the SSSE3 traits, nothing else.
 */
#include "vectorkit/convert/vkThresholdValue.h"

template struct VkThresholdValueVariants<vk::ssse3::Traits>;
