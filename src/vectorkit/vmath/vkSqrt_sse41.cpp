/*
 * Emits the SSE4.1 row of VkSqrtVariants and the functions it points to.
 */
#include "vectorkit/vmath/vkSqrt.h"

template struct VkSqrtVariants<vk::sse41::Traits>;
