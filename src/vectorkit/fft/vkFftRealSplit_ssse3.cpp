/*
 * Emits the SSSE3 split-pass row that entry 3 of vkFftRealSplitTable addresses.
 */
#include "vectorkit/fft/vkFftRealSplit.h"

template struct VkFftRealSplitKernels<vk::ssse3::Traits>;
