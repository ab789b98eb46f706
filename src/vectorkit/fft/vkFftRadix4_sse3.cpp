/*
 * Emits the radix-4 kernel members for the SSE3 traits here.
 */
#include "vectorkit/fft/vkFftRadix4.h"

template struct VkFftRadix4Kernels<vk::sse3::Traits>;
