/*
 * Instantiates the square variants for the SSSE3 traits in this unit.
 */
#include "vectorkit/convert/vkSquare.h"

template struct VkSquareVariants<vk::ssse3::Traits>;
