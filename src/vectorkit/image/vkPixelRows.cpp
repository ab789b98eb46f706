/*
 * Lists the row kernel sets in processor index order, with the pointers set before dynamic
 * initialization runs.
 */
#include "vectorkit/image/vkPixelRows.h"

constinit const VkTable<VkPixelRowKernels> vkPixelRowTable{
    nullptr,
    &VkPixelRowSet<vk::sse2::Traits>::row,
    &VkPixelRowSet<vk::sse3::Traits>::row,
    &VkPixelRowSet<vk::ssse3::Traits>::row,
    &VkPixelRowSet<vk::sse41::Traits>::row,
    &VkPixelRowSet<vk::avx::Traits>::row,
};
