/*
 * Emits the AVX row, whose copies stream only from 1 MiB up.
 */
#include "vectorkit/basic/vkCopy.h"

template struct VkCopyVariants<vk::avx::Traits>;
