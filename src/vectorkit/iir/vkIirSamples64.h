#pragma once

// The samples that enter and leave the double-tap filters. Inside, every value is a double: a float, a
// 32-bit or a 16-bit integer converts exactly on the way in, and only what is written out is converted:
// rounded to float, or scaled by 2^-k, limited and rounded to an integer in the processor's rounding mode.
// Each kind of sample is a small policy over the traits row T (indices 1 to 5) that reads or writes one
// value or two consecutive ones at any address; the kernels are templates over these policies.

#include "vectorkit/dispatch/vkTraits.h"

#include <immintrin.h>

#include <cstdint>

/// 2^-k as a double for k from -1023 to 1022: the upper half of the pattern is that of 1.0 with k taken
/// from the exponent field, the lower half `low` (0 gives exactly 2^-k).
template <class T> inline double vkIirScale64(int32_t k, uint32_t low = 0) noexcept {
    const uint32_t high = 0x3FF00000u - (static_cast<uint32_t>(k) << 20);
    return __builtin_bit_cast(double, (static_cast<uint64_t>(high) << 32) | low);
}

/// Samples read as doubles. `One` reads p[0], `Two` p[0] and p[1] into the lanes of a pair.
template <class T, class S> struct VkIirIn64;

template <class T> struct VkIirIn64<T, float> {
    using D2 = typename T::Double2;
    static double One(const float* p) noexcept {
        float x;
        __builtin_memcpy(&x, p, sizeof x);
        return x;
    }
    static D2 Two(const float* p) noexcept {
        return {_mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))))};
    }
};

template <class T> struct VkIirIn64<T, double> {
    using D2 = typename T::Double2;
    static double One(const double* p) noexcept {
        double x;
        __builtin_memcpy(&x, p, sizeof x);
        return x;
    }
    static D2 Two(const double* p) noexcept { return {_mm_loadu_pd(p)}; }
};

template <class T> struct VkIirIn64<T, int32_t> {
    using D2 = typename T::Double2;
    static double One(const int32_t* p) noexcept {
        int32_t x;
        __builtin_memcpy(&x, p, sizeof x);
        return x;
    }
    static D2 Two(const int32_t* p) noexcept {
        return {_mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)))};
    }
};

template <class T> struct VkIirIn64<T, int16_t> {
    using D2 = typename T::Double2;
    static double One(const int16_t* p) noexcept {
        int16_t x;
        __builtin_memcpy(&x, p, sizeof x);
        return x;
    }
    static D2 Two(const int16_t* p) noexcept {
        int32_t pair;
        __builtin_memcpy(&pair, p, sizeof pair);
        const __m128i v = _mm_cvtsi32_si128(pair);
        return {_mm_cvtepi32_pd(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16))};
    }
};

/// Samples written from doubles: `One` writes p[0], `Two` p[0] and p[1] from the lanes of a pair. The
/// integer kinds scale by 2^-k and limit before rounding, so that a value beyond the type gives its
/// largest or smallest value and a NaN the largest.
template <class T, class S> struct VkIirOut64;

template <class T> struct VkIirOut64<T, float> {
    using D2 = typename T::Double2;
    explicit VkIirOut64(int32_t = 0, uint32_t = 0) noexcept {}
    void One(float* p, double y) const noexcept {
        const float x = static_cast<float>(y);
        __builtin_memcpy(p, &x, sizeof x);
    }
    void Two(float* p, D2 y) const noexcept {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(y.v)));
    }
};

template <class T> struct VkIirOut64<T, double> {
    using D2 = typename T::Double2;
    explicit VkIirOut64(int32_t = 0, uint32_t = 0) noexcept {}
    void One(double* p, double y) const noexcept { __builtin_memcpy(p, &y, sizeof y); }
    void Two(double* p, D2 y) const noexcept { y.Store(p); }
};

/// Scaled, limited and rounded: the limits are the type's range as doubles, taken as
/// Max(Min(v, top), bottom), where Min of a NaN gives `top`.
template <class T, int64_t Top, int64_t Bottom> struct VkIirLimited64 {
    using D2 = typename T::Double2;
    D2 scale;

    explicit VkIirLimited64(int32_t k, uint32_t low = 0) noexcept
        : scale(D2::Splat(vkIirScale64<T>(k, low))) {}
    /// Both lanes scaled, limited and rounded to 32-bit integers in the low half of the result.
    __m128i Round(D2 y) const noexcept {
        const D2 v =
            Max(Min(y * scale, D2::Splat(static_cast<double>(Top))), D2::Splat(static_cast<double>(Bottom)));
        return _mm_cvtpd_epi32(v.v);
    }
};

template <class T> struct VkIirOut64<T, int32_t> : VkIirLimited64<T, 2147483647, -2147483647 - 1> {
    using D2 = typename T::Double2;
    using VkIirLimited64<T, 2147483647, -2147483647 - 1>::VkIirLimited64;
    void One(int32_t* p, double y) const noexcept {
        const int32_t x = _mm_cvtsi128_si32(this->Round(D2::Splat(y)));
        __builtin_memcpy(p, &x, sizeof x);
    }
    void Two(int32_t* p, D2 y) const noexcept {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), this->Round(y));
    }
};

template <class T> struct VkIirOut64<T, int16_t> : VkIirLimited64<T, 32767, -32768> {
    using D2 = typename T::Double2;
    using VkIirLimited64<T, 32767, -32768>::VkIirLimited64;
    void One(int16_t* p, double y) const noexcept {
        const int16_t x = static_cast<int16_t>(_mm_cvtsi128_si32(this->Round(D2::Splat(y))));
        __builtin_memcpy(p, &x, sizeof x);
    }
    void Two(int16_t* p, D2 y) const noexcept {
        const int32_t pair = _mm_cvtsi128_si32(_mm_packs_epi32(this->Round(y), _mm_setzero_si128()));
        __builtin_memcpy(p, &pair, sizeof pair);
    }
};
