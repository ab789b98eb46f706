/*
 * Instantiates the SSE2 compare row, whose vkMax loop issues no prefetch.
 */
#include "vectorkit/basic/vkCompare.h"

template struct VkCompareVariants<vk::sse2::Traits>;
