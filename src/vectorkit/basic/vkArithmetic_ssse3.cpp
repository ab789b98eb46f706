/*
 * Instantiates the arithmetic row for the SSSE3 traits in vkArithmeticTable.
 */
#include "vectorkit/basic/vkArithmetic.h"

template struct VkArithmeticVariants<vk::ssse3::Traits>;
