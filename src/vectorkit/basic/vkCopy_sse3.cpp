/*
 * Emits the SSE3 row, whose copies stream only from 512 KiB up.
 */
#include "vectorkit/basic/vkCopy.h"

template struct VkCopyVariants<vk::sse3::Traits>;
