/*
 * Instantiates the arithmetic row for SSE3, with the 10922-step streaming threshold.
 */
#include "vectorkit/basic/vkArithmetic.h"

template struct VkArithmeticVariants<vk::sse3::Traits>;
