#pragma once

// The lane operations and the element walk of the threshold, square and absolute-value kernels. A kernel
// states its rule once, as a generic lambda over a lane type, and the walk applies it to one element at a
// time (heads, tails and all of index 0) and to whole vectors (the body of indices 1 to 5):
//
//     VkWalk<T, float>::Map(src, dst, len, [=](auto x) { return L::Max(x, decltype(x)::Splat(level)); });
//
// Everything here is a template over the traits row T, as the index units require (docs/vectorkit.md).
// Integer lanes stay 16 bytes wide at index 5 (AVX has no 32-byte integer arithmetic); float and double
// lanes are the index's widest.

#include "vectorkit/dispatch/vkTraits.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

template <class T> struct VkLanes {
    /// The comparison result of one-lane types; vector comparisons give all-ones lanes instead.
    struct Mask1 {
        bool v;
    };

    /// One int16 lane.
    struct I16x1 {
        int16_t v;
        static constexpr int kLanes = 1;
        static I16x1 Splat(int16_t x) noexcept { return {x}; }
        int16_t First() const noexcept { return v; }
    };

    /// Eight int16 lanes.
    struct I16x8 {
        __m128i v;
        static constexpr int kLanes = 8;
        static constexpr int kBytes = 16;
        static I16x8 Splat(int16_t x) noexcept { return {_mm_set1_epi16(x)}; }
        static I16x8 Load(const int16_t* p) noexcept {
            return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
        }
        void Store(int16_t* p) const noexcept { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
        void StoreAligned(int16_t* p) const noexcept { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
    };

    /// One int32 lane.
    struct I32x1 {
        int32_t v;
        static constexpr int kLanes = 1;
        static I32x1 Splat(int32_t x) noexcept { return {x}; }
        int32_t First() const noexcept { return v; }
    };

    /// Four int32 lanes.
    struct I32x4 {
        __m128i v;
        static constexpr int kLanes = 4;
        static constexpr int kBytes = 16;
        static I32x4 Splat(int32_t x) noexcept { return {_mm_set1_epi32(x)}; }
        static I32x4 Load(const int32_t* p) noexcept {
            return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
        }
        void Store(int32_t* p) const noexcept { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
        void StoreAligned(int32_t* p) const noexcept { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
    };

    using F1 = VkF32x1<T>;
    using F4 = VkF32x4<T>;
    using F8 = VkF32x8<T>;
    using D1 = VkF64x1<T>;
    using D2 = VkF64x2<T>;
    using D4 = VkF64x4<T>;

    // The kit's minimum and maximum: Max(a, b) is a when a > b, else b; Min(a, b) is a when a < b, else b.
    // For floating point, a NaN or an equal pair therefore gives b.

    template <class S> static S Max1(S a, S b) noexcept { return {a.v > b.v ? a.v : b.v}; }
    template <class S> static S Min1(S a, S b) noexcept { return {a.v < b.v ? a.v : b.v}; }
    static F1 Max(F1 a, F1 b) noexcept { return Max1(a, b); }
    static F1 Min(F1 a, F1 b) noexcept { return Min1(a, b); }
    static D1 Max(D1 a, D1 b) noexcept { return Max1(a, b); }
    static D1 Min(D1 a, D1 b) noexcept { return Min1(a, b); }
    static I16x1 Max(I16x1 a, I16x1 b) noexcept { return Max1(a, b); }
    static I16x1 Min(I16x1 a, I16x1 b) noexcept { return Min1(a, b); }
    static I32x1 Max(I32x1 a, I32x1 b) noexcept { return Max1(a, b); }
    static I32x1 Min(I32x1 a, I32x1 b) noexcept { return Min1(a, b); }
    static F4 Max(F4 a, F4 b) noexcept { return {_mm_max_ps(a.v, b.v)}; }
    static F4 Min(F4 a, F4 b) noexcept { return {_mm_min_ps(a.v, b.v)}; }
    static F8 Max(F8 a, F8 b) noexcept { return {_mm256_max_ps(a.v, b.v)}; }
    static F8 Min(F8 a, F8 b) noexcept { return {_mm256_min_ps(a.v, b.v)}; }
    static D2 Max(D2 a, D2 b) noexcept { return {_mm_max_pd(a.v, b.v)}; }
    static D2 Min(D2 a, D2 b) noexcept { return {_mm_min_pd(a.v, b.v)}; }
    static D4 Max(D4 a, D4 b) noexcept { return {_mm256_max_pd(a.v, b.v)}; }
    static D4 Min(D4 a, D4 b) noexcept { return {_mm256_min_pd(a.v, b.v)}; }
    static I16x8 Max(I16x8 a, I16x8 b) noexcept { return {_mm_max_epi16(a.v, b.v)}; }
    static I16x8 Min(I16x8 a, I16x8 b) noexcept { return {_mm_min_epi16(a.v, b.v)}; }
    static I32x4 Max(I32x4 a, I32x4 b) noexcept {
        if constexpr (T::kIndex >= vkIndexSse41)
            return {_mm_max_epi32(a.v, b.v)};
        else
            return Select(Less(b, a), a, b);
    }
    static I32x4 Min(I32x4 a, I32x4 b) noexcept {
        if constexpr (T::kIndex >= vkIndexSse41)
            return {_mm_min_epi32(a.v, b.v)};
        else
            return Select(Less(a, b), a, b);
    }

    // Comparisons. An unordered pair compares false.

    template <class S> static Mask1 Less(S a, S b) noexcept { return {a.v < b.v}; }
    template <class S> static Mask1 LessEq(S a, S b) noexcept { return {a.v <= b.v}; }
    static F4 Less(F4 a, F4 b) noexcept { return {_mm_cmplt_ps(a.v, b.v)}; }
    static F4 LessEq(F4 a, F4 b) noexcept { return {_mm_cmple_ps(a.v, b.v)}; }
    static F8 Less(F8 a, F8 b) noexcept { return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OQ)}; }
    static F8 LessEq(F8 a, F8 b) noexcept { return {_mm256_cmp_ps(a.v, b.v, _CMP_LE_OQ)}; }
    static D2 Less(D2 a, D2 b) noexcept { return {_mm_cmplt_pd(a.v, b.v)}; }
    static D2 LessEq(D2 a, D2 b) noexcept { return {_mm_cmple_pd(a.v, b.v)}; }
    static D4 Less(D4 a, D4 b) noexcept { return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }
    static D4 LessEq(D4 a, D4 b) noexcept { return {_mm256_cmp_pd(a.v, b.v, _CMP_LE_OQ)}; }
    static I16x8 Less(I16x8 a, I16x8 b) noexcept { return {_mm_cmplt_epi16(a.v, b.v)}; }
    static I32x4 Less(I32x4 a, I32x4 b) noexcept { return {_mm_cmplt_epi32(a.v, b.v)}; }

    /// Where the mask is set a, elsewhere b.
    template <class S> static S Select(Mask1 m, S a, S b) noexcept { return m.v ? a : b; }
    static F4 Select(F4 m, F4 a, F4 b) noexcept {
        return {_mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v))};
    }
    static F8 Select(F8 m, F8 a, F8 b) noexcept { return {_mm256_blendv_ps(b.v, a.v, m.v)}; }
    static D2 Select(D2 m, D2 a, D2 b) noexcept {
        return {_mm_or_pd(_mm_and_pd(m.v, a.v), _mm_andnot_pd(m.v, b.v))};
    }
    static D4 Select(D4 m, D4 a, D4 b) noexcept { return {_mm256_blendv_pd(b.v, a.v, m.v)}; }
    static I16x8 Select(I16x8 m, I16x8 a, I16x8 b) noexcept { return {SelectBits(m.v, a.v, b.v)}; }
    static I32x4 Select(I32x4 m, I32x4 a, I32x4 b) noexcept { return {SelectBits(m.v, a.v, b.v)}; }
    static __m128i SelectBits(__m128i m, __m128i a, __m128i b) noexcept {
        return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
    }

    /// True when the lanes of a and b hold the same bits.
    template <class S> static bool Same(S a, S b) noexcept { return a.v == b.v; }
    static bool Same(I32x4 a, I32x4 b) noexcept {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(a.v, b.v)) == 0xFFFF;
    }

    // Sign bits of floating-point lanes, moved as bits (NaNs keep their payloads).

    static F1 SignOf(F1 a) noexcept { return {FloatBits(BitsOfFloat(a.v) & 0x80000000u)}; }
    static F1 Magnitude(F1 a) noexcept { return {FloatBits(BitsOfFloat(a.v) & 0x7FFFFFFFu)}; }
    static F1 OrBits(F1 a, F1 b) noexcept { return {FloatBits(BitsOfFloat(a.v) | BitsOfFloat(b.v))}; }
    static D1 SignOf(D1 a) noexcept { return {DoubleBits(BitsOfDouble(a.v) & kDoubleSign)}; }
    static D1 Magnitude(D1 a) noexcept { return {DoubleBits(BitsOfDouble(a.v) & ~kDoubleSign)}; }
    static D1 OrBits(D1 a, D1 b) noexcept { return {DoubleBits(BitsOfDouble(a.v) | BitsOfDouble(b.v))}; }
    static F4 SignOf(F4 a) noexcept { return {_mm_and_ps(a.v, _mm_set1_ps(-0.0f))}; }
    static F4 Magnitude(F4 a) noexcept { return {_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)}; }
    static F4 OrBits(F4 a, F4 b) noexcept { return {_mm_or_ps(a.v, b.v)}; }
    static F8 SignOf(F8 a) noexcept { return {_mm256_and_ps(a.v, _mm256_set1_ps(-0.0f))}; }
    static F8 Magnitude(F8 a) noexcept { return {_mm256_andnot_ps(_mm256_set1_ps(-0.0f), a.v)}; }
    static F8 OrBits(F8 a, F8 b) noexcept { return {_mm256_or_ps(a.v, b.v)}; }
    static D2 SignOf(D2 a) noexcept { return {_mm_and_pd(a.v, _mm_set1_pd(-0.0))}; }
    static D2 Magnitude(D2 a) noexcept { return {_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)}; }
    static D2 OrBits(D2 a, D2 b) noexcept { return {_mm_or_pd(a.v, b.v)}; }
    static D4 SignOf(D4 a) noexcept { return {_mm256_and_pd(a.v, _mm256_set1_pd(-0.0))}; }
    static D4 Magnitude(D4 a) noexcept { return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), a.v)}; }
    static D4 OrBits(D4 a, D4 b) noexcept { return {_mm256_or_pd(a.v, b.v)}; }

    static constexpr uint64_t kDoubleSign = 0x8000000000000000u;
    static uint32_t BitsOfFloat(float x) noexcept { return __builtin_bit_cast(uint32_t, x); }
    static float FloatBits(uint32_t x) noexcept { return __builtin_bit_cast(float, x); }
    static uint64_t BitsOfDouble(double x) noexcept { return __builtin_bit_cast(uint64_t, x); }
    static double DoubleBits(uint64_t x) noexcept { return __builtin_bit_cast(double, x); }
};

