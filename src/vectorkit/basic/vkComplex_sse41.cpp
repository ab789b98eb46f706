/*
 * Explicitly instantiates VkComplexVariants with the SSE4.1 traits, so its members are emitted
 * here.
 */
#include "vectorkit/basic/vkComplex.h"

template struct VkComplexVariants<vk::sse41::Traits>;
