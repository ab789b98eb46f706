/*
 * Instantiates the small-FFT tables and variants and the forward and inverse kernel-table getters
 * for SSE2.
 */
#include "vectorkit/fft/vkFftSmall.h"

template struct VkFftSmallTables<vk::sse2::Traits>;
template struct VkFftSmallVariants<vk::sse2::Traits>;
template const VkFftKernelTable& vkFftForwardKernels<vk::sse2::Traits>() noexcept;
template const VkFftKernelTable& vkFftInverseKernels<vk::sse2::Traits>() noexcept;
