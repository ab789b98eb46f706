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
    /// Asks for the data 64 bytes ahead.
    void Prefetch(int32_t i) const noexcept {
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p + i) + 64), _MM_HINT_T0);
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
    void Prefetch(int32_t) const noexcept {}
};

template <class T> struct VkElementWise {
    using Vector = typename T::Float;

    /// Arrays shorter than this run one element at a time.
    static constexpr int32_t kShort = 11;
    /// No streaming stores.
    static constexpr int32_t kNeverStream = -1;

    /// dst[i] = f(x[i], y[i]); x or y may be dst itself (each step loads before it stores). With
    /// `streamAbove` of 0 or more, an aligned destination whose steps of 8 elements outnumber it is written
    /// with streaming stores.
    template <class X, class Y, class F>
    static void Run(X x, Y y, float* dst, int32_t len, F f, int32_t streamAbove = kNeverStream) noexcept {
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
                if (streamAbove >= 0 && (len - head) / 8 > streamAbove) {
                    for (; i + 2 * L <= len; i += 2 * L) {
                        const Vector a = f(x.Many(i), y.Many(i));
                        const Vector b = f(x.Many(i + L), y.Many(i + L));
                        a.StoreStream(dst + i);
                        b.StoreStream(dst + i + L);
                    }
                    vkStoreFence<T>();
                } else {
                    for (; i + 2 * L <= len; i += 2 * L) {
                        x.Prefetch(i);
                        y.Prefetch(i);
                        const Vector a = f(x.Many(i), y.Many(i));
                        const Vector b = f(x.Many(i + L), y.Many(i + L));
                        a.StoreAligned(dst + i);
                        b.StoreAligned(dst + i + L);
                    }
                }
            }
            for (; i < len; ++i)
                vkStoreScalar<T>(dst + i, f(x.One(i), y.One(i)));
        }
    }
};
