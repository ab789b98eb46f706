/*
 * Instantiates the logarithm's AVX row, which pulls in both array functions.
 */
#include "vectorkit/vmath/vkLn.h"

template struct VkLnVariants<vk::avx::Traits>;
