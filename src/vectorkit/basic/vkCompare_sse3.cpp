/*
 * Instantiates the compare row for SSE3, the lowest index whose vkMax prefetches.
 */
#include "vectorkit/basic/vkCompare.h"

template struct VkCompareVariants<vk::sse3::Traits>;
