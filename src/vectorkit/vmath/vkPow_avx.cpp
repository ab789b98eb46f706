/*
 * Instantiates VkPowVariants for the AVX traits, emitting its members here.
 */
#include "vectorkit/vmath/vkPow.h"

template struct VkPowVariants<vk::avx::Traits>;
