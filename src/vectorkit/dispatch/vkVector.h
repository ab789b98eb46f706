#pragma once

// The vector types that kit kernels are written against. Each is a template over the traits row of the
// processor index that uses it (vkTraits.h), so that every index instantiates code of its own: a kernel
// compiled into an AVX unit can never stand in for the same kernel of a lower index. Only a unit built
// for an index may instantiate that index's types (the intrinsics need its instruction set).
//
// Every type offers the same members: kLanes, kBytes, Load, LoadAligned, Splat, Zero, Store, StoreAligned,
// First, the four operators, unary minus, Min, Max, Sqrt and Abs. Max(a, b) is a when a > b, else b, and
// Min(a, b) is a when a < b, else b: a NaN or an equal pair gives b, in the vector and the scalar types
// alike. The vectors' `v` is public for intrinsics that have no member here; the SIMD types also offer
// StoreStream (non-temporal) and LoadUnalignedFast (SSE3's unaligned load where the index has it).

#include <immintrin.h>

#include <cstdint>

/// One float lane of processor index 0: held in double, so that a chain of operations rounds once, to
/// float, when it is stored.
template <class T> struct VkF32Wide {
    double v;

    static constexpr int kLanes = 1;
    static constexpr int kBytes = 4;

    /// At any address: the kit's arrays need not be aligned to their elements.
    static VkF32Wide Load(const float* p) noexcept {
        float x;
        __builtin_memcpy(&x, p, 4);
        return {x};
    }
    static VkF32Wide LoadAligned(const float* p) noexcept { return {*p}; }
    static VkF32Wide Splat(float x) noexcept { return {x}; }
    static VkF32Wide Zero() noexcept { return {0.0}; }
    void Store(float* p) const noexcept {
        const auto x = static_cast<float>(v);
        __builtin_memcpy(p, &x, 4);
    }
    void StoreAligned(float* p) const noexcept { *p = static_cast<float>(v); }
    float First() const noexcept { return static_cast<float>(v); }

    friend VkF32Wide operator+(VkF32Wide a, VkF32Wide b) noexcept { return {a.v + b.v}; }
    friend VkF32Wide operator-(VkF32Wide a, VkF32Wide b) noexcept { return {a.v - b.v}; }
    friend VkF32Wide operator*(VkF32Wide a, VkF32Wide b) noexcept { return {a.v * b.v}; }
    friend VkF32Wide operator/(VkF32Wide a, VkF32Wide b) noexcept { return {a.v / b.v}; }
    friend VkF32Wide operator-(VkF32Wide a) noexcept { return {-a.v}; }
    friend VkF32Wide Min(VkF32Wide a, VkF32Wide b) noexcept { return {a.v < b.v ? a.v : b.v}; }
    friend VkF32Wide Max(VkF32Wide a, VkF32Wide b) noexcept { return {a.v > b.v ? a.v : b.v}; }
    friend VkF32Wide Sqrt(VkF32Wide a) noexcept { return {__builtin_sqrt(a.v)}; }
    friend VkF32Wide Abs(VkF32Wide a) noexcept { return {__builtin_fabs(a.v)}; }
};

/// One float lane in single precision: the scalar heads and tails of indices 1 to 5.
template <class T> struct VkF32x1 {
    float v;

    static constexpr int kLanes = 1;
    static constexpr int kBytes = 4;

    /// At any address, as for VkF32Wide.
    static VkF32x1 Load(const float* p) noexcept {
        float x;
        __builtin_memcpy(&x, p, 4);
        return {x};
    }
    static VkF32x1 LoadAligned(const float* p) noexcept { return {*p}; }
    static VkF32x1 Splat(float x) noexcept { return {x}; }
    static VkF32x1 Zero() noexcept { return {0.0f}; }
    void Store(float* p) const noexcept { __builtin_memcpy(p, &v, 4); }
    void StoreAligned(float* p) const noexcept { *p = v; }
    float First() const noexcept { return v; }

    friend VkF32x1 operator+(VkF32x1 a, VkF32x1 b) noexcept { return {a.v + b.v}; }
    friend VkF32x1 operator-(VkF32x1 a, VkF32x1 b) noexcept { return {a.v - b.v}; }
    friend VkF32x1 operator*(VkF32x1 a, VkF32x1 b) noexcept { return {a.v * b.v}; }
    friend VkF32x1 operator/(VkF32x1 a, VkF32x1 b) noexcept { return {a.v / b.v}; }
    friend VkF32x1 operator-(VkF32x1 a) noexcept { return {-a.v}; }
    friend VkF32x1 Min(VkF32x1 a, VkF32x1 b) noexcept { return {a.v < b.v ? a.v : b.v}; }
    friend VkF32x1 Max(VkF32x1 a, VkF32x1 b) noexcept { return {a.v > b.v ? a.v : b.v}; }
    friend VkF32x1 Sqrt(VkF32x1 a) noexcept { return {__builtin_sqrtf(a.v)}; }
    friend VkF32x1 Abs(VkF32x1 a) noexcept { return {__builtin_fabsf(a.v)}; }
};

