#pragma once

// dst = src2 - src1 and srcdst ×= factor: two streaming kernels over long float vectors. Both align the
// destination with a scalar head of at most 3 elements, move 8 floats per step, and for very long vectors
// bypass the cache: the subtraction with streaming stores (fenced before it returns), the multiplication
// with a non-temporal prefetch. Each result is one single-precision operation, in head, body and tail
// alike, so an element's result does not depend on its position.

#include "vectorkit/basic/vkFill.h"
#include "vectorkit/convert/vkElements.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <cstdint>

/// Vectors shorter than this are done one element at a time.
inline constexpr int32_t vkStreamingMinLength = 11;

/// Above this many blocks of 8 the subtraction stores around the cache: 1 MiB moved through the three
/// arrays (96 bytes a block), half of that at index 1.
template <class T> constexpr int32_t vkSubStreamingBlocks() noexcept {
    return T::kIndex == vkIndexSse2 ? 5461 : 10922;
}

/// Above this many elements in blocks the multiplication prefetches non-temporally: 1 MiB, 512 KiB at
/// index 1.
template <class T> constexpr int32_t vkMulPrefetchElements() noexcept {
    return T::kIndex == vkIndexSse2 ? 131072 : 262144;
}

template <class T> struct VkSubtractSteps {
    using Scalar = typename T::Scalar;

    static void Ones(const float* src1, const float* src2, float* dst, int32_t begin, int32_t end) noexcept {
        for (int32_t i = begin; i < end; ++i) {
            const Scalar a = Scalar::Splat(vkLoadElement<T>(src1 + i));
            const Scalar b = Scalar::Splat(vkLoadElement<T>(src2 + i));
            vkStoreElement<T>(dst + i, (b - a).First());
        }
    }

    template <bool Aligned, class V> static V Load(const float* p) noexcept {
        return Aligned ? V::LoadAligned(p) : V::Load(p);
    }

    /// Blocks of 8 from `begin`; both sources are read before the block is stored, so dst may be either.
    template <bool Aligned1, bool Aligned2, bool AlignedStore, bool Stream>
    static void Blocks(const float* src1, const float* src2, float* dst, int32_t begin,
                       int32_t blocks) noexcept {
        using V = typename T::Float4;
        for (int32_t b = 0, i = begin; b < blocks; ++b, i += 8) {
            const V low = Load<Aligned2, V>(src2 + i) - Load<Aligned1, V>(src1 + i);
            const V high = Load<Aligned2, V>(src2 + i + 4) - Load<Aligned1, V>(src1 + i + 4);
            if constexpr (Stream) {
                low.StoreStream(dst + i);
                high.StoreStream(dst + i + 4);
            } else if constexpr (AlignedStore) {
                low.StoreAligned(dst + i);
                high.StoreAligned(dst + i + 4);
            } else {
                low.Store(dst + i);
                high.Store(dst + i + 4);
            }
        }
    }

    /// The four source-alignment loops for an aligned destination, chosen once.
    template <bool Stream>
    static void AlignedBlocks(const float* src1, const float* src2, float* dst, int32_t begin,
                              int32_t blocks) noexcept {
        const bool aligned1 = reinterpret_cast<uintptr_t>(src1 + begin) % 16 == 0;
        const bool aligned2 = reinterpret_cast<uintptr_t>(src2 + begin) % 16 == 0;
        if (aligned1 && aligned2)
            Blocks<true, true, true, Stream>(src1, src2, dst, begin, blocks);
        else if (aligned1)
            Blocks<true, false, true, Stream>(src1, src2, dst, begin, blocks);
        else if (aligned2)
            Blocks<false, true, true, Stream>(src1, src2, dst, begin, blocks);
        else
            Blocks<false, false, true, Stream>(src1, src2, dst, begin, blocks);
    }
};

template <class T> void vkSubKernel(const float* src1, const float* src2, float* dst, int32_t len) noexcept {
    using Steps = VkSubtractSteps<T>;
    if constexpr (T::kIndex == vkIndexX87) {
        Steps::Ones(src1, src2, dst, 0, len);
    } else {
        if (len < vkStreamingMinLength) {
            Steps::Ones(src1, src2, dst, 0, len);
            return;
        }
        // A destination off the 4-byte grid never reaches 16-byte alignment: unaligned stores throughout.
        if (reinterpret_cast<uintptr_t>(dst) % 4 != 0) {
            const int32_t blocks = len / 8;
            Steps::template Blocks<false, false, false, false>(src1, src2, dst, 0, blocks);
            Steps::Ones(src1, src2, dst, blocks * 8, len);
            return;
        }
        const int32_t head = vkElementsToAlignment<T>(dst, 16, 4);
        Steps::Ones(src1, src2, dst, 0, head);
        const int32_t blocks = (len - head) / 8;
        if (blocks > vkSubStreamingBlocks<T>()) {
            Steps::template AlignedBlocks<true>(src1, src2, dst, head, blocks);
            // Streaming stores are weakly ordered: make them visible before any later store.
            _mm_sfence();
        } else {
            Steps::template AlignedBlocks<false>(src1, src2, dst, head, blocks);
        }
        Steps::Ones(src1, src2, dst, head + blocks * 8, len);
    }
}

