/*
 * Emits the AVX row of VkSqrtVariants and the functions it points to.
 */
#include "vectorkit/vmath/vkSqrt.h"

template struct VkSqrtVariants<vk::avx::Traits>;