/// Four float lanes in a 16-byte register (indices 1 to 5; VEX-encoded in AVX units).
template <class T> struct VkF32x4 {
    __m128 v;

    static constexpr int kLanes = 4;
    static constexpr int kBytes = 16;

    static VkF32x4 Load(const float* p) noexcept { return {_mm_loadu_ps(p)}; }
    static VkF32x4 LoadAligned(const float* p) noexcept { return {_mm_load_ps(p)}; }
    static VkF32x4 LoadUnalignedFast(const float* p) noexcept {
        if constexpr (T::kIndex >= 2)
            return {_mm_castsi128_ps(_mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)))};
        else
            return {_mm_loadu_ps(p)};
    }
    static VkF32x4 Splat(float x) noexcept { return {_mm_set1_ps(x)}; }
    static VkF32x4 Zero() noexcept { return {_mm_setzero_ps()}; }
    void Store(float* p) const noexcept { _mm_storeu_ps(p, v); }
    void StoreAligned(float* p) const noexcept { _mm_store_ps(p, v); }
    void StoreStream(float* p) const noexcept { _mm_stream_ps(p, v); }
    float First() const noexcept { return _mm_cvtss_f32(v); }

    friend VkF32x4 operator+(VkF32x4 a, VkF32x4 b) noexcept { return {_mm_add_ps(a.v, b.v)}; }
    friend VkF32x4 operator-(VkF32x4 a, VkF32x4 b) noexcept { return {_mm_sub_ps(a.v, b.v)}; }
    friend VkF32x4 operator*(VkF32x4 a, VkF32x4 b) noexcept { return {_mm_mul_ps(a.v, b.v)}; }
    friend VkF32x4 operator/(VkF32x4 a, VkF32x4 b) noexcept { return {_mm_div_ps(a.v, b.v)}; }
    friend VkF32x4 operator-(VkF32x4 a) noexcept { return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; }
    // MINPS and MAXPS return the second operand for NaN and equal pairs: the kit's rule as it stands.
    friend VkF32x4 Min(VkF32x4 a, VkF32x4 b) noexcept { return {_mm_min_ps(a.v, b.v)}; }
    friend VkF32x4 Max(VkF32x4 a, VkF32x4 b) noexcept { return {_mm_max_ps(a.v, b.v)}; }
    friend VkF32x4 Sqrt(VkF32x4 a) noexcept { return {_mm_sqrt_ps(a.v)}; }
    friend VkF32x4 Abs(VkF32x4 a) noexcept { return {_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)}; }
};

