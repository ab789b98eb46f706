/*
 * Compiles the multiply-add variant and its row for the SSE4.1 traits.
 */
#include "vectorkit/dispatch/vkAddProduct.h"

template struct VkAddProductVariants<vk::sse41::Traits>;
