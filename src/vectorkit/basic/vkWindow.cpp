/*
 * Sends the three in-place windows through the row that vkRowOf picks from vkWindowTable, and
 * fills two more tables, ordered by processor index, with kernels that check no arguments.
 */
#include "vectorkit/basic/vkWindow.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkWindowVariants<vk::x87::Traits>;

constinit const VkTable<VkWindowRow> vkWindowTable = vkTableOf<VkWindowVariants>();

// Slot 0 is null, so code that indexes this table must rule out index 0 before it reads a kernel.
constinit const std::array<const VkBlackmanKernelRow*, vkIndexCount> vkBlackmanKernelTable{
    nullptr,
    &VkWindowVariants<vk::sse2::Traits>::blackmanKernels,
    &VkWindowVariants<vk::sse3::Traits>::blackmanKernels,
    &VkWindowVariants<vk::ssse3::Traits>::blackmanKernels,
    &VkWindowVariants<vk::sse41::Traits>::blackmanKernels,
    &VkWindowVariants<vk::avx::Traits>::blackmanKernels,
};

// Position is the processor index, so entries must stay in this order; slot 0 is filled here too.
constinit const std::array<const VkWindowFormRow*, vkIndexCount> vkWindowFormTable{
    &VkWindowVariants<vk::x87::Traits>::forms,   &VkWindowVariants<vk::sse2::Traits>::forms,
    &VkWindowVariants<vk::sse3::Traits>::forms,  &VkWindowVariants<vk::ssse3::Traits>::forms,
    &VkWindowVariants<vk::sse41::Traits>::forms, &VkWindowVariants<vk::avx::Traits>::forms,
};

VkStatus vkWindowBartlett(float* srcdst, int32_t len) noexcept {
    return vkRowOf(vkWindowTable).bartlett(srcdst, len);
}

VkStatus vkWindowHann(float* srcdst, int32_t len) noexcept {
    return vkRowOf(vkWindowTable).hann(srcdst, len);
}

VkStatus vkWindowBlackman(float* srcdst, int32_t len) noexcept {
    return vkRowOf(vkWindowTable).blackman(srcdst, len);
}
