/*
 * Emits the row that the 16-bit table uses at indices 1 and 2.
 */
#include "vectorkit/iir/vkIirInt16.h"

template struct VkIirInt16Kernels<vk::sse2::Traits>;
