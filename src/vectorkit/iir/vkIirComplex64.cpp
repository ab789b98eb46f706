/*
 * Publishes the complex double filter kernels by vector index.
 */
#include "vectorkit/iir/vkIirComplex64.h"

// Only the row's address is stored, so constant initialization suffices.
constinit const VkTable<VkIirComplex64Row> vkIirComplex64Table{
    nullptr,
    &VkIirComplex64Variants<vk::sse2::Traits>::row,
    &VkIirComplex64Variants<vk::sse2::Traits>::row,
    &VkIirComplex64Variants<vk::sse2::Traits>::row,
    &VkIirComplex64Variants<vk::sse2::Traits>::row,
    &VkIirComplex64Variants<vk::sse2::Traits>::row};
