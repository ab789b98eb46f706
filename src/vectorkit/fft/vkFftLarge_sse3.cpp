/*
 * Emits the SSE3 large-size drivers and their table row; out of place, every tiled order copies
 * bytes first, then permutes in place.
 */
#include "vectorkit/fft/vkFftLarge.h"

template struct VkFftLargeKernels<vk::sse3::Traits>;
template void vkFftForwardLarge<vk::sse3::Traits>(const VkFftSpec* spec, const float* src, float* dst,
                                                  int32_t m, void* work) noexcept;
template void vkFftInverseLarge<vk::sse3::Traits>(const VkFftSpec* spec, const float* src, float* dst,
                                                  int32_t m, void* work) noexcept;
