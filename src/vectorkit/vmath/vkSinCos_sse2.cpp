/*
 * Instantiates VkSinCosVariants for the SSE2 traits in its own translation unit.
 */
#include "vectorkit/vmath/vkSinCos.h"

template struct VkSinCosVariants<vk::sse2::Traits>;
