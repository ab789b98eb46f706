/*
 * Instantiates VkSinCosVariants for the AVX traits in its own translation unit.
 */
#include "vectorkit/vmath/vkSinCos.h"

template struct VkSinCosVariants<vk::avx::Traits>;
