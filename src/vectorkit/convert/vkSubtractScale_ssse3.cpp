/*
 * Instantiates the SSSE3 multiplication, and the subtraction row that fills three table slots.
 */
#include "vectorkit/convert/vkSubtractScale.h"

template struct VkSubVariants<vk::ssse3::Traits>;
template struct VkMulConstantInPlaceVariants<vk::ssse3::Traits>;
