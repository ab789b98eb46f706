/*
 * Holds the explicit instantiation of VkExpVariants for the SSE3 traits.
 */
#include "vectorkit/vmath/vkExp.h"

template struct VkExpVariants<vk::sse3::Traits>;
