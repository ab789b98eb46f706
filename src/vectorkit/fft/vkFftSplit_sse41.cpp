/*
 * Instantiates the SSE4.1 split-format row, pair and final-pass entries included.
 */
#include "vectorkit/fft/vkFftSplit.h"

template struct VkFftSplitKernels<vk::sse41::Traits>;
