/*
 * Explicitly instantiates VkExpVariants for the AVX traits, in a unit of its own.
 */
#include "vectorkit/vmath/vkExp.h"

template struct VkExpVariants<vk::avx::Traits>;
