/*
 * Instantiates the AVX split-format row, pair and final-pass entries included.
 */
#include "vectorkit/fft/vkFftSplit.h"

template struct VkFftSplitKernels<vk::avx::Traits>;
