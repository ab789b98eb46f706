/*
 * Explicitly instantiates VkMinimumVariants for the SSSE3 traits, emitting its members here.
 */
#include "vectorkit/iir/vkMin.h"

template struct VkMinimumVariants<vk::ssse3::Traits>;
