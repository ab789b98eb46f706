#pragma once

// The loop shared by the SSE array routines: a scalar head until the anchor pointer is 16-byte aligned,
// a body of 16 elements per pass as four 4-lane operations, then 4-lane steps, then a scalar tail. The
// other pointers are loaded and stored aligned when they are all aligned where the body starts, else
// unaligned; the choice is made once.

#include <emmintrin.h>

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace NSSE {

using Aligned = std::true_type;
using Unaligned = std::false_type;

inline bool IsAligned(const void* pointer) noexcept {
    return (reinterpret_cast<uintptr_t>(pointer) & 15) == 0;
}

inline bool AllAligned(std::initializer_list<const void*> pointers) noexcept {
    for (const void* pointer : pointers) {
        if (!IsAligned(pointer))
            return false;
    }
    return true;
}

inline __m128 Load(const float* p, Aligned) noexcept {
    return _mm_load_ps(p);
}
inline __m128 Load(const float* p, Unaligned) noexcept {
    return _mm_loadu_ps(p);
}
inline void Store(float* p, __m128 v, Aligned) noexcept {
    _mm_store_ps(p, v);
}
inline void Store(float* p, __m128 v, Unaligned) noexcept {
    _mm_storeu_ps(p, v);
}

/// Runs `one(i)` for single elements and `four(i, alignment)` for groups of four over 0 <= i < n.
/// `anchor` is the pointer that the head aligns (loaded and stored aligned in `four`); `othersAligned(i)`
/// tells whether the other pointers are all aligned at element i, which `four` receives as `Aligned` or
/// `Unaligned`.
template <class OthersAligned, class One, class Four>
void RunLoop(const void* anchor, int n, OthersAligned&& othersAligned, One&& one, Four&& four) {
    const auto* base = static_cast<const char*>(anchor);
    int i = 0;
    for (; i < n && !IsAligned(base + 4 * i); ++i)
        one(i);
    auto body = [&](auto alignment) {
        for (; i + 16 <= n; i += 16) {
            four(i, alignment);
            four(i + 4, alignment);
            four(i + 8, alignment);
            four(i + 12, alignment);
        }
        for (; i + 4 <= n; i += 4)
            four(i, alignment);
    };
    if (i + 4 <= n && othersAligned(i))
        body(Aligned());
    else
        body(Unaligned());
    for (; i < n; ++i)
        one(i);
}

/// Horizontal sum of the four lanes: lanes 0 and 2, lanes 1 and 3, then the two results.
inline float SumLanes(__m128 v) noexcept {
    const __m128 pairs = _mm_add_ps(v, _mm_movehl_ps(v, v));
    return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}

/// The float scalar rules of the vector instructions, so that head and tail give what the body gives.
inline float MaxOf(float a, float b) noexcept {
    return a > b ? a : b;
}
inline float MinOf(float a, float b) noexcept {
    return a < b ? a : b;
}
inline float AbsOf(float a) noexcept {
    return _mm_cvtss_f32(_mm_and_ps(_mm_set_ss(a), _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF))));
}
inline __m128 AbsOf(__m128 v) noexcept {
    return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
}

} // namespace NSSE
