/*
 * Explicitly instantiates VkMinimumVariants for the AVX traits, emitting its members here.
 */
#include "vectorkit/iir/vkMin.h"

template struct VkMinimumVariants<vk::avx::Traits>;
