/*
 * Instantiates VkPowVariants for the SSE4.1 traits, emitting its members here.
 */
#include "vectorkit/vmath/vkPow.h"

template struct VkPowVariants<vk::sse41::Traits>;
