/*
 * Instantiates the compare row for AVX; vkMax still uses four-lane vectors.
 */
#include "vectorkit/basic/vkCompare.h"

template struct VkCompareVariants<vk::avx::Traits>;
