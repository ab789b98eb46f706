#pragma once

// Block copy and move: vkCopy, vkMove and the 8-byte copy, over the kit's one copy kernel and its move
// kernel. Both take byte counts and move bit patterns unchanged; every kit unit that copies calls them
// through the variant of its own index (vkCopyVariant<T>, vkCopyBytesKernel<T>).

#include "vectorkit/basic/vkBytes.h"
#include "vectorkit/dispatch/vkCacheSize.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <cstddef>
#include <cstdint>

/// Whether a copy of `bytes` bytes (counted from the destination's first aligned byte) at processor index
/// `index` writes around the cache, for a largest cache of `cacheSize` bytes (0 or less: unknown, never).
/// Only copies of at least half the cache stream, and only above the index's own limit: more than 128 KiB
/// at index 1, from 512 KiB at index 2, from 1 MiB at indices 3 to 5; index 0 never streams.
bool vkCopyStreams(int32_t index, size_t bytes, int32_t cacheSize) noexcept;

/// Who chooses whether a copy writes around the cache: the copy itself by its size (`vkCopyStreams`), or a
/// caller that copies the many rows of one image and chooses once for all of them.
enum class VkCopyStreaming { BySize, Never, Always };

template <class T> struct VkCopySteps {
    using Wide = VkBytesWide<T>;
    using Bytes16 = VkBytes16<T>;

    /// The large copies go in chunks whose source is read line by line before it is copied.
    static constexpr size_t kChunk = 256 * 1024;
    static constexpr size_t kTouchStep = T::kIndex == vkIndexSse2 ? 32 : 64;
    /// Below this no copy can stream at any index.
    static constexpr size_t kStreamingFloor = 128 * 1024;

    /// Fewer than 64 bytes. Every piece is loaded before any is stored, so the same steps serve overlapping
    /// moves; the pieces may overlap each other, carrying the same bytes.
    static void Small(const unsigned char* src, unsigned char* dst, size_t n) noexcept {
        if (n >= 32) {
            const Bytes16 a = Bytes16::Load(src);
            const Bytes16 b = Bytes16::Load(src + 16);
            const Bytes16 c = Bytes16::Load(src + n - 32);
            const Bytes16 d = Bytes16::Load(src + n - 16);
            a.Store(dst);
            b.Store(dst + 16);
            c.Store(dst + n - 32);
            d.Store(dst + n - 16);
        } else if (n >= 16) {
            const Bytes16 a = Bytes16::Load(src);
            const Bytes16 b = Bytes16::Load(src + n - 16);
            a.Store(dst);
            b.Store(dst + n - 16);
        } else if (n >= 8) {
            const uint64_t a = vkLoad64<T>(src);
            const uint64_t b = vkLoad64<T>(src + n - 8);
            vkStore64<T>(dst, a);
            vkStore64<T>(dst + n - 8, b);
        } else if (n >= 4) {
            const uint32_t a = vkLoad32<T>(src);
            const uint32_t b = vkLoad32<T>(src + n - 4);
            vkStore32<T>(dst, a);
            vkStore32<T>(dst + n - 4, b);
        } else if (n > 0) {
            const unsigned char a = src[0];
            const unsigned char b = src[n / 2];
            const unsigned char c = src[n - 1];
            dst[0] = a;
            dst[n / 2] = b;
            dst[n - 1] = c;
        }
    }

    /// Whole wide pieces to an aligned destination, four per step; returns the bytes left (fewer than one
    /// piece).
    static size_t Pieces(const unsigned char*& src, unsigned char*& dst, size_t n) noexcept {
        constexpr size_t W = Wide::kBytes;
        for (; n >= 4 * W; n -= 4 * W, src += 4 * W, dst += 4 * W) {
            const Wide a = Wide::Load(src);
            const Wide b = Wide::Load(src + W);
            const Wide c = Wide::Load(src + 2 * W);
            const Wide d = Wide::Load(src + 3 * W);
            a.StoreAligned(dst);
            b.StoreAligned(dst + W);
            c.StoreAligned(dst + 2 * W);
            d.StoreAligned(dst + 3 * W);
        }
        for (; n >= W; n -= W, src += W, dst += W)
            Wide::Load(src).StoreAligned(dst);
        return n;
    }

    /// Reads one byte of every line of the next `n` source bytes, so that the streaming stores that follow
    /// find the source in the cache.
    static void Touch(const unsigned char* src, size_t n) noexcept {
        const volatile unsigned char* p = src;
        for (size_t i = 0; i < n; i += kTouchStep)
            (void)p[i];
    }

    /// Streaming stores to an aligned destination, chunk by chunk, then the fence and the last bytes.
    static void Stream(const unsigned char* src, unsigned char* dst, size_t n) noexcept {
        constexpr size_t W = Wide::kBytes;
        while (n > 0) {
            const size_t chunk = n < kChunk ? n : kChunk;
            Touch(src, chunk);
            const size_t whole = chunk / W * W;
            for (size_t i = 0; i < whole; i += W)
                Wide::Load(src + i).StoreStream(dst + i);
            src += whole;
            dst += whole;
            n -= whole;
            if (chunk < kChunk)
                break;
        }
        vkStoreFence<T>();
        Small(src, dst, n);
    }

    /// Whether the `n` bytes from the destination's first aligned byte on are written around the cache.
    static bool Streams(size_t n, VkCopyStreaming streaming) noexcept {
        if (streaming != VkCopyStreaming::BySize)
            return streaming == VkCopyStreaming::Always;
        int32_t cacheSize = 0;
        return n > kStreamingFloor && vkGetCacheSize(&cacheSize) == vkOk &&
               vkCopyStreams(T::kIndex, n, cacheSize);
    }

    static void Copy(const unsigned char* src, unsigned char* dst, size_t n,
                     VkCopyStreaming streaming = VkCopyStreaming::BySize) noexcept {
        if (n < 64) {
            Small(src, dst, n);
            return;
        }
        // The destination is aligned first: one unaligned piece, then from its next boundary on (the
        // bytes in between are written twice, with the same values).
        const size_t head = vkBytesToAlignment<T>(dst, Wide::kBytes);
        if (head != 0) {
            Wide::Load(src).Store(dst);
            src += head;
            dst += head;
            n -= head;
        }
        if (Streams(n, streaming)) {
            Stream(src, dst, n);
            return;
        }
        const size_t rest = Pieces(src, dst, n);
        Small(src, dst, rest);
    }

    /// Index 0: single bytes up to a 4-byte boundary of the destination, then 32 bytes per step as eight
    /// 4-byte moves, then single bytes.
    static void CopyPlain(const unsigned char* src, unsigned char* dst, size_t n) noexcept {
        size_t i = 0;
        for (; i < n && !vkIsAligned<T>(dst + i, 4); ++i)
            dst[i] = src[i];
        for (; i + 32 <= n; i += 32) {
            for (size_t k = 0; k < 32; k += 4)
                vkStore32<T>(dst + i + k, vkLoad32<T>(src + i + k));
        }
        for (; i < n; ++i)
            dst[i] = src[i];
    }

    /// Towards higher addresses (the destination below the source): each step loads before it stores and
    /// reads only bytes that no earlier step has overwritten.
    static void MoveForwards(const unsigned char* src, unsigned char* dst, size_t n) noexcept {
        constexpr size_t W = Wide::kBytes;
        const size_t head = vkBytesToAlignment<T>(dst, W);
        Small(src, dst, head);
        src += head;
        dst += head;
        n -= head;
        for (; n >= 2 * W; n -= 2 * W, src += 2 * W, dst += 2 * W) {
            const Wide a = Wide::Load(src);
            const Wide b = Wide::Load(src + W);
            a.StoreAligned(dst);
            b.StoreAligned(dst + W);
        }
        Small(src, dst, n);
    }

    /// Towards lower addresses (the destination above the source), from the end.
    static void MoveBackwards(const unsigned char* src, unsigned char* dst, size_t n) noexcept {
        constexpr size_t W = Wide::kBytes;
        const size_t tail = reinterpret_cast<uintptr_t>(dst + n) & (W - 1);
        n -= tail;
        Small(src + n, dst + n, tail);
        for (; n >= 2 * W; n -= 2 * W) {
            const Wide a = Wide::Load(src + n - 2 * W);
            const Wide b = Wide::Load(src + n - W);
            a.StoreAligned(dst + n - 2 * W);
            b.StoreAligned(dst + n - W);
        }
        Small(src, dst, n);
    }

    static void Move(const unsigned char* src, unsigned char* dst, size_t n) noexcept {
        if (src == dst)
            return;
        if (n < 64)
            Small(src, dst, n);
        else if (dst < src)
            MoveForwards(src, dst, n);
        else
            MoveBackwards(src, dst, n);
    }

    /// Index 0: one byte at a time, in the direction that reads every byte before it is overwritten.
    static void MovePlain(const unsigned char* src, unsigned char* dst, size_t n) noexcept {
        if (dst < src) {
            for (size_t i = 0; i < n; ++i)
                dst[i] = src[i];
        } else if (dst > src) {
            for (size_t i = n; i-- > 0;)
                dst[i] = src[i];
        }
    }
};

