/*
 * Emits the fill row and its kernels for the SSE3 traits.
 */
#include "vectorkit/basic/vkFill.h"

template struct VkFillVariants<vk::sse3::Traits>;
