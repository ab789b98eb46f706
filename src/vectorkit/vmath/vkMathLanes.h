#pragma once

// Float lanes with their 32-bit patterns, for the vector maths of processor indices 1 to 5: one lane (the
// element paths and tails) or four (the blocks), both in SSE2. A family writes each step once, as a
// template over the lane type F, so that an element computed in a block and one computed alone come out
// with the same bits. Masks are Int values, all ones or zero per lane. Like every kernel type, the lanes
// are templates over the traits row T of the index whose units instantiate them.

#include <immintrin.h>

#include <cstdint>

#define VK_MATH_INLINE __attribute__((always_inline)) inline
/// The same for the lambdas that a walk calls per block and per element.
#define VK_MATH_INLINE_LAMBDA __attribute__((always_inline))

template <class T> struct VkMathI1;
template <class T> struct VkMathI4;
template <class T> struct VkMathI8;

/// One float lane.
template <class T> struct VkMathF1 {
    using Int = VkMathI1<T>;
    static constexpr int kLanes = 1;
    float v;

    static VK_MATH_INLINE VkMathF1 Splat(float x) noexcept { return {x}; }
    static VK_MATH_INLINE VkMathF1 Load(const float* p) noexcept { return {*p}; }
    VK_MATH_INLINE void Store(float* p) const noexcept { *p = v; }
    friend VK_MATH_INLINE VkMathF1 operator+(VkMathF1 a, VkMathF1 b) noexcept { return {a.v + b.v}; }
    friend VK_MATH_INLINE VkMathF1 operator-(VkMathF1 a, VkMathF1 b) noexcept { return {a.v - b.v}; }
    friend VK_MATH_INLINE VkMathF1 operator*(VkMathF1 a, VkMathF1 b) noexcept { return {a.v * b.v}; }
};

/// One 32-bit pattern lane.
template <class T> struct VkMathI1 {
    using Float = VkMathF1<T>;
    uint32_t v;

    static VK_MATH_INLINE VkMathI1 Splat(uint32_t x) noexcept { return {x}; }
    friend VK_MATH_INLINE VkMathI1 operator+(VkMathI1 a, VkMathI1 b) noexcept { return {a.v + b.v}; }
    friend VK_MATH_INLINE VkMathI1 operator-(VkMathI1 a, VkMathI1 b) noexcept { return {a.v - b.v}; }
    friend VK_MATH_INLINE VkMathI1 operator&(VkMathI1 a, VkMathI1 b) noexcept { return {a.v & b.v}; }
    friend VK_MATH_INLINE VkMathI1 operator|(VkMathI1 a, VkMathI1 b) noexcept { return {a.v | b.v}; }
    friend VK_MATH_INLINE VkMathI1 operator^(VkMathI1 a, VkMathI1 b) noexcept { return {a.v ^ b.v}; }
};

/// Four float lanes.
template <class T> struct VkMathF4 {
    using Int = VkMathI4<T>;
    static constexpr int kLanes = 4;
    __m128 v;

    static VK_MATH_INLINE VkMathF4 Splat(float x) noexcept { return {_mm_set1_ps(x)}; }
    static VK_MATH_INLINE VkMathF4 Load(const float* p) noexcept { return {_mm_loadu_ps(p)}; }
    VK_MATH_INLINE void Store(float* p) const noexcept { _mm_storeu_ps(p, v); }
    friend VK_MATH_INLINE VkMathF4 operator+(VkMathF4 a, VkMathF4 b) noexcept {
        return {_mm_add_ps(a.v, b.v)};
    }
    friend VK_MATH_INLINE VkMathF4 operator-(VkMathF4 a, VkMathF4 b) noexcept {
        return {_mm_sub_ps(a.v, b.v)};
    }
    friend VK_MATH_INLINE VkMathF4 operator*(VkMathF4 a, VkMathF4 b) noexcept {
        return {_mm_mul_ps(a.v, b.v)};
    }
};

