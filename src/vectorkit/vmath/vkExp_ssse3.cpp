/*
 * Generates VkExpVariants for the SSSE3 traits from the shared template.
 */
#include "vectorkit/vmath/vkExp.h"

template struct VkExpVariants<vk::ssse3::Traits>;
