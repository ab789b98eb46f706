#pragma once

// The extrema kernels: minimum and maximum of float, double and integer vectors, the block extremes and
// pattern searches behind the extremum with index, and the double extremum with index.
//
// Comparison rule of the vector kernels: the running value is replaced by the element just read unless
// the running value is strictly beyond it, as the processor's packed minimum and maximum do. Equal values
// therefore hand the slot to the later element, and so does a NaN on either side. Integer kernels compare
// signed or unsigned as their element type is. All indices from 1 up run the same SSE2 code; index 0 has
// only the float minimum and maximum, a plain scan in which an element replaces the running value only
// when it compares strictly beyond it (so NaN elements are passed over unless element 0 is one).

#include "vectorkit/basic/vkCompare.h"
#include "vectorkit/convert/vkElements.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <cstdint>

/// One lane's minimum and maximum by the rule above: `running` unless the element beats it.
template <class T, class E> inline E vkKeepMin(E running, E element) noexcept {
    return running < element ? running : element;
}
template <class T, class E> inline E vkKeepMax(E running, E element) noexcept {
    return running > element ? running : element;
}

/// The lane operations of each element type: loads, the packed minimum and maximum, and the reduction of
/// a register to one value.
template <class T> struct VkExtremaFloat4 {
    using V = __m128;
    static V Load(const float* p) noexcept { return _mm_loadu_ps(p); }
    static V LoadAligned(const float* p) noexcept { return _mm_load_ps(p); }
    static V Min(V running, V x) noexcept { return _mm_min_ps(running, x); }
    static V Max(V running, V x) noexcept { return _mm_max_ps(running, x); }
    /// Upper half onto lower half, then lane 1 onto lane 0.
    static float ReduceMin(V v) noexcept {
        v = _mm_min_ps(v, _mm_movehl_ps(v, v));
        return _mm_cvtss_f32(_mm_min_ss(v, _mm_shuffle_ps(v, v, 1)));
    }
    static float ReduceMax(V v) noexcept {
        v = _mm_max_ps(v, _mm_movehl_ps(v, v));
        return _mm_cvtss_f32(_mm_max_ss(v, _mm_shuffle_ps(v, v, 1)));
    }
};

template <class T> struct VkExtremaDouble2 {
    using V = __m128d;
    static V Load(const double* p) noexcept { return _mm_loadu_pd(p); }
    static V LoadAligned(const double* p) noexcept { return _mm_load_pd(p); }
    static V Min(V running, V x) noexcept { return _mm_min_pd(running, x); }
    static V Max(V running, V x) noexcept { return _mm_max_pd(running, x); }
    static double ReduceMin(V v) noexcept { return _mm_cvtsd_f64(_mm_min_sd(v, _mm_unpackhi_pd(v, v))); }
    static double ReduceMax(V v) noexcept { return _mm_cvtsd_f64(_mm_max_sd(v, _mm_unpackhi_pd(v, v))); }
};

