/*
 * Instantiates the SSE3 subtraction and multiplication rows that the header declares extern.
 */
#include "vectorkit/convert/vkSubtractScale.h"

template struct VkSubVariants<vk::sse3::Traits>;
template struct VkMulConstantInPlaceVariants<vk::sse3::Traits>;
