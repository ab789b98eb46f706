/*
 * Emits the SSE4.1 reversal row, flipping 8- and 16-bit lanes by byte shuffle.
 */
#include "vectorkit/convert/vkReverse.h"

template struct VkReverseVariants<vk::sse41::Traits>;
