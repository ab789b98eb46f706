/*
 * Routes the four fill entry points through the row that vkRowOf picks from vkFillTable, and holds
 * the rule by which a large fill writes around the cache.
 */
#include "vectorkit/basic/vkFill.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkFillVariants<vk::x87::Traits>;

constinit const VkTable<VkFillRow> vkFillTable = vkTableOf<VkFillVariants>();

bool vkFillStreams(bool zero, size_t bytes, size_t body, int32_t cacheSize) noexcept {
    constexpr size_t KiB = 1024;
    if (cacheSize <= 0)
        return false;
    const auto cache = static_cast<size_t>(cacheSize);
    // With a 1 MiB cache, clearing exactly 1 MiB streams, but setting 1 MiB does not, because both
    // of its comparisons are strict.
    return zero ? bytes > 512 * KiB && bytes >= cache : bytes > 1024 * KiB && body > cache;
}

VkStatus vkSet(float value, float* dst, int32_t len) noexcept {
    return vkRowOf(vkFillTable).set(value, dst, len);
}

VkStatus vkSet64(uint64_t value, uint64_t* dst, int32_t len) noexcept {
    return vkRowOf(vkFillTable).set64(value, dst, len);
}

VkStatus vkZero(float* dst, int32_t len) noexcept {
    return vkRowOf(vkFillTable).zero(dst, len);
}

VkStatus vkZero64(uint64_t* dst, int32_t len) noexcept {
    return vkRowOf(vkFillTable).zero64(dst, len);
}
