#include "vectorkit/convert/vkExtrema.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkMinMaxVariants<vk::x87::Traits>;

constinit const VkTable<VkMinMaxRow> vkMinMaxTable = vkTableOf<VkMinMaxVariants>();

constinit const VkTable<VkExtremaKernelRow> vkExtremaKernelTable{nullptr,
                                                                 &VkExtremaKernels<vk::sse2::Traits>::row,
                                                                 &VkExtremaKernels<vk::sse3::Traits>::row,
                                                                 &VkExtremaKernels<vk::ssse3::Traits>::row,
                                                                 &VkExtremaKernels<vk::sse41::Traits>::row,
                                                                 &VkExtremaKernels<vk::avx::Traits>::row};

VkStatus vkMinMax(const float* src, int32_t len, float* min, float* max) noexcept {
    return vkRowOf(vkMinMaxTable).minMax(src, len, min, max);
}
