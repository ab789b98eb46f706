// The table of the vector indices' split-format transforms.

#include "vectorkit/fft/vkFftSplit.h"

// The rows stand in processor-index order, SSE2 at 1 up to AVX at 5. Only their addresses are
// taken, which keeps this a constant initialisation, as constinit demands.
constinit const VkTable<VkFftSplitRow> vkFftSplitTable{nullptr,
                                                       &VkFftSplitKernels<vk::sse2::Traits>::row,
                                                       &VkFftSplitKernels<vk::sse3::Traits>::row,
                                                       &VkFftSplitKernels<vk::ssse3::Traits>::row,
                                                       &VkFftSplitKernels<vk::sse41::Traits>::row,
                                                       &VkFftSplitKernels<vk::avx::Traits>::row};
