/*
 * Emits the SSE4.1 split-pass row that entry 4 of vkFftRealSplitTable addresses.
 */
#include "vectorkit/fft/vkFftRealSplit.h"

template struct VkFftRealSplitKernels<vk::sse41::Traits>;
