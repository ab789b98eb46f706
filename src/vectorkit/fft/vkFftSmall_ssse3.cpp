/*
 * Instantiates the small-FFT tables and variants and the forward and inverse kernel-table getters
 * for SSSE3.
 */
#include "vectorkit/fft/vkFftSmall.h"

template struct VkFftSmallTables<vk::ssse3::Traits>;
template struct VkFftSmallVariants<vk::ssse3::Traits>;
template const VkFftKernelTable& vkFftForwardKernels<vk::ssse3::Traits>() noexcept;
template const VkFftKernelTable& vkFftInverseKernels<vk::ssse3::Traits>() noexcept;
