#pragma once

// Row kernels of the image operations: copy, fill and selective writes of one run of pixels of 1 to 16
// bytes. Each processor index from 1 up has its own set (vkPixelRowTable); all sets compute the same bytes.
// The row copy is the kit's copy kernel; the other kernels work in 16-byte integer registers. The image copy
// and fill run their rows through the row copy and the 4-byte row fill; the other kernels have no entry
// point.
//
// Pixels are opaque bytes: nothing is converted or blended arithmetically. A pixel is selected when its
// mask byte is non-zero. Counts below 1 write nothing. Source and destination must not overlap.

#include "vectorkit/basic/vkBytes.h"
#include "vectorkit/basic/vkCopy.h"
#include "vectorkit/dispatch/vkTable.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

/// Copies `bytes` bytes; a non-zero `streaming` writes the bulk around the cache, fenced before return.
template <class T>
void vkRowCopyKernel(const void* src, void* dst, size_t bytes, int32_t streaming) noexcept {
    VkCopySteps<T>::Copy(static_cast<const unsigned char*>(src), static_cast<unsigned char*>(dst), bytes,
                         streaming != 0 ? VkCopyStreaming::Always : VkCopyStreaming::Never);
}

/// A run of pixels of `Pixel` bytes filled with one pixel value. The pattern repeats every 16 bytes for
/// pixels of 1, 2, 4, 8 and 16 bytes, every 48 bytes for pixels of 3, 6 and 12.
template <class T, size_t Pixel> struct VkRowFill {
    static_assert(16 % Pixel == 0 || 48 % Pixel == 0);
    using Bytes16 = VkBytes16<T>;

    static constexpr size_t kPeriod = 16 % Pixel == 0 ? 16 : 48;
    /// The block loop writes 4 registers of one phase, or the 3 phases of a 48-byte period.
    static constexpr size_t kBlock = kPeriod == 16 ? 64 : 48;

    /// Byte `i` of the run is byte i mod `Pixel` of the pixel, for any length (a whole number of pixels
    /// as a rule). Only the first `Pixel` bytes of `pattern` are read.
    static void Run(const unsigned char* pattern, unsigned char* dst, size_t n, bool streaming) noexcept {
        // One period and 16 bytes more, so that 16 bytes of any phase are one load.
        unsigned char cycle[kPeriod + 16];
        for (size_t i = 0; i < Pixel; ++i)
            cycle[i] = pattern[i];
        for (size_t i = Pixel; i < sizeof cycle; ++i)
            cycle[i] = cycle[i - Pixel];
        const auto phase = [&cycle](size_t offset) noexcept {
            return Bytes16::Load(cycle + offset % kPeriod);
        };

        if (n < 16) {
            // Whole pixels at once (a 3-byte pixel as 2 + 1 bytes, a 12-byte one as 8 + 4), then what is
            // left of a partial one.
            size_t i = 0;
            for (; i + Pixel <= n; i += Pixel)
                __builtin_memcpy(dst + i, cycle, Pixel);
            for (; i < n; ++i)
                dst[i] = cycle[i % Pixel];
            return;
        }
        size_t i = 0;
        if (n >= kBlock) {
            // One unaligned store at the start, aligned blocks from the next 16-byte boundary on.
            phase(0).Store(dst);
            i = vkBytesToAlignment<T>(dst, 16);
            const Bytes16 a = phase(i);
            const Bytes16 b = phase(i + 16);
            const Bytes16 c = phase(i + 32);
            const Bytes16 d = phase(i + 48);
            for (; i + kBlock <= n; i += kBlock) {
                unsigned char* p = dst + i;
                if (streaming) {
                    a.StoreStream(p);
                    b.StoreStream(p + 16);
                    c.StoreStream(p + 32);
                    if constexpr (kBlock == 64)
                        d.StoreStream(p + 48);
                } else {
                    a.StoreAligned(p);
                    b.StoreAligned(p + 16);
                    c.StoreAligned(p + 32);
                    if constexpr (kBlock == 64)
                        d.StoreAligned(p + 48);
                }
            }
            if (streaming)
                vkStoreFence<T>();
        }
        for (; i + 16 <= n; i += 16)
            phase(i).Store(dst + i);
        // The last store ends at the run's end; it rewrites bytes of the same phase with their own values.
        if (i < n)
            phase(n - 16).Store(dst + n - 16);
    }
};