/// Eight float lanes in a 32-byte register (index 5).
template <class T> struct VkF32x8 {
    __m256 v;

    static constexpr int kLanes = 8;
    static constexpr int kBytes = 32;

    static VkF32x8 Load(const float* p) noexcept { return {_mm256_loadu_ps(p)}; }
    static VkF32x8 LoadAligned(const float* p) noexcept { return {_mm256_load_ps(p)}; }
    static VkF32x8 LoadUnalignedFast(const float* p) noexcept { return {_mm256_loadu_ps(p)}; }
    static VkF32x8 Splat(float x) noexcept { return {_mm256_set1_ps(x)}; }
    static VkF32x8 Zero() noexcept { return {_mm256_setzero_ps()}; }
    void Store(float* p) const noexcept { _mm256_storeu_ps(p, v); }
    void StoreAligned(float* p) const noexcept { _mm256_store_ps(p, v); }
    void StoreStream(float* p) const noexcept { _mm256_stream_ps(p, v); }
    float First() const noexcept { return _mm256_cvtss_f32(v); }

    friend VkF32x8 operator+(VkF32x8 a, VkF32x8 b) noexcept { return {_mm256_add_ps(a.v, b.v)}; }
    friend VkF32x8 operator-(VkF32x8 a, VkF32x8 b) noexcept { return {_mm256_sub_ps(a.v, b.v)}; }
    friend VkF32x8 operator*(VkF32x8 a, VkF32x8 b) noexcept { return {_mm256_mul_ps(a.v, b.v)}; }
    friend VkF32x8 operator/(VkF32x8 a, VkF32x8 b) noexcept { return {_mm256_div_ps(a.v, b.v)}; }
    friend VkF32x8 operator-(VkF32x8 a) noexcept { return {_mm256_xor_ps(a.v, _mm256_set1_ps(-0.0f))}; }
    friend VkF32x8 Min(VkF32x8 a, VkF32x8 b) noexcept { return {_mm256_min_ps(a.v, b.v)}; }
    friend VkF32x8 Max(VkF32x8 a, VkF32x8 b) noexcept { return {_mm256_max_ps(a.v, b.v)}; }
    friend VkF32x8 Sqrt(VkF32x8 a) noexcept { return {_mm256_sqrt_ps(a.v)}; }
    friend VkF32x8 Abs(VkF32x8 a) noexcept { return {_mm256_andnot_ps(_mm256_set1_ps(-0.0f), a.v)}; }
};

/// One double lane (the scalar double type of every index).
template <class T> struct VkF64x1 {
    double v;

    static constexpr int kLanes = 1;
    static constexpr int kBytes = 8;

    static VkF64x1 Load(const double* p) noexcept { return {*p}; }
    static VkF64x1 LoadAligned(const double* p) noexcept { return {*p}; }
    static VkF64x1 Splat(double x) noexcept { return {x}; }
    static VkF64x1 Zero() noexcept { return {0.0}; }
    void Store(double* p) const noexcept { *p = v; }
    void StoreAligned(double* p) const noexcept { *p = v; }
    double First() const noexcept { return v; }

    friend VkF64x1 operator+(VkF64x1 a, VkF64x1 b) noexcept { return {a.v + b.v}; }
    friend VkF64x1 operator-(VkF64x1 a, VkF64x1 b) noexcept { return {a.v - b.v}; }
    friend VkF64x1 operator*(VkF64x1 a, VkF64x1 b) noexcept { return {a.v * b.v}; }
    friend VkF64x1 operator/(VkF64x1 a, VkF64x1 b) noexcept { return {a.v / b.v}; }
    friend VkF64x1 operator-(VkF64x1 a) noexcept { return {-a.v}; }
    friend VkF64x1 Min(VkF64x1 a, VkF64x1 b) noexcept { return {a.v < b.v ? a.v : b.v}; }
    friend VkF64x1 Max(VkF64x1 a, VkF64x1 b) noexcept { return {a.v > b.v ? a.v : b.v}; }
    friend VkF64x1 Sqrt(VkF64x1 a) noexcept { return {__builtin_sqrt(a.v)}; }
    friend VkF64x1 Abs(VkF64x1 a) noexcept { return {__builtin_fabs(a.v)}; }
};

