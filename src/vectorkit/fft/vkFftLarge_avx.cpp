/*
 * Instantiates the large-size forward and inverse drivers for the AVX traits, with the row of
 * pointers through which vkFftLargeTable reaches them.
 */
#include "vectorkit/fft/vkFftLarge.h"

template struct VkFftLargeKernels<vk::avx::Traits>;
template void vkFftForwardLarge<vk::avx::Traits>(const VkFftSpec* spec, const float* src, float* dst,
                                                 int32_t m, void* work) noexcept;
template void vkFftInverseLarge<vk::avx::Traits>(const VkFftSpec* spec, const float* src, float* dst,
                                                 int32_t m, void* work) noexcept;
