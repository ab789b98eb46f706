/*
 * Instantiates the bit-reversal row and the in-place and copying permutations of complex floats
 * for the AVX traits.
 */
#include "vectorkit/fft/vkFftBitReverse.h"

template struct VkFftBitReverseKernels<vk::avx::Traits>;
template void vkFftBitReverseInPlace<vk::avx::Traits>(float* data, int32_t n, const int32_t* table) noexcept;
template void vkFftBitReverseCopy<vk::avx::Traits>(const float* src, float* dst, int32_t n,
                                                   const int32_t* table) noexcept;
