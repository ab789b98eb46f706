/*
 * Instantiates the compare row for SSSE3, with the prefetching vkMax loop.
 */
#include "vectorkit/basic/vkCompare.h"

template struct VkCompareVariants<vk::ssse3::Traits>;
