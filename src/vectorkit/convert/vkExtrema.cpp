/*
 * Defines the extrema tables and the entry points vkMinMax and vkMaxIndex, which forward to the
 * variant in the chosen row. The second table holds bare kernels and is not used by either entry
 * point.
 */
#include "vectorkit/convert/vkExtrema.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkExtremaVariants<vk::x87::Traits>;

constinit const VkTable<VkExtremaRow> vkExtremaTable = vkTableOf<VkExtremaVariants>();

// The position is the index: SSE2 stands at 1 and AVX at 5. The null at 0 must stay, as it keeps
// the later rows in place.
constinit const VkTable<VkExtremaKernelRow> vkExtremaKernelTable{nullptr,
                                                                 &VkExtremaKernels<vk::sse2::Traits>::row,
                                                                 &VkExtremaKernels<vk::sse3::Traits>::row,
                                                                 &VkExtremaKernels<vk::ssse3::Traits>::row,
                                                                 &VkExtremaKernels<vk::sse41::Traits>::row,
                                                                 &VkExtremaKernels<vk::avx::Traits>::row};

VkStatus vkMinMax(const float* src, int32_t len, float* min, float* max) noexcept {
    return vkRowOf(vkExtremaTable).minMax(src, len, min, max);
}

// A null `index` is passed on as it is, since the variant handles that case.
VkStatus vkMaxIndex(const float* src, int32_t len, float* max, int32_t* index) noexcept {
    return vkRowOf(vkExtremaTable).maxIndex(src, len, max, index);
}
