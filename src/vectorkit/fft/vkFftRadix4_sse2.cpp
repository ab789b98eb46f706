/*
 * Emits the radix-4 kernel members for the SSE2 traits here.
 */
#include "vectorkit/fft/vkFftRadix4.h"

template struct VkFftRadix4Kernels<vk::sse2::Traits>;