/// Four 32-bit pattern lanes.
template <class T> struct VkMathI4 {
    using Float = VkMathF4<T>;
    __m128i v;

    static VK_MATH_INLINE VkMathI4 Splat(uint32_t x) noexcept {
        return {_mm_set1_epi32(static_cast<int32_t>(x))};
    }
    friend VK_MATH_INLINE VkMathI4 operator+(VkMathI4 a, VkMathI4 b) noexcept {
        return {_mm_add_epi32(a.v, b.v)};
    }
    friend VK_MATH_INLINE VkMathI4 operator-(VkMathI4 a, VkMathI4 b) noexcept {
        return {_mm_sub_epi32(a.v, b.v)};
    }
    friend VK_MATH_INLINE VkMathI4 operator&(VkMathI4 a, VkMathI4 b) noexcept {
        return {_mm_and_si128(a.v, b.v)};
    }
    friend VK_MATH_INLINE VkMathI4 operator|(VkMathI4 a, VkMathI4 b) noexcept {
        return {_mm_or_si128(a.v, b.v)};
    }
    friend VK_MATH_INLINE VkMathI4 operator^(VkMathI4 a, VkMathI4 b) noexcept {
        return {_mm_xor_si128(a.v, b.v)};
    }
};

// Patterns and conversions.

template <class T> VK_MATH_INLINE VkMathI1<T> vkBits(VkMathF1<T> x) noexcept {
    return {__builtin_bit_cast(uint32_t, x.v)};
}
template <class T> VK_MATH_INLINE VkMathI4<T> vkBits(VkMathF4<T> x) noexcept {
    return {_mm_castps_si128(x.v)};
}
template <class T> VK_MATH_INLINE VkMathF1<T> vkFloats(VkMathI1<T> x) noexcept {
    return {__builtin_bit_cast(float, x.v)};
}
template <class T> VK_MATH_INLINE VkMathF4<T> vkFloats(VkMathI4<T> x) noexcept {
    return {_mm_castsi128_ps(x.v)};
}
/// The patterns read as signed integers, converted exactly (they are small) to floats.
template <class T> VK_MATH_INLINE VkMathF1<T> vkIntToFloat(VkMathI1<T> x) noexcept {
    return {static_cast<float>(static_cast<int32_t>(x.v))};
}
template <class T> VK_MATH_INLINE VkMathF4<T> vkIntToFloat(VkMathI4<T> x) noexcept {
    return {_mm_cvtepi32_ps(x.v)};
}

// Bit masks applied in the float domain (one 32-byte operation at index 5): x AND m, x OR m.

template <class T> VK_MATH_INLINE VkMathF1<T> vkAndBits(VkMathF1<T> x, uint32_t mask) noexcept {
    return {__builtin_bit_cast(float, __builtin_bit_cast(uint32_t, x.v) & mask)};
}
template <class T> VK_MATH_INLINE VkMathF4<T> vkAndBits(VkMathF4<T> x, uint32_t mask) noexcept {
    return {_mm_and_ps(x.v, _mm_set1_ps(__builtin_bit_cast(float, mask)))};
}
template <class T> VK_MATH_INLINE VkMathF1<T> vkOrBits(VkMathF1<T> x, uint32_t mask) noexcept {
    return {__builtin_bit_cast(float, __builtin_bit_cast(uint32_t, x.v) | mask)};
}
template <class T> VK_MATH_INLINE VkMathF4<T> vkOrBits(VkMathF4<T> x, uint32_t mask) noexcept {
    return {_mm_or_ps(x.v, _mm_set1_ps(__builtin_bit_cast(float, mask)))};
}

// Shifts by a constant: logical left and right, arithmetic right.

