/*
 * Emits the SSE4.1 instantiations; a second explicit instantiation elsewhere would break the
 * one-definition rule.
 */
#include "vectorkit/convert/vkExtrema.h"

template struct VkExtremaVariants<vk::sse41::Traits>;
template struct VkExtremaKernels<vk::sse41::Traits>;
