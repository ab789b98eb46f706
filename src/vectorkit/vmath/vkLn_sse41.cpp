/*
 * Provides the SSE4.1 row; the steps themselves come from the header.
 */
#include "vectorkit/vmath/vkLn.h"

template struct VkLnVariants<vk::sse41::Traits>;
