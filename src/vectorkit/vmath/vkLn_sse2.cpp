/*
 * Defines the SSE2 row, whose addresses instantiate vkLnVariant and vkLnFastVariant.
 */
#include "vectorkit/vmath/vkLn.h"

template struct VkLnVariants<vk::sse2::Traits>;
