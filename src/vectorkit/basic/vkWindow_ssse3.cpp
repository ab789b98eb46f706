/*
 * Instantiates the window variants for the SSSE3 traits, index 3.
 */
#include "vectorkit/basic/vkWindow.h"

template struct VkWindowVariants<vk::ssse3::Traits>;
