/*
 * Generates the double-tap filter's variant and kernel members for SSE4.1 traits.
 */
#include "vectorkit/iir/vkIirFilter64.h"

template struct VkIirFilter64Variants<vk::sse41::Traits>;
template struct VkIirFilter64Kernels<vk::sse41::Traits>;
