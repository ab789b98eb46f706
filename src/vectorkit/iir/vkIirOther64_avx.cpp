/*
 * Emits the AVX row that the table holds at index 5.
 */
#include "vectorkit/iir/vkIirOther64.h"

template struct VkIirOther64Kernels<vk::avx::Traits>;
