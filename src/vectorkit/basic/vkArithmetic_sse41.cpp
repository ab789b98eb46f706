/*
 * Instantiates the arithmetic row for the SSE4.1 traits in vkArithmeticTable.
 */
#include "vectorkit/basic/vkArithmetic.h"

template struct VkArithmeticVariants<vk::sse41::Traits>;
