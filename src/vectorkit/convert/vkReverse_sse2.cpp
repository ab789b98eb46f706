/*
 * Emits the SSE2 reversal row, where bytes flip by shifts and word shuffles.
 */
#include "vectorkit/convert/vkReverse.h"

template struct VkReverseVariants<vk::sse2::Traits>;
