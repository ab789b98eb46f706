/*
 * Compiles the multiply-add variant and its row for the SSE2 traits.
 */
#include "vectorkit/dispatch/vkAddProduct.h"

template struct VkAddProductVariants<vk::sse2::Traits>;
