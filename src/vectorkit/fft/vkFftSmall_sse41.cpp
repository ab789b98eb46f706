/*
 * Instantiates the small-FFT tables and variants and the forward and inverse kernel-table getters
 * for SSE4.1.
 */
#include "vectorkit/fft/vkFftSmall.h"

template struct VkFftSmallTables<vk::sse41::Traits>;
template struct VkFftSmallVariants<vk::sse41::Traits>;
template const VkFftKernelTable& vkFftForwardKernels<vk::sse41::Traits>() noexcept;
template const VkFftKernelTable& vkFftInverseKernels<vk::sse41::Traits>() noexcept;