template <class T> struct VkScaleSteps {
    using Scalar = typename T::Scalar;

    static void Ones(float factor, float* srcdst, int32_t begin, int32_t end) noexcept {
        const Scalar f = Scalar::Splat(factor);
        for (int32_t i = begin; i < end; ++i)
            vkStoreElement<T>(srcdst + i, (Scalar::Splat(vkLoadElement<T>(srcdst + i)) * f).First());
    }

    template <bool Aligned, bool Prefetch>
    static void Blocks(float factor, float* srcdst, int32_t begin, int32_t blocks) noexcept {
        using V = typename T::Float4;
        const V f = V::Splat(factor);
        for (int32_t b = 0, i = begin; b < blocks; ++b, i += 8) {
            float* p = srcdst + i;
            if constexpr (Prefetch)
                _mm_prefetch(reinterpret_cast<const char*>(p) + 64, _MM_HINT_NTA);
            if constexpr (Aligned) {
                (V::LoadAligned(p) * f).StoreAligned(p);
                (V::LoadAligned(p + 4) * f).StoreAligned(p + 4);
            } else {
                (V::Load(p) * f).Store(p);
                (V::Load(p + 4) * f).Store(p + 4);
            }
        }
    }
};

/// Not called with the factors 1 and 0, which the checked variant handles.
template <class T> void vkMulConstantInPlaceKernel(float value, float* srcdst, int32_t len) noexcept {
    using Steps = VkScaleSteps<T>;
    if constexpr (T::kIndex == vkIndexX87) {
        Steps::Ones(value, srcdst, 0, len);
    } else {
        if (len < vkStreamingMinLength) {
            Steps::Ones(value, srcdst, 0, len);
            return;
        }
        const bool onGrid = reinterpret_cast<uintptr_t>(srcdst) % 4 == 0;
        const int32_t head = onGrid ? vkElementsToAlignment<T>(srcdst, 16, 4) : 0;
        Steps::Ones(value, srcdst, 0, head);
        const int32_t blocks = (len - head) / 8;
        const bool prefetch = blocks * 8 > vkMulPrefetchElements<T>();
        if (onGrid && prefetch)
            Steps::template Blocks<true, true>(value, srcdst, head, blocks);
        else if (onGrid)
            Steps::template Blocks<true, false>(value, srcdst, head, blocks);
        else if (prefetch)
            Steps::template Blocks<false, true>(value, srcdst, head, blocks);
        else
            Steps::template Blocks<false, false>(value, srcdst, head, blocks);
        Steps::Ones(value, srcdst, head + blocks * 8, len);
    }
}

// The subtraction has variants of its own for indices 0, 1 and 2; index 3's serves 3 to 5.
struct VkSubRow {
    VkStatus (*sub)(const float* src1, const float* src2, float* dst, int32_t len) noexcept;
};
template <class T> struct VkSubVariants { static const VkSubRow row; };
template <class T> const VkSubRow VkSubVariants<T>::row{&vkSubVariant<T>};
extern template struct VkSubVariants<vk::sse2::Traits>;
extern template struct VkSubVariants<vk::sse3::Traits>;
extern template struct VkSubVariants<vk::ssse3::Traits>;
extern const VkTable<VkSubRow> vkSubTable;

// The multiplication by a constant has six variants (each calls the zero of its own index for a factor 0);
// the kit's transforms call the variant of their own index directly for their normalisation.
struct VkMulConstantInPlaceRow {
    VkStatus (*mulConstantInPlace)(float value, float* srcdst, int32_t len) noexcept;
};
template <class T> struct VkMulConstantInPlaceVariants { static const VkMulConstantInPlaceRow row; };
template <class T>
const VkMulConstantInPlaceRow VkMulConstantInPlaceVariants<T>::row{&vkMulConstantInPlaceVariant<T>};
VK_VARIANTS_IN_INDEX_UNITS(VkMulConstantInPlaceVariants);
extern const VkTable<VkMulConstantInPlaceRow> vkMulConstantInPlaceTable;
