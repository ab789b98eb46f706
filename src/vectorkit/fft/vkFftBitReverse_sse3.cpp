/*
 * Instantiates the bit-reversal kernels for the SSE3 traits, whose 8-byte table copy walks the
 * source up to 65536 elements, not 32768.
 */
#include "vectorkit/fft/vkFftBitReverse.h"

template struct VkFftBitReverseKernels<vk::sse3::Traits>;
template void vkFftBitReverseInPlace<vk::sse3::Traits>(float* data, int32_t n, const int32_t* table) noexcept;
template void vkFftBitReverseCopy<vk::sse3::Traits>(const float* src, float* dst, int32_t n,
                                                    const int32_t* table) noexcept;
