/*
 * Instantiates the small-FFT tables and variants and the forward and inverse kernel-table getters
 * for SSE3.
 */
#include "vectorkit/fft/vkFftSmall.h"

template struct VkFftSmallTables<vk::sse3::Traits>;
template struct VkFftSmallVariants<vk::sse3::Traits>;
template const VkFftKernelTable& vkFftForwardKernels<vk::sse3::Traits>() noexcept;
template const VkFftKernelTable& vkFftInverseKernels<vk::sse3::Traits>() noexcept;
