/*
 * Instantiates the square variants for the SSE3 traits in this unit.
 */
#include "vectorkit/convert/vkSquare.h"

template struct VkSquareVariants<vk::sse3::Traits>;
