/*
 * Emits the SSSE3 instantiations, separate types from those of the other traits.
 */
#include "vectorkit/convert/vkExtrema.h"

template struct VkExtremaVariants<vk::ssse3::Traits>;
template struct VkExtremaKernels<vk::ssse3::Traits>;