/// Two double lanes in a 16-byte register (indices 1 to 5).
template <class T> struct VkF64x2 {
    __m128d v;

    static constexpr int kLanes = 2;
    static constexpr int kBytes = 16;

    static VkF64x2 Load(const double* p) noexcept { return {_mm_loadu_pd(p)}; }
    static VkF64x2 LoadAligned(const double* p) noexcept { return {_mm_load_pd(p)}; }
    static VkF64x2 Splat(double x) noexcept { return {_mm_set1_pd(x)}; }
    static VkF64x2 Zero() noexcept { return {_mm_setzero_pd()}; }
    void Store(double* p) const noexcept { _mm_storeu_pd(p, v); }
    void StoreAligned(double* p) const noexcept { _mm_store_pd(p, v); }
    void StoreStream(double* p) const noexcept { _mm_stream_pd(p, v); }
    double First() const noexcept { return _mm_cvtsd_f64(v); }

    friend VkF64x2 operator+(VkF64x2 a, VkF64x2 b) noexcept { return {_mm_add_pd(a.v, b.v)}; }
    friend VkF64x2 operator-(VkF64x2 a, VkF64x2 b) noexcept { return {_mm_sub_pd(a.v, b.v)}; }
    friend VkF64x2 operator*(VkF64x2 a, VkF64x2 b) noexcept { return {_mm_mul_pd(a.v, b.v)}; }
    friend VkF64x2 operator/(VkF64x2 a, VkF64x2 b) noexcept { return {_mm_div_pd(a.v, b.v)}; }
    friend VkF64x2 operator-(VkF64x2 a) noexcept { return {_mm_xor_pd(a.v, _mm_set1_pd(-0.0))}; }
    friend VkF64x2 Min(VkF64x2 a, VkF64x2 b) noexcept { return {_mm_min_pd(a.v, b.v)}; }
    friend VkF64x2 Max(VkF64x2 a, VkF64x2 b) noexcept { return {_mm_max_pd(a.v, b.v)}; }
    friend VkF64x2 Sqrt(VkF64x2 a) noexcept { return {_mm_sqrt_pd(a.v)}; }
    friend VkF64x2 Abs(VkF64x2 a) noexcept { return {_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)}; }
};

/// Four double lanes in a 32-byte register (index 5).
template <class T> struct VkF64x4 {
    __m256d v;

    static constexpr int kLanes = 4;
    static constexpr int kBytes = 32;

    static VkF64x4 Load(const double* p) noexcept { return {_mm256_loadu_pd(p)}; }
    static VkF64x4 LoadAligned(const double* p) noexcept { return {_mm256_load_pd(p)}; }
    static VkF64x4 Splat(double x) noexcept { return {_mm256_set1_pd(x)}; }
    static VkF64x4 Zero() noexcept { return {_mm256_setzero_pd()}; }
    void Store(double* p) const noexcept { _mm256_storeu_pd(p, v); }
    void StoreAligned(double* p) const noexcept { _mm256_store_pd(p, v); }
    void StoreStream(double* p) const noexcept { _mm256_stream_pd(p, v); }
    double First() const noexcept { return _mm256_cvtsd_f64(v); }

    friend VkF64x4 operator+(VkF64x4 a, VkF64x4 b) noexcept { return {_mm256_add_pd(a.v, b.v)}; }
    friend VkF64x4 operator-(VkF64x4 a, VkF64x4 b) noexcept { return {_mm256_sub_pd(a.v, b.v)}; }
    friend VkF64x4 operator*(VkF64x4 a, VkF64x4 b) noexcept { return {_mm256_mul_pd(a.v, b.v)}; }
    friend VkF64x4 operator/(VkF64x4 a, VkF64x4 b) noexcept { return {_mm256_div_pd(a.v, b.v)}; }
    friend VkF64x4 operator-(VkF64x4 a) noexcept { return {_mm256_xor_pd(a.v, _mm256_set1_pd(-0.0))}; }
    friend VkF64x4 Min(VkF64x4 a, VkF64x4 b) noexcept { return {_mm256_min_pd(a.v, b.v)}; }
    friend VkF64x4 Max(VkF64x4 a, VkF64x4 b) noexcept { return {_mm256_max_pd(a.v, b.v)}; }
    friend VkF64x4 Sqrt(VkF64x4 a) noexcept { return {_mm256_sqrt_pd(a.v)}; }
    friend VkF64x4 Abs(VkF64x4 a) noexcept { return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), a.v)}; }
};

/// Elements of `bytes` each before `p` reaches a multiple of `alignment` (a power of two); assumes `p` is
/// a multiple of `bytes`. A template over the traits row like everything a kernel calls.
template <class T>
inline int32_t vkElementsToAlignment(const void* p, uintptr_t alignment, uintptr_t bytes) noexcept {
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    return static_cast<int32_t>(((alignment - (address & (alignment - 1))) & (alignment - 1)) / bytes);
}

/// The 32 bits of a float and back, for kernels (std::bit_cast would instantiate outside the index).
template <class T> inline uint32_t vkBitsOf(float x) noexcept {
    return __builtin_bit_cast(uint32_t, x);
}
template <class T> inline float vkFloatOf(uint32_t bits) noexcept {
    return __builtin_bit_cast(float, bits);
}
