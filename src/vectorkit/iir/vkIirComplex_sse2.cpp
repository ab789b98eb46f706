/*
 * Explicitly instantiates the variants template of vkIirComplex.h for the SSE2 traits.
 */
#include "vectorkit/iir/vkIirComplex.h"

template struct VkIirComplexVariants<vk::sse2::Traits>;
