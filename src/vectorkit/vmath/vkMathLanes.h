#pragma once

// Float lanes with their 32-bit patterns, for the vector maths of processor indices 1 to 5: one lane (the
// element paths and tails) or four (the blocks), both in SSE2. A family writes each step once, as a
// template over the lane type F, so that an element computed in a block and one computed alone come out
// with the same bits. Masks are Int values, all ones or zero per lane. Like every kernel type, the lanes
// are templates over the traits row T of the index whose units instantiate them.

#include <emmintrin.h>

#include <cstdint>

#define VK_MATH_INLINE __attribute__((always_inline)) inline

template <class T> struct VkMathI1;
template <class T> struct VkMathI4;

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

/// The first three floats of the 16-byte, 16-byte aligned rows table[j].
template <class R, class T>
VK_MATH_INLINE void vkGatherRows(const R* table, VkMathI1<T> j, VkMathF1<T>& a, VkMathF1<T>& b,
                                 VkMathF1<T>& c) noexcept {
    const float* row = reinterpret_cast<const float*>(table + j.v);
    a = {row[0]};
    b = {row[1]};
    c = {row[2]};
}
template <class R, class T>
VK_MATH_INLINE void vkGatherRows(const R* table, VkMathI4<T> j, VkMathF4<T>& a, VkMathF4<T>& b,
                                 VkMathF4<T>& c) noexcept {
    static_assert(sizeof(R) == 16);
    alignas(16) uint32_t k[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(k), j.v);
    __m128 r0 = _mm_load_ps(reinterpret_cast<const float*>(table + k[0]));
    __m128 r1 = _mm_load_ps(reinterpret_cast<const float*>(table + k[1]));
    __m128 r2 = _mm_load_ps(reinterpret_cast<const float*>(table + k[2]));
    __m128 r3 = _mm_load_ps(reinterpret_cast<const float*>(table + k[3]));
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    a = {r0};
    b = {r1};
    c = {r2};
}
