/*
 * Instantiates the SSE2 arithmetic row, whose vkAdd has the lower streaming threshold.
 */
#include "vectorkit/basic/vkArithmetic.h"

template struct VkArithmeticVariants<vk::sse2::Traits>;
