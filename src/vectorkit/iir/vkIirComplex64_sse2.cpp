/*
 * Explicitly instantiates the variants template of vkIirComplex64.h for the SSE2 traits.
 */
#include "vectorkit/iir/vkIirComplex64.h"

template struct VkIirComplex64Variants<vk::sse2::Traits>;
