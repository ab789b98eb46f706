/*
 * Instantiates VkSinCosVariants for the SSE3 traits in its own translation unit.
 */
#include "vectorkit/vmath/vkSinCos.h"

template struct VkSinCosVariants<vk::sse3::Traits>;