/// Integer lanes in one 16-byte register. SSE2 has signed 16-bit and unsigned 8-bit minimum and maximum;
/// unsigned 16-bit lanes are compared with their top bit flipped, 32-bit lanes by compare and select.
template <class T, class E> struct VkExtremaInt {
    using V = __m128i;
    static constexpr int kLanes = 16 / sizeof(E);

    static V Load(const E* p) noexcept { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static V LoadAligned(const E* p) noexcept { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }

    static V Min(V a, V b) noexcept {
        if constexpr (sizeof(E) == 1) {
            return _mm_min_epu8(a, b);
        } else if constexpr (sizeof(E) == 2 && E(-1) < E(0)) {
            return _mm_min_epi16(a, b);
        } else if constexpr (sizeof(E) == 2) {
            const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
            return _mm_xor_si128(_mm_min_epi16(_mm_xor_si128(a, flip), _mm_xor_si128(b, flip)), flip);
        } else {
            const __m128i aAbove = _mm_cmpgt_epi32(a, b);
            return _mm_or_si128(_mm_and_si128(aAbove, b), _mm_andnot_si128(aAbove, a));
        }
    }
    static V Max(V a, V b) noexcept {
        if constexpr (sizeof(E) == 1) {
            return _mm_max_epu8(a, b);
        } else if constexpr (sizeof(E) == 2 && E(-1) < E(0)) {
            return _mm_max_epi16(a, b);
        } else if constexpr (sizeof(E) == 2) {
            const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
            return _mm_xor_si128(_mm_max_epi16(_mm_xor_si128(a, flip), _mm_xor_si128(b, flip)), flip);
        } else {
            const __m128i aAbove = _mm_cmpgt_epi32(a, b);
            return _mm_or_si128(_mm_and_si128(aAbove, a), _mm_andnot_si128(aAbove, b));
        }
    }
    static V Splat(E x) noexcept {
        if constexpr (sizeof(E) == 1)
            return _mm_set1_epi8(static_cast<char>(x));
        else if constexpr (sizeof(E) == 2)
            return _mm_set1_epi16(static_cast<int16_t>(x));
        else
            return _mm_set1_epi32(static_cast<int32_t>(x));
    }
    /// Halves the register down to one lane; the last pair compared as scalars in the element's order.
    static E ReduceMin(V v) noexcept {
        alignas(16) E lanes[kLanes];
        v = Min(v, _mm_unpackhi_epi64(v, v));
        v = Min(v, _mm_srli_epi64(v, 32));
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        E best = lanes[0];
        for (int k = 1; k < 4 / static_cast<int>(sizeof(E)); ++k)
            best = vkKeepMin<T>(best, lanes[k]);
        return best;
    }
    static E ReduceMax(V v) noexcept {
        alignas(16) E lanes[kLanes];
        v = Max(v, _mm_unpackhi_epi64(v, v));
        v = Max(v, _mm_srli_epi64(v, 32));
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        E best = lanes[0];
        for (int k = 1; k < 4 / static_cast<int>(sizeof(E)); ++k)
            best = vkKeepMax<T>(best, lanes[k]);
        return best;
    }
};

template <class T, class E> struct VkExtremaOps;
template <class T> struct VkExtremaOps<T, float> : VkExtremaFloat4<T> {
    static constexpr int kLanes = 4;
    static __m128 Splat(float x) noexcept { return _mm_set1_ps(x); }
};
template <class T> struct VkExtremaOps<T, double> : VkExtremaDouble2<T> {
    static constexpr int kLanes = 2;
    static __m128d Splat(double x) noexcept { return _mm_set1_pd(x); }
};
template <class T> struct VkExtremaOps<T, int16_t> : VkExtremaInt<T, int16_t> {};
template <class T> struct VkExtremaOps<T, uint16_t> : VkExtremaInt<T, uint16_t> {};
template <class T> struct VkExtremaOps<T, uint8_t> : VkExtremaInt<T, uint8_t> {};
template <class T> struct VkExtremaOps<T, int32_t> : VkExtremaInt<T, int32_t> {};

/// Minimum and maximum of `len` (at least 1) elements at any address: accumulators start at element 0,
/// blocks of two 16-byte vectors (one for bytes and 32-bit integers) with the alignment decided once,
/// then the rest one at a time.
template <class T, class E> struct VkMinMaxScan {
    using Ops = VkExtremaOps<T, E>;
    using V = typename Ops::V;
    static constexpr int kVectors = sizeof(E) == 1 || sizeof(E) == 4 ? 1 : 2;
    static constexpr int32_t kBlock = Ops::kLanes * kVectors;

    template <bool Aligned> static void Blocks(const E* src, int32_t blocks, V& low, V& high) noexcept {
        for (int32_t b = 0; b < blocks; ++b, src += kBlock) {
            for (int k = 0; k < kVectors; ++k) {
                const V x =
                    Aligned ? Ops::LoadAligned(src + k * Ops::kLanes) : Ops::Load(src + k * Ops::kLanes);
                low = Ops::Min(low, x);
                high = Ops::Max(high, x);
            }
        }
    }

    static void Run(const E* src, int32_t len, E* min, E* max) noexcept {
        V low = Ops::Splat(vkLoadElement<T>(src));
        V high = low;
        const int32_t blocks = len / kBlock;
        if (reinterpret_cast<uintptr_t>(src) % 16 == 0)
            Blocks<true>(src, blocks, low, high);
        else
            Blocks<false>(src, blocks, low, high);
        E smallest = Ops::ReduceMin(low);
        E largest = Ops::ReduceMax(high);
        for (int32_t i = blocks * kBlock; i < len; ++i) {
            const E x = vkLoadElement<T>(src + i);
            smallest = vkKeepMin<T>(smallest, x);
            largest = vkKeepMax<T>(largest, x);
        }
        *min = smallest;
        *max = largest;
    }
};

template <class T> void vkMinMaxKernel(const float* src, int32_t len, float* min, float* max) noexcept {
    if constexpr (T::kIndex == vkIndexX87) {
        float smallest = vkLoadElement<T>(src);
        float largest = smallest;
        for (int32_t i = 1; i < len; ++i) {
            const float x = vkLoadElement<T>(src + i);
            if (x < smallest)
                smallest = x;
            if (x > largest)
                largest = x;
        }
        *min = smallest;
        *max = largest;
    } else {
        VkMinMaxScan<T, float>::Run(src, len, min, max);
    }
}

template <class T>
void vkMinMaxDoubleKernel(const double* src, int32_t len, double* min, double* max) noexcept {
    VkMinMaxScan<T, double>::Run(src, len, min, max);
}
template <class T>
void vkMinMaxInt16Kernel(const int16_t* src, int32_t len, int16_t* min, int16_t* max) noexcept {
    VkMinMaxScan<T, int16_t>::Run(src, len, min, max);
}
template <class T>
void vkMinMaxUint8Kernel(const uint8_t* src, int32_t len, uint8_t* min, uint8_t* max) noexcept {
    VkMinMaxScan<T, uint8_t>::Run(src, len, min, max);
}
template <class T>
void vkMinMaxUint16Kernel(const uint16_t* src, int32_t len, uint16_t* min, uint16_t* max) noexcept {
    VkMinMaxScan<T, uint16_t>::Run(src, len, min, max);
}
template <class T>
void vkMinMaxInt32Kernel(const int32_t* src, int32_t len, int32_t* min, int32_t* max) noexcept {
    VkMinMaxScan<T, int32_t>::Run(src, len, min, max);
}

/// The extreme of `count` elements (a positive multiple of two vectors' lanes: 8 floats, 16 int16) at a
/// 16-byte aligned `src`: two accumulators loaded from the first block, folded together at the end. The
/// result is one of the block's elements, bit for bit, unless denormals are read as zero.
template <class T, class E, bool Greater> E vkBlockExtreme(const E* src, int32_t count) noexcept {
    using Ops = VkExtremaOps<T, E>;
    using V = typename Ops::V;
    constexpr int32_t lanes = Ops::kLanes;
    V first = Ops::LoadAligned(src);
    V second = Ops::LoadAligned(src + lanes);
    for (int32_t i = 2 * lanes; i < count; i += 2 * lanes) {
        if constexpr (Greater) {
            first = Ops::Max(first, Ops::LoadAligned(src + i));
            second = Ops::Max(second, Ops::LoadAligned(src + i + lanes));
        } else {
            first = Ops::Min(first, Ops::LoadAligned(src + i));
            second = Ops::Min(second, Ops::LoadAligned(src + i + lanes));
        }
    }
    if constexpr (Greater)
        return Ops::ReduceMax(Ops::Max(first, second));
    else
        return Ops::ReduceMin(Ops::Min(first, second));
}

template <class T> void vkMaxBlockKernel(const float* src, int32_t count, float* max) noexcept {
    *max = vkBlockExtreme<T, float, true>(src, count);
}
template <class T> void vkMinBlockKernel(const float* src, int32_t count, float* min) noexcept {
    *min = vkBlockExtreme<T, float, false>(src, count);
}
/// `count` is a positive multiple of 16; the result sign-extended.
template <class T> int32_t vkBlockMaxInt16Kernel(const int16_t* src, int32_t count) noexcept {
    return vkBlockExtreme<T, int16_t, true>(src, count);
}
template <class T> int32_t vkBlockMinInt16Kernel(const int16_t* src, int32_t count) noexcept {
    return vkBlockExtreme<T, int16_t, false>(src, count);
}

/// The first of `count` elements (a multiple of two vectors) at a 16-byte aligned `src` whose bits equal
/// `pattern`'s, two vectors per step, or `count` when none does. Bit patterns: -0 and +0 differ, and a
/// NaN matches only the same NaN.
template <class T, class E> int32_t vkFindFirstPattern(const E* src, int32_t count, E pattern) noexcept {
    constexpr int32_t lanes = 16 / sizeof(E);
    __m128i wanted;
    if constexpr (sizeof(E) == 2)
        wanted = _mm_set1_epi16(static_cast<int16_t>(pattern));
    else
        wanted = _mm_set1_epi32(static_cast<int32_t>(pattern));
    for (int32_t i = 0; i < count; i += 2 * lanes) {
        for (int32_t k = 0; k < 2; ++k) {
            const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(src + i + k * lanes));
            const __m128i equal = sizeof(E) == 2 ? _mm_cmpeq_epi16(x, wanted) : _mm_cmpeq_epi32(x, wanted);
            if (const int bits = _mm_movemask_epi8(equal); bits != 0)
                return i + k * lanes +
                       __builtin_ctz(static_cast<unsigned>(bits)) / static_cast<int>(sizeof(E));
        }
    }
    return count;
}

