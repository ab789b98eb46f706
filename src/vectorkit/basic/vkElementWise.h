#pragma once

// The walk of the element-wise kernels: dst[i] = f(x[i], y[i]) for every element, x and y each an array
// or a constant. Short arrays run one element at a time; longer ones align the destination with a scalar
// head, run two vectors per step with aligned (or streaming) stores and end with a scalar tail. A
// destination that is not even aligned to its element runs unaligned vectors throughout. Every element is
// computed alike on every path, so the path never shows in the results.

#include "vectorkit/basic/vkBytes.h"
#include "vectorkit/dispatch/vkTraits.h"

#include <immintrin.h>

#include <cstdint>

/// An array operand.
template <class T> struct VkArrayOperand {
    const float* p;

    typename T::Scalar One(int32_t i) const noexcept { return vkLoadScalar<T>(p + i); }
    typename T::Float Many(int32_t i) const noexcept { return T::Float::Load(p + i); }
    /// Asks for the data 64 bytes ahead, into every cache level or, `NonTemporal`, past them.
    template <bool NonTemporal> void Prefetch(int32_t i) const noexcept {
        const auto* ahead = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p + i) + 64);
        if constexpr (NonTemporal)
            _mm_prefetch(ahead, _MM_HINT_NTA);
        else
            _mm_prefetch(ahead, _MM_HINT_T0);
    }
};

/// A constant operand, broadcast once.
template <class T> struct VkConstantOperand {
    typename T::Scalar one;
    typename T::Float many;

    explicit VkConstantOperand(float value) noexcept
        : one(T::Scalar::Splat(value)), many(T::Float::Splat(value)) {}
    typename T::Scalar One(int32_t) const noexcept { return one; }
    typename T::Float Many(int32_t) const noexcept { return many; }
    template <bool> void Prefetch(int32_t) const noexcept {}
};

/// The in-place scalings and constant additions fetch their data past the caches once more elements than
/// this (1 MiB, 512 KiB at index 1) lie in their steps of 8.
template <class T>
inline constexpr int32_t vkNonTemporalElements = T::kIndex == vkIndexSse2 ? 131072 : 262144;

template <class T> struct VkElementWise {
    using Vector = typename T::Float;

    /// Arrays shorter than this run one element at a time.
    static constexpr int32_t kShort = 11;
    /// No streaming stores, no prefetch past the caches.
    static constexpr int32_t kNever = -1;

    /// Steps of two vectors to an aligned destination from element `i`, the array operands fetched ahead;
    /// returns the first element left.
    template <bool NonTemporal, class X, class Y, class F>
    static int32_t AlignedSteps(X x, Y y, float* dst, int32_t i, int32_t len, F f) noexcept {
        constexpr int32_t L = Vector::kLanes;
        for (; i + 2 * L <= len; i += 2 * L) {
            x.template Prefetch<NonTemporal>(i);
            y.template Prefetch<NonTemporal>(i);
            const Vector a = f(x.Many(i), y.Many(i));
            const Vector b = f(x.Many(i + L), y.Many(i + L));
            a.StoreAligned(dst + i);
            b.StoreAligned(dst + i + L);
        }
        return i;
    }

    /// dst[i] = f(x[i], y[i]); x or y may be dst itself (each step loads before it stores). With
    /// `streamAbove` of 0 or more, an aligned destination whose steps of 8 elements outnumber it is written
    /// with streaming stores, fenced before the tail so that every later store and every other thread sees
    /// them in order. With `nonTemporalAbove` of 0 or more, a walk with more elements in steps of 8 than
    /// that fetches its array operands past the caches instead of into them.
    template <class X, class Y, class F>
    static void Run(X x, Y y, float* dst, int32_t len, F f, int32_t streamAbove = kNever,
                    int32_t nonTemporalAbove = kNever) noexcept {
        int32_t i = 0;
        if constexpr (T::kIndex == vkIndexX87) {
            for (; i < len; ++i)
                vkStoreScalar<T>(dst + i, f(x.One(i), y.One(i)));
        } else {
            constexpr int32_t L = Vector::kLanes;
            if (len >= kShort && !vkIsAligned<T>(dst, 4)) {
                for (; i + 2 * L <= len; i += 2 * L) {
                    const Vector a = f(x.Many(i), y.Many(i));
                    const Vector b = f(x.Many(i + L), y.Many(i + L));
                    a.Store(dst + i);
                    b.Store(dst + i + L);
                }
            } else if (len >= kShort) {
                const int32_t head = vkElementsToAlignment<T>(dst, Vector::kBytes, 4);
                for (; i < head; ++i)
                    vkStoreScalar<T>(dst + i, f(x.One(i), y.One(i)));
                const int32_t steps = (len - head) / 8;
                if (streamAbove >= 0 && steps > streamAbove) {
                    for (; i + 2 * L <= len; i += 2 * L) {
                        const Vector a = f(x.Many(i), y.Many(i));
                        const Vector b = f(x.Many(i + L), y.Many(i + L));
                        a.StoreStream(dst + i);
                        b.StoreStream(dst + i + L);
                    }
                    vkStoreFence<T>();
                } else if (nonTemporalAbove >= 0 && steps * 8 > nonTemporalAbove) {
                    i = AlignedSteps<true>(x, y, dst, i, len, f);
                } else {
                    i = AlignedSteps<false>(x, y, dst, i, len, f);
                }
            }
            for (; i < len; ++i)
                vkStoreScalar<T>(dst + i, f(x.One(i), y.One(i)));
        }
    }
};
