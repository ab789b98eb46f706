/*
 * Emits the fill row for the SSE2 traits, with its kernels.
 */
#include "vectorkit/basic/vkFill.h"

template struct VkFillVariants<vk::sse2::Traits>;
