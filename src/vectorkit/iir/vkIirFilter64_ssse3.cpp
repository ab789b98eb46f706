/*
 * Compiles the double-tap filter's two class templates against the SSSE3 traits.
 */
#include "vectorkit/iir/vkIirFilter64.h"

template struct VkIirFilter64Variants<vk::ssse3::Traits>;
template struct VkIirFilter64Kernels<vk::ssse3::Traits>;
