/*
 * Instantiates the SSSE3 split-format row, pair and final-pass entries included.
 */
#include "vectorkit/fft/vkFftSplit.h"

template struct VkFftSplitKernels<vk::ssse3::Traits>;
