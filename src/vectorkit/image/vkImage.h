#pragma once

// Copy and fill of rectangles of 4-byte pixels: vkImageCopy4 and vkImageSet4. A rectangle is the address
// of its first pixel and a row step in bytes of either sign; pixels are opaque 4-byte values. Rows that
// lie back to back are handled as one run, and large images are written around the cache, with the
// choice made once per call. All lengths are worked out in 64 bits.

#include "vectorkit/dispatch/vkCacheSize.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"
#include "vectorkit/image/vkPixelRows.h"

#include <cstddef>
#include <cstdint>

/// How a rectangle is walked: `runs` runs of `runBytes` bytes, one run when the rows lie back to back.
struct VkImageRuns {
    /// width × pixel bytes.
    size_t rowBytes = 0;
    /// rowBytes × height when merged, else rowBytes.
    size_t runBytes = 0;
    /// 1 when merged, else the height.
    int32_t runs = 0;
    /// rowBytes × height, whether merged or not: what the choice of streaming stores weighs.
    uint64_t totalBytes = 0;
    bool merged = false;
};

/// The runs of `height` rows of `width` pixels of `pixelBytes` bytes (all at least 1), merged when both
/// steps equal the row length. False when a row, or the merged rows, would be longer than `addressable`
/// bytes: no such rectangle lies in memory (only a 32-bit build meets one).
bool vkImageRunsOf(int32_t width, int32_t pixelBytes, int32_t height, int32_t srcStep, int32_t dstStep,
                   VkImageRuns& runs, uint64_t addressable = SIZE_MAX) noexcept;

/// The cache size query that the streaming choices ask; tests describe other processors with their own.
using VkCacheSizeQuery = VkStatus (*)(int32_t* size) noexcept;

/// Whether an image copy at processor index `index` writes around the cache. Indices 1 and 2: images above
/// 1 MiB. Indices 3 to 5: runs of at least 64 bytes, in all at least 2 MiB and at least half the largest
/// cache, which is asked only then; an unknown cache never streams. Index 0 never streams.
bool vkImageCopyStreams(int32_t index, const VkImageRuns& runs,
                        VkCacheSizeQuery cacheSize = &vkGetCacheSize) noexcept;

/// Whether an image fill at `index` writes around the cache: images above 512 KiB (index 1) or 1 MiB
/// (indices 2 to 5) ask for the cache size, and stream when it is known and the image is at least as large.
/// Index 0 never streams.
bool vkImageSetStreams(int32_t index, uint64_t totalBytes,
                       VkCacheSizeQuery cacheSize = &vkGetCacheSize) noexcept;

/// `runs` runs from `src` to `dst`, each address advancing by its step between runs.
template <class T>
void vkImageCopyRuns(const unsigned char* src, int32_t srcStep, unsigned char* dst, int32_t dstStep,
                     const VkImageRuns& runs, bool streaming) noexcept {
    for (int32_t r = 0;; ++r) {
        if constexpr (T::kIndex == vkIndexX87) {
            for (size_t i = 0; i < runs.runBytes; ++i)
                dst[i] = src[i];
        } else {
            vkRowCopyKernel<T>(src, dst, runs.runBytes, streaming ? 1 : 0);
        }
        if (r + 1 == runs.runs)
            return;
        src += srcStep;
        dst += dstStep;
    }
}

template <class T>
VkStatus vkImageCopy4Kernel(const void* src, int32_t srcStep, void* dst, int32_t dstStep, int32_t width,
                            int32_t height) noexcept {
    VkImageRuns runs;
    if (!vkImageRunsOf(width, 4, height, srcStep, dstStep, runs))
        return vkErrSize;
    vkImageCopyRuns<T>(static_cast<const unsigned char*>(src), srcStep, static_cast<unsigned char*>(dst),
                       dstStep, runs, vkImageCopyStreams(T::kIndex, runs));
    return vkOk;
}

template <class T>
VkStatus vkImageSet4Kernel(const void* pixel, void* dst, int32_t dstStep, int32_t width,
                           int32_t height) noexcept {
    VkImageRuns runs;
    if (!vkImageRunsOf(width, 4, height, dstStep, dstStep, runs))
        return vkErrSize;
    // The cache is asked and the pixel read before anything is written.
    const bool streaming = vkImageSetStreams(T::kIndex, runs.totalBytes);
    unsigned char pattern[4];
    __builtin_memcpy(pattern, pixel, 4);
    auto* row = static_cast<unsigned char*>(dst);
    for (int32_t r = 0;; ++r) {
        if constexpr (T::kIndex == vkIndexX87) {
            for (size_t i = 0; i < runs.runBytes; ++i)
                row[i] = pattern[i % 4];
        } else {
            vkRowFillKernel<T, 4>(pattern, row, runs.runBytes, streaming ? 1 : 0);
        }
        if (r + 1 == runs.runs)
            return vkOk;
        row += dstStep;
    }
}

struct VkImageRow {
    VkStatus (*copy4)(const void* src, int32_t srcStep, void* dst, int32_t dstStep, int32_t width,
                      int32_t height) noexcept;
    VkStatus (*set4)(const void* pixel, void* dst, int32_t dstStep, int32_t width, int32_t height) noexcept;
};

template <class T> struct VkImageVariants { static const VkImageRow row; };

template <class T> const VkImageRow VkImageVariants<T>::row{&vkImageCopy4Variant<T>, &vkImageSet4Variant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkImageVariants);

extern const VkTable<VkImageRow> vkImageTable;
