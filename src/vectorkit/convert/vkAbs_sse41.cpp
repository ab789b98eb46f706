/*
 * Instantiates the SSE4.1 absolute-value row, whose integer steps match those of SSSE3.
 */
#include "vectorkit/convert/vkAbs.h"

template struct VkAbsVariants<vk::sse41::Traits>;
