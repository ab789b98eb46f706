// The table of the vector indices' radix-4 transforms.

#include "vectorkit/fft/vkFftRadix4.h"

// The position in the list is the index, so the order of the entries must follow each Traits'
// kIndex. constinit guarantees that the table is filled before any dynamic initializer can read
// it.
constinit const VkTable<VkFftRadix4Row> vkFftRadix4Table{nullptr,
                                                         &VkFftRadix4Kernels<vk::sse2::Traits>::row,
                                                         &VkFftRadix4Kernels<vk::sse3::Traits>::row,
                                                         &VkFftRadix4Kernels<vk::ssse3::Traits>::row,
                                                         &VkFftRadix4Kernels<vk::sse41::Traits>::row,
                                                         &VkFftRadix4Kernels<vk::avx::Traits>::row};
