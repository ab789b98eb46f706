/*
 * Emits the SSE4.1 row, which shares its streaming limit with SSSE3 and AVX.
 */
#include "vectorkit/basic/vkCopy.h"

template struct VkCopyVariants<vk::sse41::Traits>;
