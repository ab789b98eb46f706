/*
 * Instantiates only the AVX multiplication; subtraction at this index uses the SSSE3 row.
 */
#include "vectorkit/convert/vkSubtractScale.h"

template struct VkMulConstantInPlaceVariants<vk::avx::Traits>;
