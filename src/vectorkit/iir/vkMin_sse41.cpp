/*
 * Explicitly instantiates VkMinimumVariants for the SSE4.1 traits, emitting its members here.
 */
#include "vectorkit/iir/vkMin.h"

template struct VkMinimumVariants<vk::sse41::Traits>;
