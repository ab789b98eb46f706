/*
 * Explicitly instantiates both double-tap filter templates with the AVX traits.
 */
#include "vectorkit/iir/vkIirFilter64.h"

template struct VkIirFilter64Variants<vk::avx::Traits>;
template struct VkIirFilter64Kernels<vk::avx::Traits>;
