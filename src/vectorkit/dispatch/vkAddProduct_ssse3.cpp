/*
 * Compiles the multiply-add variant and its row for the SSSE3 traits.
 */
#include "vectorkit/dispatch/vkAddProduct.h"

template struct VkAddProductVariants<vk::ssse3::Traits>;
