/*
 * Explicitly instantiates VkComplexVariants with the SSSE3 traits, so its members are emitted
 * here.
 */
#include "vectorkit/basic/vkComplex.h"

template struct VkComplexVariants<vk::ssse3::Traits>;
