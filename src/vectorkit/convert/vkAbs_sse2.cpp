/*
 * Instantiates the SSE2 absolute-value row; its integer kernels negate by sign mask.
 */
#include "vectorkit/convert/vkAbs.h"

template struct VkAbsVariants<vk::sse2::Traits>;
