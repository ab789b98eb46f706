/*
 * Instantiates the double-tap filter's variants and kernels over the SSE3 traits.
 */
#include "vectorkit/iir/vkIirFilter64.h"

template struct VkIirFilter64Variants<vk::sse3::Traits>;
template struct VkIirFilter64Kernels<vk::sse3::Traits>;
