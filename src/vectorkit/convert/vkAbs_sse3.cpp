/*
 * Instantiates the SSE3 absolute-value row, still negating integers by sign mask.
 */
#include "vectorkit/convert/vkAbs.h"

template struct VkAbsVariants<vk::sse3::Traits>;
