/*
 * Instantiates the IIR filter variants and kernels for the SSE4.1 traits.
 */
#include "vectorkit/iir/vkIir.h"

template struct VkIirVariants<vk::sse41::Traits>;
template struct VkIirKernels<vk::sse41::Traits>;
