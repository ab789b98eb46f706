/*
 * Instantiates the window variants for the SSE2 traits, index 1.
 */
#include "vectorkit/basic/vkWindow.h"

template struct VkWindowVariants<vk::sse2::Traits>;
