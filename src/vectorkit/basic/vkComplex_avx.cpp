/*
 * Explicitly instantiates VkComplexVariants with the AVX traits, so its members are emitted here.
 */
#include "vectorkit/basic/vkComplex.h"

template struct VkComplexVariants<vk::avx::Traits>;
