/*
 * Instantiates VkPowConstantVariants for the SSE4.1 traits, emitting its members here.
 */
#include "vectorkit/vmath/vkPowConstant.h"

template struct VkPowConstantVariants<vk::sse41::Traits>;
