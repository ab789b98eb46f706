/*
 * Emits the SSSE3 row; its complex kernels take two pairs per step.
 */
#include "vectorkit/basic/vkDotProduct.h"

template struct VkDotProductVariants<vk::ssse3::Traits>;
