/*
 * Forwards 4-byte pixel copies and fills to the table row picked for the processor, and makes the
 * decisions their kernels need before writing. vkImageRunsOf first reduces a rectangle to runs or
 * refuses it. The streaming choices then weigh the byte total it worked out.
 */
#include "vectorkit/image/vkImage.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkImageVariants<vk::x87::Traits>;

constinit const VkTable<VkImageRow> vkImageTable = vkTableOf<VkImageVariants>();

bool vkImageRunsOf(int32_t width, int32_t pixelBytes, int32_t height, int32_t srcStep, int32_t dstStep,
                   VkImageRuns& runs, uint64_t addressable) noexcept {
    const uint64_t rowBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(pixelBytes);
    // For 4-byte pixels the largest product, 4 × (2^31 - 1)^2, still fits in 64 bits.
    const uint64_t totalBytes = rowBytes * static_cast<uint64_t>(height);
    // A negative step never equals a row length, so bottom-up images go row by row. 100 pixels of
    // 4 bytes merge only when both steps are 400.
    const bool merged = static_cast<int64_t>(srcStep) == static_cast<int64_t>(rowBytes) &&
                        static_cast<int64_t>(dstStep) == static_cast<int64_t>(rowBytes);
    const uint64_t runBytes = merged ? totalBytes : rowBytes;
    // Refusal comes before the first write to runs, which then keeps its old contents.
    if (runBytes > addressable || runBytes > SIZE_MAX)
        return false;
    runs.rowBytes = static_cast<size_t>(rowBytes);
    runs.runBytes = static_cast<size_t>(runBytes);
    runs.runs = merged ? 1 : height;
    runs.totalBytes = totalBytes;
    runs.merged = merged;
    return true;
}

bool vkImageCopyStreams(int32_t index, const VkImageRuns& runs, VkCacheSizeQuery cacheSize) noexcept {
    constexpr uint64_t MiB = 1024 * 1024;
    switch (index) {
    case vkIndexSse2:
    case vkIndexSse3:
        return runs.totalBytes > MiB;
    case vkIndexSsse3:
    case vkIndexSse41:
    case vkIndexAvx: {
        if (runs.runBytes < 64 || runs.totalBytes < 2 * MiB)
            return false;
        int32_t cache = 0;
        if (cacheSize(&cache) != vkOk)
            return false;
        // The copy kernel's own rule: at least half the cache (and above its limit, which 2 MiB passes).
        const uint64_t bytes = runs.totalBytes < SIZE_MAX ? runs.totalBytes : SIZE_MAX;
        // Only a single run was checked against size_t, so unmerged rows can total more in a
        // 32-bit build; the clamp keeps this cast from wrapping.
        return vkCopyStreams(index, static_cast<size_t>(bytes), cache);
    }
    default:
        return false;
    }
}

bool vkImageSetStreams(int32_t index, uint64_t totalBytes, VkCacheSizeQuery cacheSize) noexcept {
    constexpr uint64_t KiB = 1024;
    if (index == vkIndexX87)
        return false;
    const uint64_t threshold = index == vkIndexSse2 ? 512 * KiB : 1024 * KiB;
    if (totalBytes <= threshold)
        return false;
    int32_t cache = 0;
    // With an 8 MiB cache, a 4 MiB fill passes the threshold yet is not streamed.
    return cacheSize(&cache) == vkOk && cache > 0 && totalBytes >= static_cast<uint64_t>(cache);
}

VkStatus vkImageCopy4(const void* src, int32_t srcStep, void* dst, int32_t dstStep, int32_t width,
                      int32_t height) noexcept {
    return vkRowOf(vkImageTable).copy4(src, srcStep, dst, dstStep, width, height);
}

VkStatus vkImageSet4(const void* pixel, void* dst, int32_t dstStep, int32_t width, int32_t height) noexcept {
    return vkRowOf(vkImageTable).set4(pixel, dst, dstStep, width, height);
}
