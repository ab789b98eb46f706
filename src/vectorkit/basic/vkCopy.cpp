/*
 * Instantiates the index 0 row, builds the table over the variants and forwards the float copy and
 * move through the row that vkRowOf picks.
 */
#include "vectorkit/basic/vkCopy.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkCopyVariants<vk::x87::Traits>;

constinit const VkTable<VkCopyRow> vkCopyTable = vkTableOf<VkCopyVariants>();

bool vkCopyStreams(int32_t index, size_t bytes, int32_t cacheSize) noexcept {
    constexpr size_t KiB = 1024;
    // The sign test comes first because the cast would turn a negative size into a huge one.
    if (cacheSize <= 0 || bytes < static_cast<size_t>(cacheSize) / 2)
        return false;
    switch (index) {
    case vkIndexSse2:
        // Exactly 128 KiB does not stream here, while the limits below are inclusive.
        return bytes > 128 * KiB;
    case vkIndexSse3:
        return bytes >= 512 * KiB;
    case vkIndexSsse3:
    case vkIndexSse41:
    case vkIndexAvx:
        return bytes >= 1024 * KiB;
    default:
        return false;
    }
}

VkStatus vkCopy(const float* src, float* dst, int32_t len) noexcept {
    return vkRowOf(vkCopyTable).copy(src, dst, len);
}

VkStatus vkMove(const float* src, float* dst, int32_t len) noexcept {
    return vkRowOf(vkCopyTable).move(src, dst, len);
}
