/*
 * Explicitly instantiates VkComplexVariants with the SSE2 traits, so its members are emitted here.
 */
#include "vectorkit/basic/vkComplex.h"

template struct VkComplexVariants<vk::sse2::Traits>;
