// The kernel tables of every index, for tests and callers that pick an index at run time. Index 0's tables
// are its own (vkFftPlainKernels.cpp).

#include "vectorkit/fft/vkFftSmall.h"

template struct VkFftSmallVariants<vk::x87::Traits>;

constinit const VkTable<VkFftSmallRow> vkFftSmallTable = vkTableOf<VkFftSmallVariants>();