/// `bytes` bytes of pixels of `Pixel` bytes set to the pixel that `pattern` begins with.
template <class T, size_t Pixel>
void vkRowFillKernel(const void* pattern, void* dst, size_t bytes, int32_t streaming) noexcept {
    VkRowFill<T, Pixel>::Run(static_cast<const unsigned char*>(pattern), static_cast<unsigned char*>(dst),
                             bytes, streaming != 0);
}

/// Masked writes of pixels of `Pixel` bytes, 16 pixels per group: a group with no pixel selected is
/// skipped, a fully selected one written whole, a mixed one by blending (pixels of 1, 2 and 4 bytes) or
/// pixel by pixel. Blending rewrites the pixels that are not selected with their own values.
template <class T, size_t Pixel> struct VkRowMasked {
    static constexpr size_t kGroup = 16;
    static constexpr bool kBlends = Pixel == 1 || Pixel == 2 || Pixel == 4;

    /// Bit k set when mask byte k of the group is non-zero.
    static unsigned Selected(const unsigned char* mask) noexcept {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
        const int zero = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
        return ~static_cast<unsigned>(zero) & 0xFFFFu;
    }

    /// Register `v` of the group's byte mask: FF in every byte of a selected pixel.
    static __m128i ByteMask(const unsigned char* mask, size_t v) noexcept {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
        const __m128i one = _mm_cmpeq_epi8(bytes, _mm_setzero_si128());
        const __m128i selected = _mm_xor_si128(one, _mm_set1_epi8(-1));
        if constexpr (Pixel == 1) {
            return selected;
        } else {
            // Each mask byte doubled (2-byte pixels), then each pair doubled (4-byte pixels).
            const bool lowHalf = v < Pixel / 2;
            const __m128i pairs =
                lowHalf ? _mm_unpacklo_epi8(selected, selected) : _mm_unpackhi_epi8(selected, selected);
            if constexpr (Pixel == 2)
                return pairs;
            else
                return v % 2 == 0 ? _mm_unpacklo_epi16(pairs, pairs) : _mm_unpackhi_epi16(pairs, pairs);
        }
    }

    static void Pixelwise(const unsigned char* src, unsigned char* dst, const unsigned char* mask,
                          size_t count, bool fill) noexcept {
        for (size_t k = 0; k < count; ++k) {
            if (mask[k] != 0)
                __builtin_memcpy(dst + k * Pixel, fill ? src : src + k * Pixel, Pixel);
        }
    }

    /// `from` is the source row, or with `fill` a group of 16 copies of the pixel.
    static void Run(const unsigned char* from, unsigned char* dst, int32_t count, const unsigned char* mask,
                    bool fill) noexcept {
        if (count < 1)
            return;
        const auto n = static_cast<size_t>(count);
        size_t i = 0;
        for (; i + kGroup <= n; i += kGroup) {
            unsigned bits = Selected(mask + i);
            if (bits == 0)
                continue;
            const unsigned char* s = fill ? from : from + i * Pixel;
            unsigned char* d = dst + i * Pixel;
            if (bits == 0xFFFFu) {
                for (size_t v = 0; v < Pixel; ++v)
                    VkBytes16<T>::Load(s + 16 * v).Store(d + 16 * v);
            } else if constexpr (kBlends) {
                for (size_t v = 0; v < Pixel; ++v) {
                    const __m128i m = ByteMask(mask + i, v);
                    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * v));
                    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16 * v));
                    const __m128i blend = _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * v), blend);
                }
            } else {
                for (; bits != 0; bits &= bits - 1) {
                    const auto k = static_cast<size_t>(__builtin_ctz(bits));
                    __builtin_memcpy(d + k * Pixel, s + k * Pixel, Pixel);
                }
            }
        }
        Pixelwise(fill ? from : from + i * Pixel, dst + i * Pixel, mask + i, n - i, fill);
    }
};

