/*
 * Instantiates both conversion rows, checked variants and bare kernels, for AVX.
 */
#include "vectorkit/convert/vkConvert.h"

template struct VkConvertVariants<vk::avx::Traits>;
template struct VkConvertKernels<vk::avx::Traits>;
