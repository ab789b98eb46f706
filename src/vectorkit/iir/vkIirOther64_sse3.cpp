/*
 * Emits the SSE3 row that the table holds at index 2.
 */
#include "vectorkit/iir/vkIirOther64.h"

template struct VkIirOther64Kernels<vk::sse3::Traits>;
