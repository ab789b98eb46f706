/*
 * Emits the SSSE3 row, whose streaming copies touch the source every 64 bytes.
 */
#include "vectorkit/basic/vkCopy.h"

template struct VkCopyVariants<vk::ssse3::Traits>;
