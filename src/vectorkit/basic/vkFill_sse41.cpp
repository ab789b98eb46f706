/*
 * Emits the fill row and its kernels for the SSE4.1 traits.
 */
#include "vectorkit/basic/vkFill.h"

template struct VkFillVariants<vk::sse41::Traits>;