template <int N, class T> VK_MATH_INLINE VkMathI1<T> vkShiftLeft(VkMathI1<T> x) noexcept {
    return {x.v << N};
}
template <int N, class T> VK_MATH_INLINE VkMathI4<T> vkShiftLeft(VkMathI4<T> x) noexcept {
    return {_mm_slli_epi32(x.v, N)};
}
template <int N, class T> VK_MATH_INLINE VkMathI1<T> vkShiftRight(VkMathI1<T> x) noexcept {
    return {x.v >> N};
}
template <int N, class T> VK_MATH_INLINE VkMathI4<T> vkShiftRight(VkMathI4<T> x) noexcept {
    return {_mm_srli_epi32(x.v, N)};
}
template <int N, class T> VK_MATH_INLINE VkMathI1<T> vkShiftRightSigned(VkMathI1<T> x) noexcept {
    return {static_cast<uint32_t>(static_cast<int32_t>(x.v) >> N)};
}
template <int N, class T> VK_MATH_INLINE VkMathI4<T> vkShiftRightSigned(VkMathI4<T> x) noexcept {
    return {_mm_srai_epi32(x.v, N)};
}

// Comparisons, giving masks.

/// a > b, the patterns read as signed integers.
template <class T> VK_MATH_INLINE VkMathI1<T> vkGreaterSigned(VkMathI1<T> a, VkMathI1<T> b) noexcept {
    return {static_cast<int32_t>(a.v) > static_cast<int32_t>(b.v) ? ~0u : 0u};
}
template <class T> VK_MATH_INLINE VkMathI4<T> vkGreaterSigned(VkMathI4<T> a, VkMathI4<T> b) noexcept {
    return {_mm_cmpgt_epi32(a.v, b.v)};
}
/// a == b as floats (so +0 equals -0, and a NaN equals nothing).
template <class T> VK_MATH_INLINE VkMathI1<T> vkEqual(VkMathF1<T> a, VkMathF1<T> b) noexcept {
    return {a.v == b.v ? ~0u : 0u};
}
template <class T> VK_MATH_INLINE VkMathI4<T> vkEqual(VkMathF4<T> a, VkMathF4<T> b) noexcept {
    return {_mm_castps_si128(_mm_cmpeq_ps(a.v, b.v))};
}
/// a == b as patterns.
template <class T> VK_MATH_INLINE VkMathI1<T> vkSame(VkMathI1<T> a, VkMathI1<T> b) noexcept {
    return {a.v == b.v ? ~0u : 0u};
}
template <class T> VK_MATH_INLINE VkMathI4<T> vkSame(VkMathI4<T> a, VkMathI4<T> b) noexcept {
    return {_mm_cmpeq_epi32(a.v, b.v)};
}

/// mask ? a : b, lane by lane.
template <class T>
VK_MATH_INLINE VkMathF1<T> vkSelect(VkMathI1<T> mask, VkMathF1<T> a, VkMathF1<T> b) noexcept {
    return mask.v != 0 ? a : b;
}
template <class T>
VK_MATH_INLINE VkMathF4<T> vkSelect(VkMathI4<T> mask, VkMathF4<T> a, VkMathF4<T> b) noexcept {
    const __m128 m = _mm_castsi128_ps(mask.v);
    return {_mm_or_ps(_mm_and_ps(m, a.v), _mm_andnot_ps(m, b.v))};
}

/// Whether any lane of a mask is set.
template <class T> VK_MATH_INLINE bool vkAny(VkMathI1<T> mask) noexcept {
    return mask.v != 0;
}
template <class T> VK_MATH_INLINE bool vkAny(VkMathI4<T> mask) noexcept {
    return _mm_movemask_ps(_mm_castsi128_ps(mask.v)) != 0;
}

/// The reciprocal-square-root estimate of the processor (relative error at most 1.5 × 2^-12).
template <class T> VK_MATH_INLINE VkMathF1<T> vkRsqrtEstimate(VkMathF1<T> x) noexcept {
    return {_mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x.v)))};
}
template <class T> VK_MATH_INLINE VkMathF4<T> vkRsqrtEstimate(VkMathF4<T> x) noexcept {
    return {_mm_rsqrt_ps(x.v)};
}
/// The correctly rounded square root.
template <class T> VK_MATH_INLINE VkMathF1<T> vkSqrtRounded(VkMathF1<T> x) noexcept {
    return {_mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x.v)))};
}
template <class T> VK_MATH_INLINE VkMathF4<T> vkSqrtRounded(VkMathF4<T> x) noexcept {
    return {_mm_sqrt_ps(x.v)};
}

