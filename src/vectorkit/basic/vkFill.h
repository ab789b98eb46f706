#pragma once

// Fill and zero: vkSet, vkSet64, vkZero and vkZero64, over one kernel that writes a repeating 8-byte
// pattern (a 4-byte value given twice, or zero). Every kit unit that clears memory calls the zero kernel of
// its own index (vkZeroVariant<T>, vkZeroBytesKernel<T>). Beside them a fill of 16-byte elements, which no
// entry point reaches.

#include "vectorkit/basic/vkBytes.h"
#include "vectorkit/dispatch/vkCacheSize.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <cstddef>
#include <cstdint>

/// Whether a fill of `bytes` bytes, `body` of them from the destination's first aligned byte on, writes
/// around a largest cache of `cacheSize` bytes (0 or less: unknown, never): a fill above 1 MiB whose body is
/// larger than the cache, a clearing above 512 KiB of at least the cache's size.
bool vkFillStreams(bool zero, size_t bytes, size_t body, int32_t cacheSize) noexcept;

template <class T> struct VkFillSteps {
    using Wide = VkBytesWide<T>;
    using Bytes16 = VkBytes16<T>;

    /// Below this no fill can stream.
    static constexpr size_t kStreamingFloor = 512 * 1024;

    /// Fewer than 16 bytes: two overlapping 8-byte or 4-byte stores, or single bytes.
    static void Small(unsigned char* dst, uint64_t pattern, size_t n) noexcept {
        if (n >= 8) {
            vkStore64<T>(dst, pattern);
            vkStore64<T>(dst + n - 8, vkPatternAt<T>(pattern, n - 8));
        } else if (n >= 4) {
            vkStore32<T>(dst, static_cast<uint32_t>(pattern));
            vkStore32<T>(dst + n - 4, static_cast<uint32_t>(vkPatternAt<T>(pattern, n - 4)));
        } else {
            for (size_t i = 0; i < n; ++i)
                dst[i] = static_cast<unsigned char>(vkPatternAt<T>(pattern, i));
        }
    }

    /// Fewer than two wide pieces: 16-byte pieces, the last one ending at the array's end.
    static void Medium(unsigned char* dst, uint64_t pattern, size_t n) noexcept {
        size_t offset = 0;
        for (; offset + 16 <= n; offset += 16)
            Bytes16::Splat(vkPatternAt<T>(pattern, offset)).Store(dst + offset);
        if (offset < n)
            Bytes16::Splat(vkPatternAt<T>(pattern, n - 16)).Store(dst + n - 16);
    }

    /// `n` bytes of the pattern, which starts at `dst`; `zero` only chooses the streaming rule.
    static void Fill(unsigned char* dst, uint64_t pattern, size_t n, bool zero) noexcept {
        constexpr size_t W = Wide::kBytes;
        if (n < 16) {
            Small(dst, pattern, n);
            return;
        }
        if (n < 2 * W) {
            Medium(dst, pattern, n);
            return;
        }
        // One unaligned piece at the start, aligned pieces from the next boundary on, one unaligned piece
        // that ends at the end; the pieces overlap with the same bytes.
        Wide::Splat(pattern).Store(dst);
        const size_t head = vkBytesToAlignment<T>(dst, W);
        const size_t body = (n - head) / W * W;
        const Wide piece = Wide::Splat(vkPatternAt<T>(pattern, head));
        unsigned char* const begin = dst + head;
        unsigned char* const end = begin + body;
        int32_t cacheSize = 0;
        if (n > kStreamingFloor && vkGetCacheSize(&cacheSize) == vkOk &&
            vkFillStreams(zero, n, body, cacheSize)) {
            for (unsigned char* p = begin; p < end; p += W)
                piece.StoreStream(p);
            vkStoreFence<T>();
        } else {
            unsigned char* p = begin;
            for (; p + 4 * W <= end; p += 4 * W) {
                piece.StoreAligned(p);
                piece.StoreAligned(p + W);
                piece.StoreAligned(p + 2 * W);
                piece.StoreAligned(p + 3 * W);
            }
            for (; p < end; p += W)
                piece.StoreAligned(p);
        }
        if (head + body < n)
            Wide::Splat(vkPatternAt<T>(pattern, n - W)).Store(dst + n - W);
    }

    /// Index 0: 8 bytes at a time, then 4, then single bytes.
    static void FillPlain(unsigned char* dst, uint64_t pattern, size_t n) noexcept {
        size_t i = 0;
        for (; i + 8 <= n; i += 8)
            vkStore64<T>(dst + i, pattern);
        if (i + 4 <= n) {
            vkStore32<T>(dst + i, static_cast<uint32_t>(pattern));
            i += 4;
        }
        for (; i < n; ++i)
            dst[i] = static_cast<unsigned char>(vkPatternAt<T>(pattern, i));
    }

    static void Run(void* dst, uint64_t pattern, size_t n, bool zero) noexcept {
        if constexpr (T::kIndex == vkIndexX87)
            FillPlain(static_cast<unsigned char*>(dst), pattern, n);
        else
            Fill(static_cast<unsigned char*>(dst), pattern, n, zero);
    }
};

