/*
 * Instantiates the SSE3 split-format row; pair and final-pass entries stay null.
 */
#include "vectorkit/fft/vkFftSplit.h"

template struct VkFftSplitKernels<vk::sse3::Traits>;
