/*
 * Maps each processor index to a row of 16-bit sample kernels.
 */
#include "vectorkit/iir/vkIirInt16.h"

// Constant-initialised from addresses alone, so other static initialisers may read it; index 0
// must be tested for null.
constinit const VkTable<VkIirInt16Row> vkIirInt16Table{nullptr,
                                                       &VkIirInt16Kernels<vk::sse2::Traits>::row,
                                                       &VkIirInt16Kernels<vk::sse2::Traits>::row,
                                                       &VkIirInt16Kernels<vk::ssse3::Traits>::row,
                                                       &VkIirInt16Kernels<vk::ssse3::Traits>::row,
                                                       &VkIirInt16Kernels<vk::ssse3::Traits>::row};