// Table reads by lane: the row index of each lane.

/// Pairs of floats (head, tail) at table[j].
template <class P, class T>
VK_MATH_INLINE void vkGatherPairs(const P* table, VkMathI1<T> j, VkMathF1<T>& head,
                                  VkMathF1<T>& tail) noexcept {
    head = {table[j.v].head};
    tail = {table[j.v].tail};
}
template <class P, class T>
VK_MATH_INLINE void vkGatherPairs(const P* table, VkMathI4<T> j, VkMathF4<T>& head,
                                  VkMathF4<T>& tail) noexcept {
    alignas(16) uint32_t k[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(k), j.v);
    __m128 low = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(table + k[0]));
    __m128 high = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(table + k[2]));
    low = _mm_loadh_pi(low, reinterpret_cast<const __m64*>(table + k[1]));
    high = _mm_loadh_pi(high, reinterpret_cast<const __m64*>(table + k[3]));
    head = {_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0))};
    tail = {_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))};
}

/// The first three floats of 16-byte, 16-byte aligned rows, each lane's row `offset` bytes into `table`
/// (16 times its index: x86 addresses scale by 8 at most).
template <class R, class T>
VK_MATH_INLINE void vkGatherRows(const R* table, VkMathI1<T> offset, VkMathF1<T>& a, VkMathF1<T>& b,
                                 VkMathF1<T>& c) noexcept {
    const float* row = reinterpret_cast<const float*>(reinterpret_cast<const char*>(table) + offset.v);
    a = {row[0]};
    b = {row[1]};
    c = {row[2]};
}
template <class R, class T>
VK_MATH_INLINE void vkGatherRows(const R* table, VkMathI4<T> offset, VkMathF4<T>& a, VkMathF4<T>& b,
                                 VkMathF4<T>& c) noexcept {
    static_assert(sizeof(R) == 16);
    alignas(16) uint32_t k[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(k), offset.v);
    const char* base = reinterpret_cast<const char*>(table);
    __m128 r0 = _mm_load_ps(reinterpret_cast<const float*>(base + k[0]));
    __m128 r1 = _mm_load_ps(reinterpret_cast<const float*>(base + k[1]));
    __m128 r2 = _mm_load_ps(reinterpret_cast<const float*>(base + k[2]));
    __m128 r3 = _mm_load_ps(reinterpret_cast<const float*>(base + k[3]));
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    a = {r0};
    b = {r1};
    c = {r2};
}

// Eight lanes for index 5: float arithmetic in 32-byte registers, the patterns in two 16-byte halves (AVX
// has no 32-byte integer operations). Only units built for AVX instantiate them.

/// Eight float lanes.
template <class T> struct VkMathF8 {
    using Int = VkMathI8<T>;
    static constexpr int kLanes = 8;
    __m256 v;

    static VK_MATH_INLINE VkMathF8 Splat(float x) noexcept { return {_mm256_set1_ps(x)}; }
    static VK_MATH_INLINE VkMathF8 Load(const float* p) noexcept { return {_mm256_loadu_ps(p)}; }
    VK_MATH_INLINE void Store(float* p) const noexcept { _mm256_storeu_ps(p, v); }
    friend VK_MATH_INLINE VkMathF8 operator+(VkMathF8 a, VkMathF8 b) noexcept {
        return {_mm256_add_ps(a.v, b.v)};
    }
    friend VK_MATH_INLINE VkMathF8 operator-(VkMathF8 a, VkMathF8 b) noexcept {
        return {_mm256_sub_ps(a.v, b.v)};
    }
    friend VK_MATH_INLINE VkMathF8 operator*(VkMathF8 a, VkMathF8 b) noexcept {
        return {_mm256_mul_ps(a.v, b.v)};
    }
};

