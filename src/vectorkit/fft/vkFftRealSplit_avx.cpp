/*
 * Emits the AVX split-pass row that entry 5 of vkFftRealSplitTable addresses.
 */
#include "vectorkit/fft/vkFftRealSplit.h"

template struct VkFftRealSplitKernels<vk::avx::Traits>;
