/*
 * Instantiates VkPowConstantVariants for the SSE2 traits, emitting its members here.
 */
#include "vectorkit/vmath/vkPowConstant.h"

template struct VkPowConstantVariants<vk::sse2::Traits>;
