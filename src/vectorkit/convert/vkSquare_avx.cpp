/*
 * Instantiates the square variants for the AVX traits in this unit.
 */
#include "vectorkit/convert/vkSquare.h"

template struct VkSquareVariants<vk::avx::Traits>;
