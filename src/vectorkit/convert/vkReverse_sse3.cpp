/*
 * Emits the SSE3 reversal row, which flips without the byte shuffle.
 */
#include "vectorkit/convert/vkReverse.h"

template struct VkReverseVariants<vk::sse3::Traits>;
