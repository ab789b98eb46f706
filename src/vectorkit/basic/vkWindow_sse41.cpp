/*
 * Instantiates the window variants for the SSE4.1 traits, index 4.
 */
#include "vectorkit/basic/vkWindow.h"

template struct VkWindowVariants<vk::sse41::Traits>;