template <class T>
int32_t vkFindFirstEqualKernel(const float* src, int32_t count, const float* value) noexcept {
    return vkFindFirstPattern<T, uint32_t>(reinterpret_cast<const uint32_t*>(src), count,
                                           vkBitsOf<T>(*value));
}
/// `count` is a multiple of 16.
template <class T> int32_t vkFindFirstEqualInt16(const int16_t* src, int32_t count, int16_t value) noexcept {
    return vkFindFirstPattern<T, int16_t>(src, count, value);
}

/// The extreme of `len` (at least 1) doubles and the index of its first occurrence. Element 0 starts both
/// two-lane accumulators; a source at 8 mod 16 takes element 0 on its own so that the blocks of 4 are
/// aligned (a source off the 8-byte grid reads them unaligned). The index is that of the first element
/// whose 64 bits equal the extreme, or, where denormals read as zero made it a value the array does not
/// hold, of the first element equal to it in value.
template <class T, bool Greater> struct VkExtremeIndexDouble {
    using Ops = VkExtremaOps<T, double>;
    using V = __m128d;

    static V Fold(V running, V x) noexcept { return Greater ? Ops::Max(running, x) : Ops::Min(running, x); }
    static double FoldOne(double running, double x) noexcept {
        return Greater ? vkKeepMax<T>(running, x) : vkKeepMin<T>(running, x);
    }

    template <bool Aligned>
    static void Blocks(const double* src, int32_t begin, int32_t blocks, V& first, V& second) noexcept {
        for (int32_t b = 0, i = begin; b < blocks; ++b, i += 4) {
            first = Fold(first, Aligned ? Ops::LoadAligned(src + i) : Ops::Load(src + i));
            second = Fold(second, Aligned ? Ops::LoadAligned(src + i + 2) : Ops::Load(src + i + 2));
        }
    }

    static void Run(const double* src, int32_t len, double* value, int32_t* index) noexcept {
        V first = Ops::Splat(vkLoadElement<T>(src));
        V second = first;
        const uintptr_t address = reinterpret_cast<uintptr_t>(src);
        const int32_t begin = address % 16 == 8 ? 1 : 0;
        const int32_t blocks = (len - begin) / 4;
        if (address % 8 == 0)
            Blocks<true>(src, begin, blocks, first, second);
        else
            Blocks<false>(src, begin, blocks, first, second);
        const V both = Fold(first, second);
        double extreme = FoldOne(_mm_cvtsd_f64(both), _mm_cvtsd_f64(_mm_unpackhi_pd(both, both)));
        for (int32_t i = begin + blocks * 4; i < len; ++i)
            extreme = FoldOne(extreme, vkLoadElement<T>(src + i));
        *index = FirstOf(src, len, extreme);
        *value = extreme;
    }

    static int32_t FirstOf(const double* src, int32_t len, double extreme) noexcept {
        const uint64_t pattern = __builtin_bit_cast(uint64_t, extreme);
        for (int32_t i = 0; i < len; ++i) {
            if (__builtin_bit_cast(uint64_t, vkLoadElement<T>(src + i)) == pattern)
                return i;
        }
        for (int32_t i = 0; i < len; ++i) {
            if (vkLoadElement<T>(src + i) == extreme)
                return i;
        }
        return 0;
    }
};

