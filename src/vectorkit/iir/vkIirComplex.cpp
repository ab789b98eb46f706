/*
 * Fills the per-index table of complex float filter kernels with row addresses that are fixed
 * before any dynamic initialization runs.
 */
#include "vectorkit/iir/vkIirComplex.h"

// Index 0 holds null, so only indices 1 to 5 lead to callable kernels.
constinit const VkTable<VkIirComplexRow> vkIirComplexTable{nullptr,
                                                           &VkIirComplexVariants<vk::sse2::Traits>::row,
                                                           &VkIirComplexVariants<vk::sse2::Traits>::row,
                                                           &VkIirComplexVariants<vk::ssse3::Traits>::row,
                                                           &VkIirComplexVariants<vk::ssse3::Traits>::row,
                                                           &VkIirComplexVariants<vk::ssse3::Traits>::row};
