/*
 * Emits the SSSE3 large-size drivers and their table row; out of place, untiled orders below 18
 * use the permuting copy.
 */
#include "vectorkit/fft/vkFftLarge.h"

template struct VkFftLargeKernels<vk::ssse3::Traits>;
template void vkFftForwardLarge<vk::ssse3::Traits>(const VkFftSpec* spec, const float* src, float* dst,
                                                   int32_t m, void* work) noexcept;
template void vkFftInverseLarge<vk::ssse3::Traits>(const VkFftSpec* spec, const float* src, float* dst,
                                                   int32_t m, void* work) noexcept;
