/*
 * Instantiates VkPowConstantVariants for the SSSE3 traits, emitting its members here.
 */
#include "vectorkit/vmath/vkPowConstant.h"

template struct VkPowConstantVariants<vk::ssse3::Traits>;
