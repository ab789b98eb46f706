/*
 * Builds the per-index tables of filter and kernel rows, and sends each vkIirFilter64 call through
 * the row vkRowOf picks.
 */
#include "vectorkit/iir/vkIirFilter64.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkIirFilter64Variants<vk::x87::Traits>;

constinit const VkTable<VkIirFilter64Row> vkIirFilter64Table = vkTableOf<VkIirFilter64Variants>();

// Position is the index, sse2 at 1 up to avx at 5, so the order must stay; check for null before
// using entry 0.
constinit const VkTable<VkIirFilter64KernelRow> vkIirFilter64KernelTable{
    nullptr,
    &VkIirFilter64Kernels<vk::sse2::Traits>::row,
    &VkIirFilter64Kernels<vk::sse3::Traits>::row,
    &VkIirFilter64Kernels<vk::ssse3::Traits>::row,
    &VkIirFilter64Kernels<vk::sse41::Traits>::row,
    &VkIirFilter64Kernels<vk::avx::Traits>::row};

VkStatus vkIirFilter64(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
    return vkRowOf(vkIirFilter64Table).filter64(src, dst, len, state);
}
