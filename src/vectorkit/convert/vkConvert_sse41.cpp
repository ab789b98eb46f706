/*
 * Instantiates both conversion rows, checked variants and bare kernels, for SSE4.1.
 */
#include "vectorkit/convert/vkConvert.h"

template struct VkConvertVariants<vk::sse41::Traits>;
template struct VkConvertKernels<vk::sse41::Traits>;
