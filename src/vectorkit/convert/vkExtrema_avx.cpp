/*
 * Explicitly instantiates both class templates for the AVX traits, emitting their members in this
 * translation unit.
 */
#include "vectorkit/convert/vkExtrema.h"

template struct VkExtremaVariants<vk::avx::Traits>;
template struct VkExtremaKernels<vk::avx::Traits>;