/// Eight 32-bit pattern lanes: lanes 0 to 3 in `low`, 4 to 7 in `high`.
template <class T> struct VkMathI8 {
    using Float = VkMathF8<T>;
    __m128i low;
    __m128i high;

    static VK_MATH_INLINE VkMathI8 Splat(uint32_t x) noexcept {
        // Through a float splat, which loads a constant with one broadcast where the integer splat would
        // build it from immediates in every block.
        const __m128i v = _mm_castps_si128(_mm_set1_ps(__builtin_bit_cast(float, x)));
        return {v, v};
    }
    friend VK_MATH_INLINE VkMathI8 operator+(VkMathI8 a, VkMathI8 b) noexcept {
        return {_mm_add_epi32(a.low, b.low), _mm_add_epi32(a.high, b.high)};
    }
    friend VK_MATH_INLINE VkMathI8 operator-(VkMathI8 a, VkMathI8 b) noexcept {
        return {_mm_sub_epi32(a.low, b.low), _mm_sub_epi32(a.high, b.high)};
    }
    friend VK_MATH_INLINE VkMathI8 operator&(VkMathI8 a, VkMathI8 b) noexcept {
        return {_mm_and_si128(a.low, b.low), _mm_and_si128(a.high, b.high)};
    }
    friend VK_MATH_INLINE VkMathI8 operator|(VkMathI8 a, VkMathI8 b) noexcept {
        return {_mm_or_si128(a.low, b.low), _mm_or_si128(a.high, b.high)};
    }
    friend VK_MATH_INLINE VkMathI8 operator^(VkMathI8 a, VkMathI8 b) noexcept {
        return {_mm_xor_si128(a.low, b.low), _mm_xor_si128(a.high, b.high)};
    }
};

template <class T> VK_MATH_INLINE __m256 vkJoined(VkMathI8<T> x) noexcept {
    return _mm256_castsi256_ps(_mm256_insertf128_si256(_mm256_castsi128_si256(x.low), x.high, 1));
}
template <class T> VK_MATH_INLINE VkMathI8<T> vkBits(VkMathF8<T> x) noexcept {
    const __m256i v = _mm256_castps_si256(x.v);
    return {_mm256_castsi256_si128(v), _mm256_extractf128_si256(v, 1)};
}
template <class T> VK_MATH_INLINE VkMathF8<T> vkFloats(VkMathI8<T> x) noexcept {
    return {vkJoined(x)};
}
template <class T> VK_MATH_INLINE VkMathF8<T> vkIntToFloat(VkMathI8<T> x) noexcept {
    return {_mm256_cvtepi32_ps(_mm256_castps_si256(vkJoined(x)))};
}
template <class T> VK_MATH_INLINE VkMathF8<T> vkAndBits(VkMathF8<T> x, uint32_t mask) noexcept {
    return {_mm256_and_ps(x.v, _mm256_set1_ps(__builtin_bit_cast(float, mask)))};
}
template <class T> VK_MATH_INLINE VkMathF8<T> vkOrBits(VkMathF8<T> x, uint32_t mask) noexcept {
    return {_mm256_or_ps(x.v, _mm256_set1_ps(__builtin_bit_cast(float, mask)))};
}
template <int N, class T> VK_MATH_INLINE VkMathI8<T> vkShiftLeft(VkMathI8<T> x) noexcept {
    return {_mm_slli_epi32(x.low, N), _mm_slli_epi32(x.high, N)};
}
template <int N, class T> VK_MATH_INLINE VkMathI8<T> vkShiftRight(VkMathI8<T> x) noexcept {
    return {_mm_srli_epi32(x.low, N), _mm_srli_epi32(x.high, N)};
}
template <int N, class T> VK_MATH_INLINE VkMathI8<T> vkShiftRightSigned(VkMathI8<T> x) noexcept {
    return {_mm_srai_epi32(x.low, N), _mm_srai_epi32(x.high, N)};
}
template <class T> VK_MATH_INLINE VkMathI8<T> vkGreaterSigned(VkMathI8<T> a, VkMathI8<T> b) noexcept {
    return {_mm_cmpgt_epi32(a.low, b.low), _mm_cmpgt_epi32(a.high, b.high)};
}
template <class T> VK_MATH_INLINE VkMathI8<T> vkEqual(VkMathF8<T> a, VkMathF8<T> b) noexcept {
    return vkBits(VkMathF8<T>{_mm256_cmp_ps(a.v, b.v, _CMP_EQ_OQ)});
}
template <class T> VK_MATH_INLINE VkMathI8<T> vkSame(VkMathI8<T> a, VkMathI8<T> b) noexcept {
    return {_mm_cmpeq_epi32(a.low, b.low), _mm_cmpeq_epi32(a.high, b.high)};
}
template <class T>
VK_MATH_INLINE VkMathF8<T> vkSelect(VkMathI8<T> mask, VkMathF8<T> a, VkMathF8<T> b) noexcept {
    const __m256 m = vkJoined(mask);
    return {_mm256_or_ps(_mm256_and_ps(m, a.v), _mm256_andnot_ps(m, b.v))};
}
template <class T> VK_MATH_INLINE bool vkAny(VkMathI8<T> mask) noexcept {
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(mask.low, mask.high))) != 0;
}

