// The bit-reversal kernels of the vector indices, for tests and callers that pick an index at run time.

#include "vectorkit/fft/vkFftBitReverse.h"

constinit const VkTable<VkFftBitReverseRow> vkFftBitReverseTable{
    nullptr,
    &VkFftBitReverseKernels<vk::sse2::Traits>::row,
    &VkFftBitReverseKernels<vk::sse3::Traits>::row,
    &VkFftBitReverseKernels<vk::ssse3::Traits>::row,
    &VkFftBitReverseKernels<vk::sse41::Traits>::row,
    &VkFftBitReverseKernels<vk::avx::Traits>::row};
