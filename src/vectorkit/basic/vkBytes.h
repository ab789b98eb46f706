#pragma once

// Access at any address for the kit's kernels. Arrays need no alignment, not even to their element size,
// so scalar heads and tails load and store through memcpy, never through a misaligned typed pointer, and
// the byte-exact kernels (fill, zero, copy, move) move bit patterns in integer registers, where no
// floating-point load can quiet a signalling NaN. Everything here is a template over the traits row T,
// like all code that a unit built for a processor index defines.

#include "vectorkit/dispatch/vkTraits.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

template <class T> inline uint32_t vkLoad32(const void* p) noexcept {
    uint32_t x;
    __builtin_memcpy(&x, p, 4);
    return x;
}

template <class T> inline void vkStore32(void* p, uint32_t x) noexcept {
    __builtin_memcpy(p, &x, 4);
}

template <class T> inline uint64_t vkLoad64(const void* p) noexcept {
    uint64_t x;
    __builtin_memcpy(&x, p, 8);
    return x;
}

template <class T> inline void vkStore64(void* p, uint64_t x) noexcept {
    __builtin_memcpy(p, &x, 8);
}

template <class T> inline float vkLoadFloat(const float* p) noexcept {
    float x;
    __builtin_memcpy(&x, p, 4);
    return x;
}

template <class T> inline void vkStoreFloat(float* p, float x) noexcept {
    __builtin_memcpy(p, &x, 4);
}

/// One float lane of index T, read at any address.
template <class T> inline typename T::Scalar vkLoadScalar(const float* p) noexcept {
    return T::Scalar::Splat(vkLoadFloat<T>(p));
}

/// Stores a lane rounded to float (index 0 rounds its double here) at any address.
template <class T> inline void vkStoreScalar(float* p, typename T::Scalar x) noexcept {
    vkStoreFloat<T>(p, x.First());
}

/// The 8-byte pattern that repeats from an array's start, as seen from `offset` bytes into the array.
template <class T> inline uint64_t vkPatternAt(uint64_t pattern, size_t offset) noexcept {
    const unsigned shift = static_cast<unsigned>(offset % 8) * 8;
    return shift == 0 ? pattern : (pattern >> shift) | (pattern << (64 - shift));
}

/// 16 bytes in an integer register (indices 1 to 5).
template <class T> struct VkBytes16 {
    __m128i v;

    static constexpr size_t kBytes = 16;

    static VkBytes16 Load(const void* p) noexcept {
        return {_mm_loadu_si128(static_cast<const __m128i*>(p))};
    }
    static VkBytes16 Splat(uint64_t pattern) noexcept {
        return {_mm_set1_epi64x(static_cast<long long>(pattern))};
    }
    void Store(void* p) const noexcept { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
    void StoreAligned(void* p) const noexcept { _mm_store_si128(static_cast<__m128i*>(p), v); }
    void StoreStream(void* p) const noexcept { _mm_stream_si128(static_cast<__m128i*>(p), v); }
};

/// 32 bytes in an integer register (index 5).
template <class T> struct VkBytes32 {
    __m256i v;

    static constexpr size_t kBytes = 32;

    static VkBytes32 Load(const void* p) noexcept {
        return {_mm256_loadu_si256(static_cast<const __m256i*>(p))};
    }
    static VkBytes32 Splat(uint64_t pattern) noexcept {
        return {_mm256_set1_epi64x(static_cast<long long>(pattern))};
    }
    void Store(void* p) const noexcept { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
    void StoreAligned(void* p) const noexcept { _mm256_store_si256(static_cast<__m256i*>(p), v); }
    void StoreStream(void* p) const noexcept { _mm256_stream_si256(static_cast<__m256i*>(p), v); }
};

/// The widest byte register of an index: 32 bytes at index 5, 16 below.
template <class T>
using VkBytesWide = std::conditional_t<T::kIndex == vkIndexAvx, VkBytes32<T>, VkBytes16<T>>;

/// Orders the streaming stores before everything that follows.
template <class T> inline void vkStoreFence() noexcept {
    _mm_sfence();
}

/// Bytes from `p` up to the next multiple of `alignment` (a power of two).
template <class T> inline size_t vkBytesToAlignment(const void* p, size_t alignment) noexcept {
    return (alignment - (reinterpret_cast<uintptr_t>(p) & (alignment - 1))) & (alignment - 1);
}

template <class T> inline bool vkIsAligned(const void* p, size_t alignment) noexcept {
    return (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0;
}
