/*
 * Instantiates the small-FFT tables and variants and the forward and inverse kernel-table getters
 * for AVX.
 */
#include "vectorkit/fft/vkFftSmall.h"

template struct VkFftSmallTables<vk::avx::Traits>;
template struct VkFftSmallVariants<vk::avx::Traits>;
template const VkFftKernelTable& vkFftForwardKernels<vk::avx::Traits>() noexcept;
template const VkFftKernelTable& vkFftInverseKernels<vk::avx::Traits>() noexcept;
