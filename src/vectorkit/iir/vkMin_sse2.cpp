/*
 * Explicitly instantiates VkMinimumVariants for the SSE2 traits, emitting its members here.
 */
#include "vectorkit/iir/vkMin.h"

template struct VkMinimumVariants<vk::sse2::Traits>;