/// The one-lane and the vector type of an element type at index T. Index 0 uses only the one-lane type.
template <class T, class E> struct VkLanesOf;
template <class T> struct VkLanesOf<T, float> {
    using Scalar = VkF32x1<T>;
    using Vector = typename T::Float;
};
template <class T> struct VkLanesOf<T, double> {
    using Scalar = VkF64x1<T>;
    using Vector = typename T::Double;
};
template <class T> struct VkLanesOf<T, int16_t> {
    using Scalar = typename VkLanes<T>::I16x1;
    using Vector = typename VkLanes<T>::I16x8;
};
template <class T> struct VkLanesOf<T, int32_t> {
    using Scalar = typename VkLanes<T>::I32x1;
    using Vector = typename VkLanes<T>::I32x4;
};

/// Element-by-element walks over arrays of E. No alignment is required of the arrays, not even their
/// element size's: single elements are copied in and out, vectors use unaligned loads. The destination
/// leads: single elements until it reaches the vector size, then whole vectors (aligned stores when it
/// did reach it), then single elements. A source may be the destination; every element and every vector
/// is read before it is written.
template <class T, class E> struct VkWalk {
    using Scalar = typename VkLanesOf<T, E>::Scalar;
    using Vector = typename VkLanesOf<T, E>::Vector;

    static E Get(const E* p, int32_t i) noexcept {
        E x;
        std::memcpy(&x, reinterpret_cast<const unsigned char*>(p) + sizeof(E) * static_cast<size_t>(i),
                    sizeof x);
        return x;
    }
    static void Put(E* p, int32_t i, E x) noexcept {
        std::memcpy(reinterpret_cast<unsigned char*>(p) + sizeof(E) * static_cast<size_t>(i), &x, sizeof x);
    }
    template <class P> static P* At(P* p, int32_t i) noexcept {
        return reinterpret_cast<P*>(reinterpret_cast<uintptr_t>(p) + sizeof(E) * static_cast<uintptr_t>(i));
    }

    /// Single elements before `dst` reaches a multiple of `bytes`, at most `len`.
    static int32_t Head(const void* dst, int32_t len, uintptr_t bytes) noexcept {
        const uintptr_t address = reinterpret_cast<uintptr_t>(dst);
        const auto head = static_cast<int32_t>(((bytes - (address & (bytes - 1))) & (bytes - 1)) / sizeof(E));
        return head < len ? head : len;
    }
    static bool Aligned(const void* p, uintptr_t bytes) noexcept {
        return (reinterpret_cast<uintptr_t>(p) & (bytes - 1)) == 0;
    }

    /// dst[i] = f(src[i]).
    template <class F> static void Map(const E* src, E* dst, int32_t len, F f) noexcept {
        int32_t i = 0;
        if constexpr (T::kIndex != vkIndexX87) {
            for (const int32_t head = Head(dst, len, Vector::kBytes); i < head; ++i)
                Put(dst, i, f(Scalar::Splat(Get(src, i))).First());
            if (Aligned(At(dst, i), Vector::kBytes)) {
                for (; i + Vector::kLanes <= len; i += Vector::kLanes)
                    f(Vector::Load(At(src, i))).StoreAligned(At(dst, i));
            } else {
                for (; i + Vector::kLanes <= len; i += Vector::kLanes)
                    f(Vector::Load(At(src, i))).Store(At(dst, i));
            }
        }
        for (; i < len; ++i)
            Put(dst, i, f(Scalar::Splat(Get(src, i))).First());
    }

    /// srcdst[i] = f(srcdst[i]), writing only the elements and vectors that change.
    template <class F> static void UpdateChanged(E* srcdst, int32_t len, F f) noexcept {
        int32_t i = 0;
        if constexpr (T::kIndex != vkIndexX87) {
            for (const int32_t head = Head(srcdst, len, Vector::kBytes); i < head; ++i)
                UpdateOne(srcdst, i, f);
            for (; i + Vector::kLanes <= len; i += Vector::kLanes) {
                const Vector x = Vector::Load(At(srcdst, i));
                const Vector y = f(x);
                if (!VkLanes<T>::Same(x, y))
                    y.Store(At(srcdst, i));
            }
        }
        for (; i < len; ++i)
            UpdateOne(srcdst, i, f);
    }

    template <class F> static void UpdateOne(E* srcdst, int32_t i, F f) noexcept {
        const Scalar x = Scalar::Splat(Get(srcdst, i));
        const Scalar y = f(x);
        if (!VkLanes<T>::Same(x, y))
            Put(srcdst, i, y.First());
    }
};