template <class T>
void vkMinIndexDoubleKernel(const double* src, int32_t len, double* value, int32_t* index) noexcept {
    VkExtremeIndexDouble<T, false>::Run(src, len, value, index);
}
template <class T>
void vkMaxIndexDoubleKernel(const double* src, int32_t len, double* value, int32_t* index) noexcept {
    VkExtremeIndexDouble<T, true>::Run(src, len, value, index);
}

/// The extrema kernels that no entry point reaches, for indices 1 to 5 (index 0 has none: its table
/// entry is null). The float block kernels and the search are those of the extremum with index.
struct VkExtremaKernelRow {
    void (*minMax)(const float* src, int32_t len, float* min, float* max) noexcept;
    void (*maxBlock)(const float* src, int32_t count, float* max) noexcept;
    void (*minBlock)(const float* src, int32_t count, float* min) noexcept;
    int32_t (*findFirstEqual)(const float* src, int32_t count, const float* value) noexcept;
    void (*minMaxDouble)(const double* src, int32_t len, double* min, double* max) noexcept;
    void (*minMaxInt16)(const int16_t* src, int32_t len, int16_t* min, int16_t* max) noexcept;
    void (*minMaxUint8)(const uint8_t* src, int32_t len, uint8_t* min, uint8_t* max) noexcept;
    void (*minMaxUint16)(const uint16_t* src, int32_t len, uint16_t* min, uint16_t* max) noexcept;
    void (*minMaxInt32)(const int32_t* src, int32_t len, int32_t* min, int32_t* max) noexcept;
    void (*minIndexDouble)(const double* src, int32_t len, double* value, int32_t* index) noexcept;
    void (*maxIndexDouble)(const double* src, int32_t len, double* value, int32_t* index) noexcept;
    int32_t (*blockMinInt16)(const int16_t* src, int32_t count) noexcept;
    int32_t (*blockMaxInt16)(const int16_t* src, int32_t count) noexcept;
    int32_t (*findFirstEqualInt16)(const int16_t* src, int32_t count, int16_t value) noexcept;
};
template <class T> struct VkExtremaKernels { static const VkExtremaKernelRow row; };
template <class T>
const VkExtremaKernelRow VkExtremaKernels<T>::row{
    &vkMinMaxKernel<T>,         &vkMaxBlockKernel<T>,       &vkMinBlockKernel<T>,
    &vkFindFirstEqualKernel<T>, &vkMinMaxDoubleKernel<T>,   &vkMinMaxInt16Kernel<T>,
    &vkMinMaxUint8Kernel<T>,    &vkMinMaxUint16Kernel<T>,   &vkMinMaxInt32Kernel<T>,
    &vkMinIndexDoubleKernel<T>, &vkMaxIndexDoubleKernel<T>, &vkBlockMinInt16Kernel<T>,
    &vkBlockMaxInt16Kernel<T>,  &vkFindFirstEqualInt16<T>};
VK_VARIANTS_IN_INDEX_UNITS(VkExtremaKernels);
extern const VkTable<VkExtremaKernelRow> vkExtremaKernelTable;

/// The variants behind vkMinMax and vkMaxIndex (whose null index pointer hands over to vkMax).
struct VkExtremaRow {
    VkStatus (*minMax)(const float* src, int32_t len, float* min, float* max) noexcept;
    VkStatus (*maxIndex)(const float* src, int32_t len, float* max, int32_t* index) noexcept;
};
template <class T> struct VkExtremaVariants { static const VkExtremaRow row; };
template <class T> const VkExtremaRow VkExtremaVariants<T>::row{&vkMinMaxVariant<T>, &vkMaxIndexVariant<T>};
VK_VARIANTS_IN_INDEX_UNITS(VkExtremaVariants);
extern const VkTable<VkExtremaRow> vkExtremaTable;
