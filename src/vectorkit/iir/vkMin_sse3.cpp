/*
 * Explicitly instantiates VkMinimumVariants for the SSE3 traits, emitting its members here.
 */
#include "vectorkit/iir/vkMin.h"

template struct VkMinimumVariants<vk::sse3::Traits>;