template <class P, class T>
VK_MATH_INLINE void vkGatherPairs(const P* table, VkMathI8<T> j, VkMathF8<T>& head,
                                  VkMathF8<T>& tail) noexcept {
    alignas(16) uint32_t k[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(k), j.low);
    _mm_store_si128(reinterpret_cast<__m128i*>(k + 4), j.high);
    const auto pair = [&](int lane)
                          VK_MATH_INLINE_LAMBDA { return reinterpret_cast<const __m64*>(table + k[lane]); };
    // Pairs of lanes (0, 1 | 4, 5) and (2, 3 | 6, 7), then heads and tails apart in each half.
    const __m128 zero = _mm_setzero_ps();
    const __m256 even =
        _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadh_pi(_mm_loadl_pi(zero, pair(0)), pair(1))),
                             _mm_loadh_pi(_mm_loadl_pi(zero, pair(4)), pair(5)), 1);
    const __m256 odd =
        _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadh_pi(_mm_loadl_pi(zero, pair(2)), pair(3))),
                             _mm_loadh_pi(_mm_loadl_pi(zero, pair(6)), pair(7)), 1);
    head = {_mm256_shuffle_ps(even, odd, _MM_SHUFFLE(2, 0, 2, 0))};
    tail = {_mm256_shuffle_ps(even, odd, _MM_SHUFFLE(3, 1, 3, 1))};
}

template <class R, class T>
VK_MATH_INLINE void vkGatherRows(const R* table, VkMathI8<T> offset, VkMathF8<T>& a, VkMathF8<T>& b,
                                 VkMathF8<T>& c) noexcept {
    static_assert(sizeof(R) == 16);
    alignas(16) uint32_t k[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(k), offset.low);
    _mm_store_si128(reinterpret_cast<__m128i*>(k + 4), offset.high);
    const char* base = reinterpret_cast<const char*>(table);
    const auto rows = [&](int lane) VK_MATH_INLINE_LAMBDA {
        return _mm256_insertf128_ps(
            _mm256_castps128_ps256(_mm_load_ps(reinterpret_cast<const float*>(base + k[lane]))),
            _mm_load_ps(reinterpret_cast<const float*>(base + k[lane + 4])), 1);
    };
    const __m256 r0 = rows(0);
    const __m256 r1 = rows(1);
    const __m256 r2 = rows(2);
    const __m256 r3 = rows(3);
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1);
    const __m256 t1 = _mm256_unpackhi_ps(r0, r1);
    const __m256 t2 = _mm256_unpacklo_ps(r2, r3);
    const __m256 t3 = _mm256_unpackhi_ps(r2, r3);
    a = {_mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0))};
    b = {_mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2))};
    c = {_mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0))};
}
