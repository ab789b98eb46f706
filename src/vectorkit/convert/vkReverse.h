#pragma once

// Reversal of the element order of 8-, 16- and 32-bit elements, moved as bit patterns: dst[i] =
// src[n - 1 - i], or in place the swap of a[i] and a[n - 1 - i] for i below n / 2 (the middle element of an
// odd count stays). vkReverseKernel and vkReverseInPlaceKernel serve the checked 32-bit operations, which
// have no entry point; the 8- and 16-bit kernels neither. All are reached through vkReverseTable; the
// source and destination of the out-of-place forms must not overlap.

#include "vectorkit/convert/vkThresholdLanes.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <immintrin.h>

#include <cstdint>

template <class T, class E> struct VkReverseSteps {
    static constexpr int32_t kLanes = 16 / static_cast<int32_t>(sizeof(E));

    /// The lanes of a 16-byte vector in reverse order.
    static __m128i Flip(__m128i v) noexcept {
        if constexpr (sizeof(E) == 4) {
            return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
        } else if constexpr (T::kIndex >= vkIndexSsse3) {
            return sizeof(E) == 2 ? _mm_shuffle_epi8(v, _mm_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4,
                                                                      5, 2, 3, 0, 1))
                                  : _mm_shuffle_epi8(v, _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5,
                                                                      4, 3, 2, 1, 0));
        } else {
            if constexpr (sizeof(E) == 1)
                v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
            v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3)), _MM_SHUFFLE(0, 1, 2, 3));
            return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
        }
    }

    static __m128i Load(const E* p, int32_t i) noexcept {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(vkAddressAt<T>(p, i)));
    }
    static void Store(E* p, int32_t i, __m128i v) noexcept {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(vkAddressAt<T>(p, i)), v);
    }

    static void Reverse(const E* src, E* dst, int32_t len) noexcept {
        int32_t i = 0;
        if constexpr (T::kIndex != vkIndexX87) {
            for (; i + kLanes <= len; i += kLanes)
                Store(dst, i, Flip(Load(src, len - i - kLanes)));
        }
        for (; i < len; ++i)
            vkSetElementAt<T>(dst, i, vkElementAt<T>(src, len - 1 - i));
    }

    /// Blocks from both ends towards the middle while two whole blocks fit, then single swaps.
    static void ReverseInPlace(E* a, int32_t len) noexcept {
        int32_t i = 0;
        if constexpr (T::kIndex != vkIndexX87) {
            for (; 2 * (i + kLanes) <= len; i += kLanes) {
                const __m128i front = Load(a, i);
                const __m128i back = Load(a, len - i - kLanes);
                Store(a, i, Flip(back));
                Store(a, len - i - kLanes, Flip(front));
            }
        }
        for (; i < len / 2; ++i) {
            const E front = vkElementAt<T>(a, i);
            vkSetElementAt<T>(a, i, vkElementAt<T>(a, len - 1 - i));
            vkSetElementAt<T>(a, len - 1 - i, front);
        }
    }
};

/// dst[len - 1 - i] = src[i]; the arrays do not overlap (declared in vkKernels.h).
template <class T> void vkReverseKernel(const int32_t* src, int32_t* dst, int32_t len) noexcept {
    VkReverseSteps<T, int32_t>::Reverse(src, dst, len);
}

template <class T> void vkReverseInPlaceKernel(int32_t* srcdst, int32_t len) noexcept {
    VkReverseSteps<T, int32_t>::ReverseInPlace(srcdst, len);
}

template <class T> void vkReverse8Kernel(const uint8_t* src, uint8_t* dst, int32_t len) noexcept {
    VkReverseSteps<T, uint8_t>::Reverse(src, dst, len);
}

template <class T> void vkReverse16Kernel(const int16_t* src, int16_t* dst, int32_t len) noexcept {
    VkReverseSteps<T, int16_t>::Reverse(src, dst, len);
}

template <class T> void vkReverseInPlace8Kernel(uint8_t* srcdst, int32_t len) noexcept {
    VkReverseSteps<T, uint8_t>::ReverseInPlace(srcdst, len);
}

template <class T> void vkReverseInPlace16Kernel(int16_t* srcdst, int32_t len) noexcept {
    VkReverseSteps<T, int16_t>::ReverseInPlace(srcdst, len);
}

/// `reverse` and `reverseInPlace` are the checked 32-bit operations (-8, -6); the others are kernels,
/// which check nothing.
struct VkReverseRow {
    VkStatus (*reverse)(const int32_t* src, int32_t* dst, int32_t len) noexcept;
    VkStatus (*reverseInPlace)(int32_t* srcdst, int32_t len) noexcept;
    void (*reverse8)(const uint8_t* src, uint8_t* dst, int32_t len) noexcept;
    void (*reverse16)(const int16_t* src, int16_t* dst, int32_t len) noexcept;
    void (*reverseInPlace8)(uint8_t* srcdst, int32_t len) noexcept;
    void (*reverseInPlace16)(int16_t* srcdst, int32_t len) noexcept;
};

template <class T> struct VkReverseVariants { static const VkReverseRow row; };

template <class T>
const VkReverseRow VkReverseVariants<T>::row{&vkReverseVariant<T>,        &vkReverseInPlaceVariant<T>,
                                             &vkReverse8Kernel<T>,        &vkReverse16Kernel<T>,
                                             &vkReverseInPlace8Kernel<T>, &vkReverseInPlace16Kernel<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkReverseVariants);

extern const VkTable<VkReverseRow> vkReverseTable;
