#pragma once

// Widening conversions: 8-, 16- and 32-bit integers to float, 32-bit integers to double. Signed sources
// are sign-extended, unsigned ones zero-extended, and the 32-bit integer is converted: exact for every
// source but int32 to float, which rounds values beyond 2^24 in magnitude under the thread's rounding
// mode (nearest-even by default), in the scalar steps as in the vector body.
//
// The walk, common to all: single elements while the destination's address bits above its element
// alignment are not zero (so an under-aligned destination leaves the head unaligned), then blocks with
// aligned stores wherever the head reached a 16-byte boundary, then the rest one by one. Index 0 has
// only the two conversions that entry points reach, one element at a time.

#include "vectorkit/convert/vkElements.h"
#include "vectorkit/dispatch/vkTraits.h"

#include <cstdint>

/// A 16-byte integer load; unaligned ones use SSE3's load that avoids cache-line splits where the index
/// has it.
template <class T, bool Aligned> inline __m128i vkLoadInts(const void* p) noexcept {
    if constexpr (Aligned)
        return _mm_load_si128(static_cast<const __m128i*>(p));
    else if constexpr (T::kIndex >= vkIndexSse3)
        return _mm_lddqu_si128(static_cast<const __m128i*>(p));
    else
        return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

template <class T, bool Aligned> inline void vkStoreFloats(float* p, __m128 v) noexcept {
    if constexpr (Aligned)
        _mm_store_ps(p, v);
    else
        _mm_storeu_ps(p, v);
}

/// Sign or zero extension of the low (`High` false) or high four 16-bit lanes to 32 bits.
template <class T, bool Signed, bool High> inline __m128i vkWiden16(__m128i x) noexcept {
    if constexpr (Signed) {
        const __m128i spread = High ? _mm_unpackhi_epi16(x, x) : _mm_unpacklo_epi16(x, x);
        return _mm_srai_epi32(spread, 16);
    } else {
        const __m128i zero = _mm_setzero_si128();
        return High ? _mm_unpackhi_epi16(x, zero) : _mm_unpacklo_epi16(x, zero);
    }
}

/// Bytes k*4 to k*4+3 of `x` extended to four 32-bit lanes.
template <class T, bool Signed, int K> inline __m128i vkWiden8(__m128i x) noexcept {
    if constexpr (Signed) {
        const __m128i pairs = K < 2 ? _mm_unpacklo_epi8(x, x) : _mm_unpackhi_epi8(x, x);
        const __m128i quads =
            K % 2 == 0 ? _mm_unpacklo_epi16(pairs, pairs) : _mm_unpackhi_epi16(pairs, pairs);
        return _mm_srai_epi32(quads, 24);
    } else {
        const __m128i zero = _mm_setzero_si128();
        const __m128i words = K < 2 ? _mm_unpacklo_epi8(x, zero) : _mm_unpackhi_epi8(x, zero);
        return K % 2 == 0 ? _mm_unpacklo_epi16(words, zero) : _mm_unpackhi_epi16(words, zero);
    }
}

/// One conversion: its element types, block size and block step.
template <class T, class Src> struct VkWidenToFloat {
    using Source = Src;
    using Destination = float;
    static constexpr bool kSigned = Src(-1) < Src(0);
    static constexpr int32_t kBlock = sizeof(Src) == 1 ? 16 : sizeof(Src) == 2 ? 8 : T::kIndex == 1 ? 4 : 8;

    static void One(const Src* src, float* dst) noexcept {
        vkStoreElement<T>(dst, static_cast<float>(static_cast<int32_t>(vkLoadElement<T>(src))));
    }

    template <bool AlignedSrc, bool AlignedDst> static void Block(const Src* src, float* dst) noexcept {
        if constexpr (sizeof(Src) == 1) {
            const __m128i x = vkLoadInts<T, AlignedSrc>(src);
            vkStoreFloats<T, AlignedDst>(dst, _mm_cvtepi32_ps(vkWiden8<T, kSigned, 0>(x)));
            vkStoreFloats<T, AlignedDst>(dst + 4, _mm_cvtepi32_ps(vkWiden8<T, kSigned, 1>(x)));
            vkStoreFloats<T, AlignedDst>(dst + 8, _mm_cvtepi32_ps(vkWiden8<T, kSigned, 2>(x)));
            vkStoreFloats<T, AlignedDst>(dst + 12, _mm_cvtepi32_ps(vkWiden8<T, kSigned, 3>(x)));
        } else if constexpr (sizeof(Src) == 2) {
            const __m128i x = vkLoadInts<T, AlignedSrc>(src);
            vkStoreFloats<T, AlignedDst>(dst, _mm_cvtepi32_ps(vkWiden16<T, kSigned, false>(x)));
            vkStoreFloats<T, AlignedDst>(dst + 4, _mm_cvtepi32_ps(vkWiden16<T, kSigned, true>(x)));
        } else {
            for (int32_t k = 0; k < kBlock; k += 4)
                vkStoreFloats<T, AlignedDst>(dst + k, _mm_cvtepi32_ps(vkLoadInts<T, AlignedSrc>(src + k)));
        }
    }
};

template <class T> struct VkWidenInt32ToDouble {
    using Source = int32_t;
    using Destination = double;
    static constexpr int32_t kBlock = 4;

    static void One(const int32_t* src, double* dst) noexcept {
        vkStoreElement<T>(dst, static_cast<double>(vkLoadElement<T>(src)));
    }

    /// Its loads are 8-byte loads, which need no alignment.
    template <bool, bool AlignedDst> static void Block(const int32_t* src, double* dst) noexcept {
        for (int32_t k = 0; k < kBlock; k += 2) {
            const __m128d x = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + k)));
            if constexpr (AlignedDst)
                _mm_store_pd(dst + k, x);
            else
                _mm_storeu_pd(dst + k, x);
        }
    }
};

