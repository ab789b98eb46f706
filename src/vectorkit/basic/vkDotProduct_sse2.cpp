/*
 * Emits the SSE2 row: the float dot product and both complex kernels.
 */
#include "vectorkit/basic/vkDotProduct.h"

template struct VkDotProductVariants<vk::sse2::Traits>;
