/*
 * Emits the SSE3 row; arrays under 16 floats take two partial sums.
 */
#include "vectorkit/basic/vkDotProduct.h"

template struct VkDotProductVariants<vk::sse3::Traits>;