/// dst pixel k = src pixel k for the `count` pixels whose mask byte is non-zero; the others are left alone.
template <class T, size_t Pixel>
void vkRowCopyMaskedKernel(const void* src, void* dst, int32_t count, const unsigned char* mask) noexcept {
    VkRowMasked<T, Pixel>::Run(static_cast<const unsigned char*>(src), static_cast<unsigned char*>(dst),
                               count, mask, false);
}

/// The selected pixels of `count` set to the pixel that `value` begins with (a pattern of it will do).
template <class T, size_t Pixel>
void vkRowFillMaskedKernel(const void* value, void* dst, int32_t count, const unsigned char* mask) noexcept {
    unsigned char group[VkRowMasked<T, Pixel>::kGroup * Pixel];
    __builtin_memcpy(group, value, Pixel);
    for (size_t i = Pixel; i < sizeof group; ++i)
        group[i] = group[i - Pixel];
    VkRowMasked<T, Pixel>::Run(group, static_cast<unsigned char*>(dst), count, mask, true);
}

/// Channels 0 to 2 of every pixel of four `Channel`-byte channels copied, channel 3 of the destination
/// kept. `count` counts channel values (bytes, or 16-bit values); a partial last pixel is copied as far as
/// it reaches.
template <class T, size_t Channel>
void vkRowCopyThreeOfFourKernel(const void* source, void* destination, int32_t count) noexcept {
    static_assert(Channel == 1 || Channel == 2);
    if (count < 1)
        return;
    const auto* src = static_cast<const unsigned char*>(source);
    auto* dst = static_cast<unsigned char*>(destination);
    const size_t n = static_cast<size_t>(count) * Channel;
    // 16 bytes are whole pixels, so one mask serves every block.
    const __m128i taken = Channel == 1 ? _mm_set1_epi32(0x00FFFFFF) : _mm_set1_epi64x(0x0000FFFFFFFFFFFFll);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i blend = _mm_or_si128(_mm_and_si128(taken, a), _mm_andnot_si128(taken, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blend);
    }
    for (; i < n; ++i) {
        if (i / Channel % 4 != 3)
            dst[i] = src[i];
    }
}

/// A plane of `count` bytes written into one channel of 4-byte pixels: channel byte 4k = plane byte k.
/// `channel` is the channel's address in the first pixel; the other channels are left as they are.
template <class T> void vkRowInsertChannelKernel(const void* plane, void* channel, int32_t count) noexcept {
    if (count < 1)
        return;
    const auto* src = static_cast<const unsigned char*>(plane);
    auto* dst = static_cast<unsigned char*>(channel);
    const auto n = static_cast<size_t>(count);
    const __m128i zero = _mm_setzero_si128();
    const __m128i kept = _mm_set1_epi32(static_cast<int>(0xFFFFFF00u));
    size_t i = 0;
    // 16 pixels per step; the 64 bytes written end before the last pixel's channel byte.
    for (; i + 17 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero);
        const __m128i high = _mm_unpackhi_epi8(bytes, zero);
        const __m128i words[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                                  _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)};
        for (size_t v = 0; v < 4; ++v) {
            auto* p = reinterpret_cast<__m128i*>(dst + 4 * i + 16 * v);
            _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(p), kept), words[v]));
        }
    }
    for (; i < n; ++i)
        dst[4 * i] = src[i];
}