template <class T> void vkCopyBytesKernel(const void* src, void* dst, size_t bytes) noexcept {
    const auto* from = static_cast<const unsigned char*>(src);
    auto* to = static_cast<unsigned char*>(dst);
    if constexpr (T::kIndex == vkIndexX87)
        VkCopySteps<T>::CopyPlain(from, to, bytes);
    else
        VkCopySteps<T>::Copy(from, to, bytes);
}

template <class T> void vkMoveBytesKernel(const void* src, void* dst, size_t bytes) noexcept {
    const auto* from = static_cast<const unsigned char*>(src);
    auto* to = static_cast<unsigned char*>(dst);
    if constexpr (T::kIndex == vkIndexX87)
        VkCopySteps<T>::MovePlain(from, to, bytes);
    else
        VkCopySteps<T>::Move(from, to, bytes);
}

struct VkCopyRow {
    VkStatus (*copy)(const float* src, float* dst, int32_t len) noexcept;
    VkStatus (*move)(const float* src, float* dst, int32_t len) noexcept;
    /// The 8-byte copy: no entry point.
    VkStatus (*copy64)(const uint64_t* src, uint64_t* dst, int32_t len) noexcept;
};

template <class T> struct VkCopyVariants { static const VkCopyRow row; };

template <class T>
const VkCopyRow VkCopyVariants<T>::row{&vkCopyVariant<T>, &vkMoveVariant<T>, &vkCopy64Variant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkCopyVariants);

extern const VkTable<VkCopyRow> vkCopyTable;
