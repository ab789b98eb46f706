/*
 * Instantiates the IIR filter variants and kernels for the SSE3 traits.
 */
#include "vectorkit/iir/vkIir.h"

template struct VkIirVariants<vk::sse3::Traits>;
template struct VkIirKernels<vk::sse3::Traits>;
