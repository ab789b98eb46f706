/*
 * Instantiates both conversion rows for SSE3, the lowest index with byte-widening kernels.
 */
#include "vectorkit/convert/vkConvert.h"

template struct VkConvertVariants<vk::sse3::Traits>;
template struct VkConvertKernels<vk::sse3::Traits>;
