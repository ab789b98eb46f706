/*
 * Instantiates the compare row for SSE4.1, with the prefetching vkMax loop.
 */
#include "vectorkit/basic/vkCompare.h"

template struct VkCompareVariants<vk::sse41::Traits>;
