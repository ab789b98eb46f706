/*
 * Instantiates the window variants for the SSE3 traits, index 2.
 */
#include "vectorkit/basic/vkWindow.h"

template struct VkWindowVariants<vk::sse3::Traits>;
