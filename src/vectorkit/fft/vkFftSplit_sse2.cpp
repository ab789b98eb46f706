/*
 * Instantiates the SSE2 split-format row; pair and final-pass entries stay null.
 */
#include "vectorkit/fft/vkFftSplit.h"

template struct VkFftSplitKernels<vk::sse2::Traits>;
