/*
 * Emits the AVX reversal row, which still works in 16-byte blocks.
 */
#include "vectorkit/convert/vkReverse.h"

template struct VkReverseVariants<vk::avx::Traits>;
