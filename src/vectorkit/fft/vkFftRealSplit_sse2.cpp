/*
 * Emits the SSE2 split-pass row that entry 1 of vkFftRealSplitTable addresses.
 */
#include "vectorkit/fft/vkFftRealSplit.h"

template struct VkFftRealSplitKernels<vk::sse2::Traits>;
