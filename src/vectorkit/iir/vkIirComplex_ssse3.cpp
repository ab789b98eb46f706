/*
 * Explicitly instantiates the same template as the SSE2 unit, here for the SSSE3 traits.
 */
#include "vectorkit/iir/vkIirComplex.h"

template struct VkIirComplexVariants<vk::ssse3::Traits>;
