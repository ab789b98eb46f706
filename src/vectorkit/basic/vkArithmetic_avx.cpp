/*
 * Instantiates the arithmetic row for AVX, the highest index, 5.
 */
#include "vectorkit/basic/vkArithmetic.h"

template struct VkArithmeticVariants<vk::avx::Traits>;
