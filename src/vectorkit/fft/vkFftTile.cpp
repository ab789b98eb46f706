// The tile routines of the vector indices, for tests and callers that pick an index at run time.

#include "vectorkit/fft/vkFftTile.h"

constinit const VkTable<VkFftTileRow> vkFftTileTable{nullptr,
                                                     &VkFftTileKernels<vk::sse2::Traits>::row,
                                                     &VkFftTileKernels<vk::sse3::Traits>::row,
                                                     &VkFftTileKernels<vk::ssse3::Traits>::row,
                                                     &VkFftTileKernels<vk::sse41::Traits>::row,
                                                     &VkFftTileKernels<vk::avx::Traits>::row};
