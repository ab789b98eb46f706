/*
 * Emits the SSE3 row together with the two functions it points to.
 */
#include "vectorkit/vmath/vkLn.h"

template struct VkLnVariants<vk::sse3::Traits>;
