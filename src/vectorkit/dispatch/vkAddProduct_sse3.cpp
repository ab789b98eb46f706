/*
 * Compiles the multiply-add variant and its row for the SSE3 traits.
 */
#include "vectorkit/dispatch/vkAddProduct.h"

template struct VkAddProductVariants<vk::sse3::Traits>;
