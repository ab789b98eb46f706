// The large-size drivers of the vector indices, for tests and callers that pick an index at run time.

#include "vectorkit/fft/vkFftLarge.h"

constinit const VkTable<VkFftLargeRow> vkFftLargeTable{nullptr,
                                                       &VkFftLargeKernels<vk::sse2::Traits>::row,
                                                       &VkFftLargeKernels<vk::sse3::Traits>::row,
                                                       &VkFftLargeKernels<vk::ssse3::Traits>::row,
                                                       &VkFftLargeKernels<vk::sse41::Traits>::row,
                                                       &VkFftLargeKernels<vk::avx::Traits>::row};
