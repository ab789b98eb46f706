/*
 * Instantiates VkPowVariants for the SSE2 traits, emitting its members here.
 */
#include "vectorkit/vmath/vkPow.h"

template struct VkPowVariants<vk::sse2::Traits>;
