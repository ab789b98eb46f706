/*
 * Instantiates the SSE2 subtraction and multiplication rows that the header declares extern.
 */
#include "vectorkit/convert/vkSubtractScale.h"

template struct VkSubVariants<vk::sse2::Traits>;
template struct VkMulConstantInPlaceVariants<vk::sse2::Traits>;
