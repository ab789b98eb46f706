// The table of the vector indices' split passes.

#include "vectorkit/fft/vkFftRealSplit.h"

// Position is the vector index, so the order of the entries matters: null at 0, SSE2 at 1, up to
// AVX at 5. constinit fixes the addresses before any dynamic initialisation can read them.
constinit const VkTable<VkFftRealSplitRow> vkFftRealSplitTable{nullptr,
                                                               &VkFftRealSplitKernels<vk::sse2::Traits>::row,
                                                               &VkFftRealSplitKernels<vk::sse3::Traits>::row,
                                                               &VkFftRealSplitKernels<vk::ssse3::Traits>::row,
                                                               &VkFftRealSplitKernels<vk::sse41::Traits>::row,
                                                               &VkFftRealSplitKernels<vk::avx::Traits>::row};