template <class T> void vkSetKernel(uint32_t bits, float* dst, int32_t len) noexcept {
    const uint64_t pattern = static_cast<uint64_t>(bits) << 32 | bits;
    VkFillSteps<T>::Run(dst, pattern, vkBytesOf<T>(len, 4), false);
}

template <class T> void vkSet64Kernel(uint64_t value, uint64_t* dst, int32_t len) noexcept {
    if (len > 0)
        VkFillSteps<T>::Run(dst, value, vkBytesOf<T>(len, 8), false);
}

template <class T> void vkZeroBytesKernel(void* dst, size_t bytes) noexcept {
    VkFillSteps<T>::Run(dst, 0, bytes, true);
}

/// A 16-byte element, filled as an opaque pattern: `low` in the first 8 bytes.
struct VkElement16 {
    uint64_t low;
    uint64_t high;
};

/// dst[i] = value for 16-byte elements at any address; no entry point reaches it.
template <class T> void vkSet128Kernel(VkElement16 value, VkElement16* dst, int32_t len) noexcept {
    auto* p = reinterpret_cast<unsigned char*>(dst);
    if constexpr (T::kIndex == vkIndexX87) {
        for (int32_t i = 0; i < len; ++i, p += 16) {
            vkStore64<T>(p, value.low);
            vkStore64<T>(p + 8, value.high);
        }
    } else {
        const __m128i v =
            _mm_set_epi64x(static_cast<long long>(value.high), static_cast<long long>(value.low));
        for (int32_t i = 0; i < len; ++i, p += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }
}

struct VkFillRow {
    VkStatus (*set)(float value, float* dst, int32_t len) noexcept;
    VkStatus (*set64)(uint64_t value, uint64_t* dst, int32_t len) noexcept;
    VkStatus (*zero)(float* dst, int32_t len) noexcept;
    VkStatus (*zero64)(uint64_t* dst, int32_t len) noexcept;
    /// The 16-byte fill: a kernel, no checks (dst valid, len at least 1).
    void (*set128)(VkElement16 value, VkElement16* dst, int32_t len) noexcept;
    /// A byte count cleared: -8 for a null dst, -6 for a count of 0 or less. No entry point.
    VkStatus (*zeroBytes)(void* dst, int32_t bytes) noexcept;
};

template <class T> struct VkFillVariants { static const VkFillRow row; };

template <class T>
const VkFillRow VkFillVariants<T>::row{&vkSetVariant<T>,    &vkSet64Variant<T>, &vkZeroVariant<T>,
                                       &vkZero64Variant<T>, &vkSet128Kernel<T>, &vkZeroBytesVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkFillVariants);

extern const VkTable<VkFillRow> vkFillTable;
