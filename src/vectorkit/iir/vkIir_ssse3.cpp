/*
 * Instantiates the IIR filter variants and kernels for the SSSE3 traits.
 */
#include "vectorkit/iir/vkIir.h"

template struct VkIirVariants<vk::ssse3::Traits>;
template struct VkIirKernels<vk::ssse3::Traits>;
