/*
 * Instantiates VkPowVariants for the SSE3 traits, emitting its members here.
 */
#include "vectorkit/vmath/vkPow.h"

template struct VkPowVariants<vk::sse3::Traits>;
