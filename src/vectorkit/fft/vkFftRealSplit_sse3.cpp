/*
 * Emits the SSE3 split-pass row that entry 2 of vkFftRealSplitTable addresses.
 */
#include "vectorkit/fft/vkFftRealSplit.h"

template struct VkFftRealSplitKernels<vk::sse3::Traits>;
