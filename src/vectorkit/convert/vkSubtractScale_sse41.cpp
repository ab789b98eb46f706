/*
 * Instantiates only the SSE4.1 multiplication; subtraction here uses the SSSE3 row.
 */
#include "vectorkit/convert/vkSubtractScale.h"

template struct VkMulConstantInPlaceVariants<vk::sse41::Traits>;
