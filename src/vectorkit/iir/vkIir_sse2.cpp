/*
 * Instantiates the IIR filter variants and kernels for the SSE2 traits.
 */
#include "vectorkit/iir/vkIir.h"

template struct VkIirVariants<vk::sse2::Traits>;
template struct VkIirKernels<vk::sse2::Traits>;
