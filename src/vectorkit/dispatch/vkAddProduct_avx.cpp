/*
 * Compiles the multiply-add variant and its row for the AVX traits.
 */
#include "vectorkit/dispatch/vkAddProduct.h"

template struct VkAddProductVariants<vk::avx::Traits>;
