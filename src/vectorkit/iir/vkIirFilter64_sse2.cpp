/*
 * Emits the SSE2 instantiations of the double-tap filter's two templates.
 */
#include "vectorkit/iir/vkIirFilter64.h"

template struct VkIirFilter64Variants<vk::sse2::Traits>;
template struct VkIirFilter64Kernels<vk::sse2::Traits>;
