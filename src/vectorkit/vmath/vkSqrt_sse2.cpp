/*
 * Emits the SSE2 row of VkSqrtVariants and the functions it points to.
 */
#include "vectorkit/vmath/vkSqrt.h"

template struct VkSqrtVariants<vk::sse2::Traits>;
