/*
 * Instantiates VkExpVariants with the SSE4.1 traits and defines nothing else.
 */
#include "vectorkit/vmath/vkExp.h"

template struct VkExpVariants<vk::sse41::Traits>;
