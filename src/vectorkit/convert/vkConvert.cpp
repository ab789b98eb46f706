/*
 * Defines the two conversion tables and the entry points for int16 and int32 to float. An entry
 * point picks a row of the first table and forwards its arguments unchanged, so argument checks
 * are left to the variant.
 */
#include "vectorkit/convert/vkConvert.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkConvertVariants<vk::x87::Traits>;

constinit const VkTable<VkConvertRow> vkConvertTable = vkTableOf<VkConvertVariants>();

// Entries stand in index order, 0 to 5, so a reordering would pair an index with another's
// kernels. Index 0 is null: test the row before reading a kernel from it.
constinit const VkTable<VkConvertKernelRow> vkConvertKernelTable{nullptr,
                                                                 &VkConvertKernels<vk::sse2::Traits>::row,
                                                                 &VkConvertKernels<vk::sse3::Traits>::row,
                                                                 &VkConvertKernels<vk::ssse3::Traits>::row,
                                                                 &VkConvertKernels<vk::sse41::Traits>::row,
                                                                 &VkConvertKernels<vk::avx::Traits>::row};

VkStatus vkConvertInt16ToFloat(const int16_t* src, float* dst, int32_t len) noexcept {
    return vkRowOf(vkConvertTable).int16ToFloat(src, dst, len);
}

VkStatus vkConvertInt32ToFloat(const int32_t* src, float* dst, int32_t len) noexcept {
    return vkRowOf(vkConvertTable).int32ToFloat(src, dst, len);
}
