/*
 * Instantiates VkSinCosVariants for the SSSE3 traits in its own translation unit.
 */
#include "vectorkit/vmath/vkSinCos.h"

template struct VkSinCosVariants<vk::ssse3::Traits>;
