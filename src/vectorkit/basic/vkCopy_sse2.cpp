/*
 * Emits the SSE2 row, whose streaming copies touch the source every 32 bytes.
 */
#include "vectorkit/basic/vkCopy.h"

template struct VkCopyVariants<vk::sse2::Traits>;
