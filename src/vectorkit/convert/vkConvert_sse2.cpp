/*
 * Instantiates both conversion rows for SSE2; the byte-widening slots are null.
 */
#include "vectorkit/convert/vkConvert.h"

template struct VkConvertVariants<vk::sse2::Traits>;
template struct VkConvertKernels<vk::sse2::Traits>;
