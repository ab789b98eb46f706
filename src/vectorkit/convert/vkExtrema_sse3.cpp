/*
 * Emits the SSE3 instantiations; member definitions must be visible through the header.
 */
#include "vectorkit/convert/vkExtrema.h"

template struct VkExtremaVariants<vk::sse3::Traits>;
template struct VkExtremaKernels<vk::sse3::Traits>;
