/*
 * Instantiates the square variants for the SSE4.1 traits in this unit.
 */
#include "vectorkit/convert/vkSquare.h"

template struct VkSquareVariants<vk::sse41::Traits>;
