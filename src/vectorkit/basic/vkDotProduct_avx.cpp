/*
 * Emits the AVX row; its sums still use four-lane accumulators.
 */
#include "vectorkit/basic/vkDotProduct.h"

template struct VkDotProductVariants<vk::avx::Traits>;