/// One channel of `count` 4-byte pixels gathered into a plane: plane byte k = channel byte 4k.
template <class T> void vkRowExtractChannelKernel(const void* channel, void* plane, int32_t count) noexcept {
    if (count < 1)
        return;
    const auto* src = static_cast<const unsigned char*>(channel);
    auto* dst = static_cast<unsigned char*>(plane);
    const auto n = static_cast<size_t>(count);
    const __m128i low = _mm_set1_epi32(0xFF);
    size_t i = 0;
    // 16 pixels per step; the 64 bytes read end before the last pixel's channel byte.
    for (; i + 17 <= n; i += 16) {
        __m128i words[4];
        for (size_t v = 0; v < 4; ++v) {
            const auto* p = reinterpret_cast<const __m128i*>(src + 4 * i + 16 * v);
            words[v] = _mm_and_si128(_mm_loadu_si128(p), low);
        }
        const __m128i bytes =
            _mm_packus_epi16(_mm_packs_epi32(words[0], words[1]), _mm_packs_epi32(words[2], words[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), bytes);
    }
    for (; i < n; ++i)
        dst[i] = src[4 * i];
}

using VkRowFillKernel = void (*)(const void* pattern, void* dst, size_t bytes, int32_t streaming) noexcept;
using VkRowMaskedKernel = void (*)(const void* from, void* dst, int32_t count,
                                   const unsigned char* mask) noexcept;

/// The row kernels of one processor index. Fills take a byte length (a whole number of pixels) and read the
/// pixel from the start of their pattern; masked kernels take a count of pixels and one mask byte each.
struct VkPixelRowKernels {
    void (*copy)(const void* src, void* dst, size_t bytes, int32_t streaming) noexcept;
    /// `bytes` counts bytes, `values` 16-bit values.
    void (*copyThreeOfFour8)(const void* src, void* dst, int32_t bytes) noexcept;
    void (*copyThreeOfFour16)(const void* src, void* dst, int32_t values) noexcept;
    void (*insertChannel)(const void* plane, void* channel, int32_t count) noexcept;
    void (*extractChannel)(const void* channel, void* plane, int32_t count) noexcept;
    VkRowFillKernel fill1, fill2, fill3, fill4, fill6, fill8, fill12, fill16;
    VkRowMaskedKernel copyMasked1, copyMasked2, copyMasked3, copyMasked4, copyMasked6, copyMasked12;
    VkRowMaskedKernel fillMasked1, fillMasked2, fillMasked3, fillMasked4, fillMasked6, fillMasked12;
};

template <class T> struct VkPixelRowSet { static const VkPixelRowKernels row; };

template <class T>
const VkPixelRowKernels VkPixelRowSet<T>::row{
    &vkRowCopyKernel<T>,
    &vkRowCopyThreeOfFourKernel<T, 1>,
    &vkRowCopyThreeOfFourKernel<T, 2>,
    &vkRowInsertChannelKernel<T>,
    &vkRowExtractChannelKernel<T>,
    &vkRowFillKernel<T, 1>,
    &vkRowFillKernel<T, 2>,
    &vkRowFillKernel<T, 3>,
    &vkRowFillKernel<T, 4>,
    &vkRowFillKernel<T, 6>,
    &vkRowFillKernel<T, 8>,
    &vkRowFillKernel<T, 12>,
    &vkRowFillKernel<T, 16>,
    &vkRowCopyMaskedKernel<T, 1>,
    &vkRowCopyMaskedKernel<T, 2>,
    &vkRowCopyMaskedKernel<T, 3>,
    &vkRowCopyMaskedKernel<T, 4>,
    &vkRowCopyMaskedKernel<T, 6>,
    &vkRowCopyMaskedKernel<T, 12>,
    &vkRowFillMaskedKernel<T, 1>,
    &vkRowFillMaskedKernel<T, 2>,
    &vkRowFillMaskedKernel<T, 3>,
    &vkRowFillMaskedKernel<T, 4>,
    &vkRowFillMaskedKernel<T, 6>,
    &vkRowFillMaskedKernel<T, 12>,
};

VK_VARIANTS_IN_INDEX_UNITS(VkPixelRowSet);

/// The sets of indices 1 to 5. Entry 0 is null: the plain image operations move single bytes.
extern const VkTable<VkPixelRowKernels> vkPixelRowTable;
