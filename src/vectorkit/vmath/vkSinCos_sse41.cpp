/*
 * Instantiates VkSinCosVariants for the SSE4.1 traits in its own translation unit.
 */
#include "vectorkit/vmath/vkSinCos.h"

template struct VkSinCosVariants<vk::sse41::Traits>;
