#pragma once

// Float lanes with their 32-bit patterns, for the vector maths of processor indices 1 to 5: one lane (the
// element paths and tails) or four (the blocks), both in SSE2. A family writes each step once, as a
// template over the lane type F, so that an element computed in a block and one computed alone come out
// with the same bits. Masks are Int values, all ones or zero per lane. Families that compute in double
// precision take a group's doubles from VkMathDoubles. Like every kernel type, the lanes are templates over
// the traits row T of the index whose units instantiate them.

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

// Double lanes, for families that carry part of a float group's arithmetic in double precision: a float
// group F has VkMathDoubles<F>, its lanes as doubles in halves (one double for F1; two pairs, lanes 0-1
// and 2-3, for F4; at index 5 two fours for F8). A family writes its double steps once over the half type
// D and runs them on every half.

/// One double lane.
template <class T> struct VkMathD1 {
    double v;

    static VK_MATH_INLINE VkMathD1 Splat(double x) noexcept { return {x}; }
    friend VK_MATH_INLINE VkMathD1 operator+(VkMathD1 a, VkMathD1 b) noexcept { return {a.v + b.v}; }
    friend VK_MATH_INLINE VkMathD1 operator-(VkMathD1 a, VkMathD1 b) noexcept { return {a.v - b.v}; }
    friend VK_MATH_INLINE VkMathD1 operator*(VkMathD1 a, VkMathD1 b) noexcept { return {a.v * b.v}; }
};

/// Two double lanes.
template <class T> struct VkMathD2 {
    __m128d v;

    static VK_MATH_INLINE VkMathD2 Splat(double x) noexcept { return {_mm_set1_pd(x)}; }
    friend VK_MATH_INLINE VkMathD2 operator+(VkMathD2 a, VkMathD2 b) noexcept {
        return {_mm_add_pd(a.v, b.v)};
    }
    friend VK_MATH_INLINE VkMathD2 operator-(VkMathD2 a, VkMathD2 b) noexcept {
        return {_mm_sub_pd(a.v, b.v)};
    }
    friend VK_MATH_INLINE VkMathD2 operator*(VkMathD2 a, VkMathD2 b) noexcept {
        return {_mm_mul_pd(a.v, b.v)};
    }
};

/// |x|.
template <class T> VK_MATH_INLINE VkMathD1<T> vkAbs(VkMathD1<T> x) noexcept {
    return {__builtin_fabs(x.v)};
}
template <class T> VK_MATH_INLINE VkMathD2<T> vkAbs(VkMathD2<T> x) noexcept {
    return {_mm_andnot_pd(_mm_set1_pd(-0.0), x.v)};
}
/// a < b as a mask of all ones or zero per double (false where either is a NaN).
template <class T> VK_MATH_INLINE VkMathD1<T> vkLess(VkMathD1<T> a, VkMathD1<T> b) noexcept {
    return {__builtin_bit_cast(double, a.v < b.v ? ~uint64_t{0} : uint64_t{0})};
}
template <class T> VK_MATH_INLINE VkMathD2<T> vkLess(VkMathD2<T> a, VkMathD2<T> b) noexcept {
    return {_mm_cmplt_pd(a.v, b.v)};
}

template <class F> struct VkMathDoubles;

/// The double of one float lane.
template <class T> struct VkMathDoubles<VkMathF1<T>> {
    using D = VkMathD1<T>;
    static constexpr int kHalves = 1;
    D half[1];

    static VK_MATH_INLINE VkMathDoubles Splat(double x) noexcept { return {{D{x}}}; }
    static VK_MATH_INLINE VkMathDoubles Of(VkMathF1<T> x) noexcept { return {{D{x.v}}}; }
    /// The lanes read as signed integers.
    static VK_MATH_INLINE VkMathDoubles OfInt(VkMathI1<T> x) noexcept {
        return {{D{static_cast<double>(static_cast<int32_t>(x.v))}}};
    }
    /// Rounded to float.
    VK_MATH_INLINE VkMathF1<T> Narrow() const noexcept { return {static_cast<float>(half[0].v)}; }
    /// The low 32 bits of each double's pattern (a mask's low half is the mask), in the float lanes.
    VK_MATH_INLINE VkMathI1<T> LowWords() const noexcept {
        return {static_cast<uint32_t>(__builtin_bit_cast(uint64_t, half[0].v))};
    }
    /// The two doubles of the 16-byte, 16-byte aligned row index[lane] of `table`, for every lane.
    template <class R>
    static VK_MATH_INLINE void GatherPairs(const R* table, VkMathI1<T> index, VkMathDoubles& first,
                                           VkMathDoubles& second) noexcept {
        const double* row = reinterpret_cast<const double*>(table + index.v);
        first = Splat(row[0]);
        second = Splat(row[1]);
    }
};

