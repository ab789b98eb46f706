/*
 * Instantiates the IIR filter variants and kernels for the AVX traits.
 */
#include "vectorkit/iir/vkIir.h"

template struct VkIirVariants<vk::avx::Traits>;
template struct VkIirKernels<vk::avx::Traits>;
