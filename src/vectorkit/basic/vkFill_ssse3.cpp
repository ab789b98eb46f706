/*
 * Emits the fill row for the SSSE3 traits, with its kernels.
 */
#include "vectorkit/basic/vkFill.h"

template struct VkFillVariants<vk::ssse3::Traits>;