/// The walk of kernels that work on blocks of their own making (complex elements, widened integers):
/// single elements until `dst` reaches a multiple of 16 bytes, blocks of `Block` elements, then single
/// elements; index 0 takes every element singly. `one(i)` and `many(i)` do element i and elements i to
/// i + Block - 1.
template <class T> struct VkBlocks {
    template <int32_t Block, class One, class Many>
    static void Run(const void* dst, size_t elementBytes, int32_t len, One one, Many many) noexcept {
        int32_t i = 0;
        if constexpr (T::kIndex != vkIndexX87) {
            const uintptr_t address = reinterpret_cast<uintptr_t>(dst);
            const auto head = static_cast<int32_t>(((16 - (address & 15)) & 15) / elementBytes);
            for (; i < head && i < len; ++i)
                one(i);
            for (; i + Block <= len; i += Block)
                many(i);
        }
        for (; i < len; ++i)
            one(i);
    }
};

/// Element i of an array of E at any address, and its address.
template <class T, class E> inline E vkElementAt(const E* p, int32_t i) noexcept {
    E x;
    std::memcpy(&x, reinterpret_cast<const unsigned char*>(p) + sizeof(E) * static_cast<size_t>(i), sizeof x);
    return x;
}
template <class T, class E> inline void vkSetElementAt(E* p, int32_t i, E x) noexcept {
    std::memcpy(reinterpret_cast<unsigned char*>(p) + sizeof(E) * static_cast<size_t>(i), &x, sizeof x);
}
template <class T, class E> inline E* vkAddressAt(E* p, int32_t i) noexcept {
    return reinterpret_cast<E*>(reinterpret_cast<uintptr_t>(p) + sizeof(E) * static_cast<uintptr_t>(i));
}
