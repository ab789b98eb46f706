/*
 * Instantiates VkPowConstantVariants for the SSE3 traits, emitting its members here.
 */
#include "vectorkit/vmath/vkPowConstant.h"

template struct VkPowConstantVariants<vk::sse3::Traits>;