/// The walk of every widening conversion (see the top of this file).
template <class T, class C> struct VkWidenWalk {
    using Src = typename C::Source;
    using Dst = typename C::Destination;

    template <bool AlignedSrc, bool AlignedDst>
    static int32_t Blocks(const Src* src, Dst* dst, int32_t begin, int32_t len) noexcept {
        int32_t i = begin;
        for (; i + C::kBlock <= len; i += C::kBlock)
            C::template Block<AlignedSrc, AlignedDst>(src + i, dst + i);
        return i;
    }

    static void Run(const Src* src, Dst* dst, int32_t len) noexcept {
        constexpr uintptr_t headBits = 16 - sizeof(Dst);
        int32_t i = 0;
        while (i < len && (reinterpret_cast<uintptr_t>(dst + i) & headBits) != 0) {
            C::One(src + i, dst + i);
            ++i;
        }
        const bool alignedDst = reinterpret_cast<uintptr_t>(dst + i) % 16 == 0;
        const bool alignedSrc = reinterpret_cast<uintptr_t>(src + i) % 16 == 0;
        if (!alignedDst)
            i = Blocks<false, false>(src, dst, i, len);
        else if (!alignedSrc)
            i = Blocks<false, true>(src, dst, i, len);
        else
            i = Blocks<true, true>(src, dst, i, len);
        for (; i < len; ++i)
            C::One(src + i, dst + i);
    }
};

template <class T> void vkConvertInt16ToFloatKernel(const int16_t* src, float* dst, int32_t len) noexcept {
    if constexpr (T::kIndex == vkIndexX87) {
        for (int32_t i = 0; i < len; ++i)
            vkStoreElement<T>(dst + i, static_cast<float>(static_cast<int32_t>(vkLoadElement<T>(src + i))));
    } else {
        VkWidenWalk<T, VkWidenToFloat<T, int16_t>>::Run(src, dst, len);
    }
}

template <class T> void vkConvertInt32ToFloatKernel(const int32_t* src, float* dst, int32_t len) noexcept {
    if constexpr (T::kIndex == vkIndexX87) {
        for (int32_t i = 0; i < len; ++i)
            vkStoreElement<T>(dst + i, static_cast<float>(vkLoadElement<T>(src + i)));
    } else {
        VkWidenWalk<T, VkWidenToFloat<T, int32_t>>::Run(src, dst, len);
    }
}

template <class T> void vkConvertUint16ToFloatKernel(const uint16_t* src, float* dst, int32_t len) noexcept {
    VkWidenWalk<T, VkWidenToFloat<T, uint16_t>>::Run(src, dst, len);
}

/// Indices 2 to 5 only.
template <class T> void vkConvertInt8ToFloatKernel(const int8_t* src, float* dst, int32_t len) noexcept {
    VkWidenWalk<T, VkWidenToFloat<T, int8_t>>::Run(src, dst, len);
}

/// Indices 2 to 5 only.
template <class T> void vkConvertUint8ToFloatKernel(const uint8_t* src, float* dst, int32_t len) noexcept {
    VkWidenWalk<T, VkWidenToFloat<T, uint8_t>>::Run(src, dst, len);
}

template <class T> void vkConvertInt32ToDoubleKernel(const int32_t* src, double* dst, int32_t len) noexcept {
    VkWidenWalk<T, VkWidenInt32ToDouble<T>>::Run(src, dst, len);
}
