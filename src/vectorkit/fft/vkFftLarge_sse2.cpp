/*
 * Emits the SSE2 large-size drivers and their table row; out of place, tiled orders below 19
 * gather straight from the source.
 */
#include "vectorkit/fft/vkFftLarge.h"

template struct VkFftLargeKernels<vk::sse2::Traits>;
template void vkFftForwardLarge<vk::sse2::Traits>(const VkFftSpec* spec, const float* src, float* dst,
                                                  int32_t m, void* work) noexcept;
template void vkFftInverseLarge<vk::sse2::Traits>(const VkFftSpec* spec, const float* src, float* dst,
                                                  int32_t m, void* work) noexcept;
