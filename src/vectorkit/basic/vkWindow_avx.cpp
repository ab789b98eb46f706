/*
 * Instantiates the window variants for the AVX traits, index 5.
 */
#include "vectorkit/basic/vkWindow.h"

template struct VkWindowVariants<vk::avx::Traits>;
