/*
 * Explicitly instantiates VkComplexVariants with the SSE3 traits, so its members are emitted here.
 */
#include "vectorkit/basic/vkComplex.h"

template struct VkComplexVariants<vk::sse3::Traits>;
