/*
 * Instantiates VkPowConstantVariants for the AVX traits, emitting its members here.
 */
#include "vectorkit/vmath/vkPowConstant.h"

template struct VkPowConstantVariants<vk::avx::Traits>;
