/*
 * Instantiates the square variants for the SSE2 traits in this unit.
 */
#include "vectorkit/convert/vkSquare.h"

template struct VkSquareVariants<vk::sse2::Traits>;