/// The doubles of four float lanes: lanes 0 and 1 in half 0, 2 and 3 in half 1.
template <class T> struct VkMathDoubles<VkMathF4<T>> {
    using D = VkMathD2<T>;
    static constexpr int kHalves = 2;
    D half[2];

    static VK_MATH_INLINE VkMathDoubles Splat(double x) noexcept { return {{D::Splat(x), D::Splat(x)}}; }
    static VK_MATH_INLINE VkMathDoubles Of(VkMathF4<T> x) noexcept {
        return {{D{_mm_cvtps_pd(x.v)}, D{_mm_cvtps_pd(_mm_movehl_ps(x.v, x.v))}}};
    }
    static VK_MATH_INLINE VkMathDoubles OfInt(VkMathI4<T> x) noexcept {
        return {{D{_mm_cvtepi32_pd(x.v)}, D{_mm_cvtepi32_pd(_mm_srli_si128(x.v, 8))}}};
    }
    VK_MATH_INLINE VkMathF4<T> Narrow() const noexcept {
        return {_mm_movelh_ps(_mm_cvtpd_ps(half[0].v), _mm_cvtpd_ps(half[1].v))};
    }
    VK_MATH_INLINE VkMathI4<T> LowWords() const noexcept {
        return {_mm_castps_si128(
            _mm_shuffle_ps(_mm_castpd_ps(half[0].v), _mm_castpd_ps(half[1].v), _MM_SHUFFLE(2, 0, 2, 0)))};
    }
    template <class R>
    static VK_MATH_INLINE void GatherPairs(const R* table, VkMathI4<T> index, VkMathDoubles& first,
                                           VkMathDoubles& second) noexcept {
        static_assert(sizeof(R) == 16);
        alignas(16) uint32_t k[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(k), index.v);
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            const __m128d r0 = _mm_load_pd(reinterpret_cast<const double*>(table + k[2 * h]));
            const __m128d r1 = _mm_load_pd(reinterpret_cast<const double*>(table + k[2 * h + 1]));
            first.half[h] = {_mm_unpacklo_pd(r0, r1)};
            second.half[h] = {_mm_unpackhi_pd(r0, r1)};
        }
    }
};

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

/// Four double lanes, the halves of VkMathDoubles<VkMathF8>.
template <class T> struct VkMathD4 {
    __m256d v;

    static VK_MATH_INLINE VkMathD4 Splat(double x) noexcept { return {_mm256_set1_pd(x)}; }
    friend VK_MATH_INLINE VkMathD4 operator+(VkMathD4 a, VkMathD4 b) noexcept {
        return {_mm256_add_pd(a.v, b.v)};
    }
    friend VK_MATH_INLINE VkMathD4 operator-(VkMathD4 a, VkMathD4 b) noexcept {
        return {_mm256_sub_pd(a.v, b.v)};
    }
    friend VK_MATH_INLINE VkMathD4 operator*(VkMathD4 a, VkMathD4 b) noexcept {
        return {_mm256_mul_pd(a.v, b.v)};
    }
};

template <class T> VK_MATH_INLINE VkMathD4<T> vkAbs(VkMathD4<T> x) noexcept {
    return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), x.v)};
}
template <class T> VK_MATH_INLINE VkMathD4<T> vkLess(VkMathD4<T> a, VkMathD4<T> b) noexcept {
    return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)};
}

/// The doubles of eight float lanes: lanes 0 to 3 in half 0, 4 to 7 in half 1.
template <class T> struct VkMathDoubles<VkMathF8<T>> {
    using D = VkMathD4<T>;
    static constexpr int kHalves = 2;
    D half[2];

    static VK_MATH_INLINE VkMathDoubles Splat(double x) noexcept { return {{D::Splat(x), D::Splat(x)}}; }
    static VK_MATH_INLINE VkMathDoubles Of(VkMathF8<T> x) noexcept {
        return {{D{_mm256_cvtps_pd(_mm256_castps256_ps128(x.v))},
                 D{_mm256_cvtps_pd(_mm256_extractf128_ps(x.v, 1))}}};
    }
    static VK_MATH_INLINE VkMathDoubles OfInt(VkMathI8<T> x) noexcept {
        return {{D{_mm256_cvtepi32_pd(x.low)}, D{_mm256_cvtepi32_pd(x.high)}}};
    }
    VK_MATH_INLINE VkMathF8<T> Narrow() const noexcept {
        return {_mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(half[0].v)),
                                     _mm256_cvtpd_ps(half[1].v), 1)};
    }
    VK_MATH_INLINE VkMathI8<T> LowWords() const noexcept {
        const auto low = [](__m256d d) VK_MATH_INLINE_LAMBDA {
            const __m256 f = _mm256_castpd_ps(d);
            return _mm_castps_si128(_mm_shuffle_ps(_mm256_castps256_ps128(f), _mm256_extractf128_ps(f, 1),
                                                   _MM_SHUFFLE(2, 0, 2, 0)));
        };
        return {low(half[0].v), low(half[1].v)};
    }
    template <class R>
    static VK_MATH_INLINE void GatherPairs(const R* table, VkMathI8<T> index, VkMathDoubles& first,
                                           VkMathDoubles& second) noexcept {
        static_assert(sizeof(R) == 16);
        alignas(16) uint32_t k[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(k), index.low);
        _mm_store_si128(reinterpret_cast<__m128i*>(k + 4), index.high);
        const auto row = [&](int lane) VK_MATH_INLINE_LAMBDA {
            return _mm_load_pd(reinterpret_cast<const double*>(table + k[lane]));
        };
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            // Rows (4h, 4h + 2) and (4h + 1, 4h + 3) side by side; within each 16-byte half, the unpacks
            // pair the first and the second doubles of two consecutive rows.
            const __m256d a = _mm256_insertf128_pd(_mm256_castpd128_pd256(row(4 * h)), row(4 * h + 2), 1);
            const __m256d b = _mm256_insertf128_pd(_mm256_castpd128_pd256(row(4 * h + 1)), row(4 * h + 3), 1);
            first.half[h] = {_mm256_unpacklo_pd(a, b)};
            second.half[h] = {_mm256_unpackhi_pd(a, b)};
        }
    }
};
