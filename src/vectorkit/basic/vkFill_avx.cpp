/*
 * Emits the fill row for the AVX traits, with its kernels.
 */
#include "vectorkit/basic/vkFill.h"

template struct VkFillVariants<vk::avx::Traits>;
