/*
 * Instantiates both conversion rows, checked variants and bare kernels, for SSSE3.
 */
#include "vectorkit/convert/vkConvert.h"

template struct VkConvertVariants<vk::ssse3::Traits>;
template struct VkConvertKernels<vk::ssse3::Traits>;
