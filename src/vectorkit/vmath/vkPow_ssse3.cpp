/*
 * Instantiates VkPowVariants for the SSSE3 traits, emitting its members here.
 */
#include "vectorkit/vmath/vkPow.h"

template struct VkPowVariants<vk::ssse3::Traits>;
