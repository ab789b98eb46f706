/*
 * Emits the SSE2 instantiations here, whether or not anything in this unit uses them.
 */
#include "vectorkit/convert/vkExtrema.h"

template struct VkExtremaVariants<vk::sse2::Traits>;
template struct VkExtremaKernels<vk::sse2::Traits>;
