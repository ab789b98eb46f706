/*
 * Emits the SSE4.1 row, adding partial sums in the shared fixed order.
 */
#include "vectorkit/basic/vkDotProduct.h"

template struct VkDotProductVariants<vk::sse41::Traits>;
