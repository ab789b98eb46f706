#pragma once

// What the IIR kernels share: sample access at any address, lane broadcasts of 4-float vectors, the sum of
// a feed-forward output in groups of taps, the rebuilding of a direct form's delay line after a block, and
// the cut of a call into blocks. Templates over the traits row T, like everything an index unit defines.

#include "vectorkit/basic/vkBytes.h"
#include "vectorkit/dispatch/vkTraits.h"
#include "vectorkit/iir/vkIirState.h"

#include <immintrin.h>

#include <cstdint>

/// Whether T runs the float-tap bodies of indices 3 to 5 (look-ahead rows with a zero diagonal).
template <class T> inline constexpr bool vkIirZeroDiagonal = vkGroupsFloatBiquad[T::kIndex] == vkIndexSsse3;

/// A float sample read and written at any address (sample arrays need no alignment, not even to 4 bytes).
template <class T> inline float vkIirGet(const float* p) noexcept {
    float x;
    __builtin_memcpy(&x, p, sizeof x);
    return x;
}

template <class T> inline void vkIirPut(float* p, float x) noexcept {
    __builtin_memcpy(p, &x, sizeof x);
}

/// Lane `Lane` of a 4-float vector in all four lanes (indices 1 to 5).
template <class T, int Lane> inline typename T::Float4 vkIirBroadcast(typename T::Float4 v) noexcept {
    return {_mm_shuffle_ps(v.v, v.v, _MM_SHUFFLE(Lane, Lane, Lane, Lane))};
}

/// (0, 0, 0, x).
template <class T> inline typename T::Float4 vkIirLastLane(float x) noexcept {
    return {_mm_set_ps(x, 0.0f, 0.0f, 0.0f)};
}

/// `sum` plus the products p(m) ... p(0) of the taps bm down to b0 (p(k) the product of tap k with its
/// sample): groups of four from bm down, each ((p(j) + p(j-1)) + (p(j-2) + p(j-3))), are added to the running
/// sum, then the last one to three taps as one group. A is a vector or a scalar.
template <class T, class A, class P> inline A vkIirSumOfTapGroups(int32_t m, A sum, P p) noexcept {
    int32_t top = m;
    for (; top >= 3; top -= 4)
        sum = sum + ((p(top) + p(top - 1)) + (p(top - 2) + p(top - 3)));
    if (top == 2)
        return sum + ((p(2) + p(1)) + p(0));
    if (top == 1)
        return sum + (p(1) + p(0));
    if (top == 0)
        return sum + p(0);
    return sum;
}

/// The delay line of a direct form of order m after a block of n > 2m samples is rebuilt from the block's
/// last m inputs `x(t)` and outputs `y(t)` (t counted from the block's start, values in the tap type E),
/// each sum from the oldest sample. First the feed-forward part, before the recursion overwrites the inputs
/// of a block run in place: d[i] = b(m) x(n-m+i) + ... + b(i+1) x(n-1), summed from 0.
template <class T, class E, class X>
inline void vkIirDelayFromInputs(E* d, const E* taps, int32_t m, int32_t n, X x) noexcept {
    for (int32_t i = 0; i < m; ++i) {
        E sum = 0;
        for (int32_t j = m; j >= i + 1; --j)
            sum = sum + taps[j] * x(n - j + i);
        d[i] = sum;
    }
}

/// Then, once the outputs are there, the feedback part: d[i] - a(m) y(n-m+i) - ... - a(i+1) y(n-1).
template <class T, class E, class Y>
inline void vkIirDelayFromOutputs(E* d, const E* taps, int32_t m, int32_t n, Y y) noexcept {
    for (int32_t i = 0; i < m; ++i) {
        E sum = d[i];
        for (int32_t j = m; j >= i + 1; --j)
            sum = sum - taps[m + j] * y(n - j + i);
        d[i] = sum;
    }
}

/// Index 0's filters, for float taps and double taps alike (E): every sample through the recursion in
/// double straight from the taps, each delay element stored in E after every sample and each output rounded
/// once to float.
template <class T, class E> struct VkIirPlain {
    /// A biquad cascade in transposed direct form II: y = b0 v + s1; s1 = (b1 v + s2) - a1 y; s2 = b2 v -
    /// a2 y, section after section.
    static void Cascade(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
        const VkIirRegions<E>& r = vkIirRegionsOf<T, E>(state);
        for (int32_t i = 0; i < len; ++i) {
            double v = vkIirGet<T>(src + i);
            const E* taps = r.taps;
            E* delay = r.delayLine;
            for (int32_t s = 0; s < state->sectionCount; ++s, taps += 5, delay += 2) {
                const double y = taps[0] * v + delay[0];
                delay[0] = static_cast<E>((taps[1] * v + delay[1]) - taps[3] * y);
                delay[1] = static_cast<E>(taps[2] * v - taps[4] * y);
                v = y;
            }
            vkIirPut<T>(dst + i, static_cast<float>(v));
        }
    }

    /// A direct form of order m = DelayLength: y = b0 x + d0, then d[i] = (b(i+1) x - a(i+1) y) + d[i+1]
    /// for increasing i; order 0 is the gain b0 x.
    static void Direct(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
        const int32_t m = state->delayLength;
        const VkIirRegions<E>& r = vkIirRegionsOf<T, E>(state);
        const E* taps = r.taps;
        E* d = r.delayLine;
        for (int32_t t = 0; t < len; ++t) {
            const double x = vkIirGet<T>(src + t);
            double y = taps[0] * x;
            if (m > 0) {
                y = y + d[0];
                for (int32_t i = 0; i < m; ++i)
                    d[i] = static_cast<E>((taps[i + 1] * x - taps[m + 1 + i] * y) + d[i + 1]);
            }
            vkIirPut<T>(dst + t, static_cast<float>(y));
        }
    }
};

/// Runs `block(offset, n)` over consecutive blocks of at most vkIirBlockLength samples of a call of `len`.
template <class T, class Block> inline void vkIirForEachBlock(int32_t len, Block block) noexcept {
    for (int32_t offset = 0; offset < len; offset += vkIirBlockLength) {
        const int32_t n = len - offset < vkIirBlockLength ? len - offset : vkIirBlockLength;
        block(offset, n);
    }
}
