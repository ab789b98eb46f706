/*
 * Instantiates the AVX absolute-value row, whose integer kernels use the packed absolute-value
 * instructions.
 */
#include "vectorkit/convert/vkAbs.h"

template struct VkAbsVariants<vk::avx::Traits>;
