#pragma once

// Complex samples through complex double taps: a direct form of order N and a biquad cascade (the complex
// double kinds of vkIirComplexState.h), per sample, and the block feed-forward and feedback kernels of a
// direct form. Complex doubles, complex 32-bit and 16-bit integers and complex floats enter as complex
// doubles (exactly); every product and sum is one double operation; only what is written out is converted:
// integers are scaled by 2^-k, limited (a NaN to the largest value) and rounded, floats rounded.
//
// A complex coefficient c is kept as two vectors of two doubles: in the swap form (cr, cr), (-ci, ci), so
// that c z = first z + second swap(z), or in the broadcast form (cr, ci), (-ci, cr), so that c z = first
// (zr, zr) + second (zi, zi). The one-sample tables hold b0, b1, c1, ... bN, cN in the swap form (direct) or
// b0, b1, b2, c1, c2 per section in the broadcast form (cascade), with c = -a.
//
// No operation calls these kernels and no driver composes them: a block of n samples of a direct form
// would take w for the outputs N ... n-1 from the feed-forward kernel, the first N outputs and their double
// values from the two-output steps, the rest from the feedback kernel, and the delay line from the last N
// inputs and outputs. One body serves every vector index (an SSE2 one); index 0 has none.

#include "vectorkit/dispatch/vkObjects.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/iir/vkIirFilter64.h"
#include "vectorkit/iir/vkIirSamples64.h"
#include "vectorkit/iir/vkIirState.h"

#include <immintrin.h>

#include <cstdint>

/// A complex 32-bit integer: real part first.
struct VkComplexI32 {
    int32_t re;
    int32_t im;
};
static_assert(sizeof(VkComplexI32) == 8);

template <class T> struct VkIirComplex64Math {
    using D2 = typename T::Double2;

    static D2 Swap(D2 z) noexcept { return {_mm_shuffle_pd(z.v, z.v, 1)}; }
    /// c z from the swap form of c at `c`.
    static D2 SwapProduct(const double* c, D2 z) noexcept {
        return D2::LoadAligned(c) * z + D2::LoadAligned(c + 2) * Swap(z);
    }
    /// c z from the broadcast form of c at `c`.
    static D2 BroadcastProduct(const double* c, D2 z) noexcept {
        return D2::LoadAligned(c) * vkIirLow<T>(z) + D2::LoadAligned(c + 2) * vkIirHigh<T>(z);
    }
};

/// The one-sample steps; they return the output before any conversion.
template <class T> struct VkIirComplex64Steps {
    using D2 = typename T::Double2;
    using M = VkIirComplex64Math<T>;

    /// p = b0 x; order 0 gives p and leaves the delay line alone; otherwise y = D[0] + p and D[k] = D[k+1] +
    /// (b(k+1) x + c(k+1) y) for increasing k (D[N] is 0).
    static D2 Direct(D2 x, VkIirState* state) noexcept {
        const double* t = state->d.sectionTable;
        const int32_t n = state->delayLength;
        const D2 p = M::SwapProduct(t, x);
        if (n <= 0)
            return p;
        double* d = state->d.delayLine;
        const D2 y = D2::LoadAligned(d) + p;
        for (int32_t k = 0; k < n; ++k) {
            const double* b = t + 4 + 8 * k;
            (D2::LoadAligned(d + 2 * (k + 1)) + (M::SwapProduct(b, x) + M::SwapProduct(b + 4, y)))
                .StoreAligned(d + 2 * k);
        }
        return y;
    }

    /// Section by section: y = (first(b0) xr + s1) + second(b0) xi; s1 = c1 y + (s2 + b1 x); s2 = c2 y + b2
    /// x.
    static D2 Biquad(D2 x, VkIirState* state) noexcept {
        const double* t = state->d.sectionTable;
        double* d = state->d.delayLine;
        for (int32_t s = 0; s < state->sectionCount; ++s, t += 20, d += 4) {
            const D2 s1 = D2::LoadAligned(d), s2 = D2::LoadAligned(d + 2);
            const D2 y =
                (D2::LoadAligned(t) * vkIirLow<T>(x) + s1) + D2::LoadAligned(t + 2) * vkIirHigh<T>(x);
            (M::BroadcastProduct(t + 12, y) + (s2 + M::BroadcastProduct(t + 4, x))).StoreAligned(d);
            (M::BroadcastProduct(t + 16, y) + M::BroadcastProduct(t + 8, x)).StoreAligned(d + 2);
            x = y;
        }
        return x;
    }
};

/// w[i] = b0 x[i+N] + ... + bN x[i] as complex doubles for i below `count`, from samples of components S
/// (reading src[0 ... count+N-1]) and a table of b0 ... bN in the swap form. Each output alone, the oldest
/// sample first: orders 1 and 2 in one sum, from 3 groups of four taps added to a sum from 0, then the last
/// one to three. `w` and the table are 16-byte aligned.
template <class T, class S> struct VkIirComplex64FeedForward {
    using D2 = typename T::Double2;
    using M = VkIirComplex64Math<T>;
    using In = VkIirIn64<T, S>;

    static D2 One(const S* x, const double* table, int32_t n) noexcept {
        auto p = [&](int32_t k) { return M::SwapProduct(table + 4 * k, In::Two(x + 2 * (n - k))); };
        if (n == 1)
            return p(1) + p(0);
        if (n == 2)
            return (p(2) + p(1)) + p(0);
        return vkIirSumOfTapGroups<T>(n, D2::Zero(), p);
    }

    static void Run(const S* src, double* w, int32_t count, const double* table, int32_t n) noexcept {
        for (int32_t i = 0; i < count; ++i)
            One(src + 2 * i, table, n).StoreAligned(w + 2 * i);
    }
};

/// Typed complex outputs of a feedback kernel: none (the doubles in y are the output), or dst[k] = the
/// conversion of y[k].
template <class T, class S> struct VkIirComplex64Output {
    S* dst;
    VkIirOut64<T, S> out;
    void One(int32_t k, typename T::Double2 y) const noexcept { out.Two(dst + 2 * k, y); }
};

template <class T> struct VkIirComplex64Output<T, void> {
    void One(int32_t, typename T::Double2) const noexcept {}
};

/// y[N+i] = w[i] + c1 y[N+i-1] + ... + cN y[i] for i below `count`, y[0 ... N-1] the last N outputs, two
/// outputs per step from the same history: the second is w[i+1] + c1 w[i] + d1 y[N+i-1] + ... + dN y[i]
/// with d_m = c1 c_m + c_(m+1) from the table (c_m and d_m in the swap form, 16 doubles per m). The history
/// sums start from the oldest output. Every output is stored in y (any alignment) and converted into the
/// typed output where there is one. w and the table are 16-byte aligned.
template <class T, class S> struct VkIirComplex64Feedback {
    using D2 = typename T::Double2;
    using M = VkIirComplex64Math<T>;

    template <class Output>
    static void Run(const double* w, double* y, int32_t count, const double* table, int32_t n,
                    const Output& output) noexcept {
        auto past = [&](int32_t k) { return D2::Load(y + 2 * k); };
        int32_t i = 0;
        for (; i + 2 <= count; i += 2) {
            const int32_t k = n + i;
            D2 first = M::SwapProduct(table + 16 * (n - 1), past(k - n));
            D2 second = M::SwapProduct(table + 16 * (n - 1) + 4, past(k - n));
            for (int32_t m = n - 1; m >= 1; --m) {
                first = first + M::SwapProduct(table + 16 * (m - 1), past(k - m));
                second = second + M::SwapProduct(table + 16 * (m - 1) + 4, past(k - m));
            }
            const D2 w0 = D2::LoadAligned(w + 2 * i), w1 = D2::LoadAligned(w + 2 * i + 2);
            const D2 y0 = first + w0;
            const D2 y1 = second + (w1 + M::SwapProduct(table, w0));
            y0.Store(y + 2 * k);
            y1.Store(y + 2 * k + 2);
            output.One(k, y0);
            output.One(k + 1, y1);
        }
        if (i < count) {
            const int32_t k = n + i;
            D2 first = M::SwapProduct(table + 16 * (n - 1), past(k - n));
            for (int32_t m = n - 1; m >= 1; --m)
                first = first + M::SwapProduct(table + 16 * (m - 1), past(k - m));
            const D2 y0 = first + D2::LoadAligned(w + 2 * i);
            y0.Store(y + 2 * k);
            output.One(k, y0);
        }
    }
};

/// The kernels under their own names. The per-sample steps of the integer types take one further word,
/// `extra`, the low half of the pattern of 2^-k (0 gives exactly 2^-k).
template <class T, class C, class S> struct VkIirComplex64Kernels {
    using In = VkIirIn64<T, S>;
    using Steps = VkIirComplex64Steps<T>;

    static void DirectStep(C x, C* out, VkIirState* state) noexcept {
        VkIirOut64<T, S>().Two(reinterpret_cast<S*>(out), Steps::Direct(In::Two(&x.re), state));
    }
    static void BiquadStep(C x, C* out, VkIirState* state) noexcept {
        VkIirOut64<T, S>().Two(reinterpret_cast<S*>(out), Steps::Biquad(In::Two(&x.re), state));
    }
    static void DirectStepScaled(C x, C* out, VkIirState* state, uint32_t extra, int32_t k) noexcept {
        VkIirOut64<T, S>(k, extra).Two(reinterpret_cast<S*>(out), Steps::Direct(In::Two(&x.re), state));
    }
    static void BiquadStepScaled(C x, C* out, VkIirState* state, uint32_t extra, int32_t k) noexcept {
        VkIirOut64<T, S>(k, extra).Two(reinterpret_cast<S*>(out), Steps::Biquad(In::Two(&x.re), state));
    }
    /// Also stores the output unconverted, for order 0 too.
    static void DirectStepAndDouble(C x, C* out, VkComplex64* outDouble, VkIirState* state) noexcept {
        const typename T::Double2 y = Steps::Direct(In::Two(&x.re), state);
        y.Store(reinterpret_cast<double*>(outDouble));
        VkIirOut64<T, S>().Two(reinterpret_cast<S*>(out), y);
    }
    static void DirectStepScaledAndDouble(C x, C* out, VkComplex64* outDouble, VkIirState* state,
                                          uint32_t extra, int32_t k) noexcept {
        const typename T::Double2 y = Steps::Direct(In::Two(&x.re), state);
        y.Store(reinterpret_cast<double*>(outDouble));
        VkIirOut64<T, S>(k, extra).Two(reinterpret_cast<S*>(out), y);
    }
    static void FeedForward(const C* src, VkComplex64* w, int32_t count, const double* table,
                            int32_t n) noexcept {
        VkIirComplex64FeedForward<T, S>::Run(reinterpret_cast<const S*>(src), reinterpret_cast<double*>(w),
                                             count, table, n);
    }
    /// The block's outputs: dst[N + i] for i below `count` (dst is the block's first output).
    static void Feedback(const VkComplex64* w, VkComplex64* y, int32_t count, const double* table, int32_t n,
                         C* dst) noexcept {
        VkIirComplex64Feedback<T, S>::Run(
            reinterpret_cast<const double*>(w), reinterpret_cast<double*>(y), count, table, n,
            VkIirComplex64Output<T, S>{reinterpret_cast<S*>(dst), VkIirOut64<T, S>()});
    }
    static void FeedbackScaled(const VkComplex64* w, VkComplex64* y, int32_t count, const double* table,
                               int32_t n, C* dst, int32_t k) noexcept {
        VkIirComplex64Feedback<T, S>::Run(
            reinterpret_cast<const double*>(w), reinterpret_cast<double*>(y), count, table, n,
            VkIirComplex64Output<T, S>{reinterpret_cast<S*>(dst), VkIirOut64<T, S>(k)});
    }
    /// Complex doubles: y is the output.
    static void FeedbackDouble(const VkComplex64* w, VkComplex64* y, int32_t count, const double* table,
                               int32_t n) noexcept {
        VkIirComplex64Feedback<T, double>::Run(reinterpret_cast<const double*>(w),
                                               reinterpret_cast<double*>(y), count, table, n,
                                               VkIirComplex64Output<T, void>{});
    }
};

struct VkIirComplex64Row {
    void (*directStep64ComplexDouble)(VkComplex64 x, VkComplex64* out, VkIirState* state) noexcept;
    void (*biquadStep64ComplexDouble)(VkComplex64 x, VkComplex64* out, VkIirState* state) noexcept;
    void (*feedForward64ComplexDouble)(const VkComplex64* src, VkComplex64* w, int32_t count,
                                       const double* table, int32_t n) noexcept;
    void (*feedback64ComplexDouble)(const VkComplex64* w, VkComplex64* y, int32_t count, const double* table,
                                    int32_t n) noexcept;
    void (*directStep64ComplexInt32)(VkComplexI32 x, VkComplexI32* out, VkIirState* state, uint32_t extra,
                                     int32_t k) noexcept;
    void (*directStep64ComplexInt32AndDouble)(VkComplexI32 x, VkComplexI32* out, VkComplex64* outDouble,
                                              VkIirState* state, uint32_t extra, int32_t k) noexcept;
    void (*biquadStep64ComplexInt32)(VkComplexI32 x, VkComplexI32* out, VkIirState* state, uint32_t extra,
                                     int32_t k) noexcept;
    void (*feedForward64ComplexInt32)(const VkComplexI32* src, VkComplex64* w, int32_t count,
                                      const double* table, int32_t n) noexcept;
    void (*feedback64ComplexInt32)(const VkComplex64* w, VkComplex64* y, int32_t count, const double* table,
                                   int32_t n, VkComplexI32* dst, int32_t k) noexcept;
    void (*directStep64ComplexInt16)(VkComplex16 x, VkComplex16* out, VkIirState* state, uint32_t extra,
                                     int32_t k) noexcept;
    void (*directStep64ComplexInt16AndDouble)(VkComplex16 x, VkComplex16* out, VkComplex64* outDouble,
                                              VkIirState* state, uint32_t extra, int32_t k) noexcept;
    void (*biquadStep64ComplexInt16)(VkComplex16 x, VkComplex16* out, VkIirState* state, uint32_t extra,
                                     int32_t k) noexcept;
    void (*feedForward64ComplexInt16)(const VkComplex16* src, VkComplex64* w, int32_t count,
                                      const double* table, int32_t n) noexcept;
    void (*feedback64ComplexInt16)(const VkComplex64* w, VkComplex64* y, int32_t count, const double* table,
                                   int32_t n, VkComplex16* dst, int32_t k) noexcept;
    void (*directStep64Complex)(VkComplex32 x, VkComplex32* out, VkIirState* state) noexcept;
    void (*directStep64ComplexAndDouble)(VkComplex32 x, VkComplex32* out, VkComplex64* outDouble,
                                         VkIirState* state) noexcept;
    void (*biquadStep64Complex)(VkComplex32 x, VkComplex32* out, VkIirState* state) noexcept;
    void (*feedForward64Complex)(const VkComplex32* src, VkComplex64* w, int32_t count, const double* table,
                                 int32_t n) noexcept;
    void (*feedback64Complex)(const VkComplex64* w, VkComplex64* y, int32_t count, const double* table,
                              int32_t n, VkComplex32* dst) noexcept;
};

template <class T> struct VkIirComplex64Variants {
    using D = VkIirComplex64Kernels<T, VkComplex64, double>;
    using I32 = VkIirComplex64Kernels<T, VkComplexI32, int32_t>;
    using I16 = VkIirComplex64Kernels<T, VkComplex16, int16_t>;
    using F = VkIirComplex64Kernels<T, VkComplex32, float>;
    static const VkIirComplex64Row row;
};

template <class T>
const VkIirComplex64Row VkIirComplex64Variants<T>::row{&D::DirectStep,
                                                       &D::BiquadStep,
                                                       &D::FeedForward,
                                                       &D::FeedbackDouble,
                                                       &I32::DirectStepScaled,
                                                       &I32::DirectStepScaledAndDouble,
                                                       &I32::BiquadStepScaled,
                                                       &I32::FeedForward,
                                                       &I32::FeedbackScaled,
                                                       &I16::DirectStepScaled,
                                                       &I16::DirectStepScaledAndDouble,
                                                       &I16::BiquadStepScaled,
                                                       &I16::FeedForward,
                                                       &I16::FeedbackScaled,
                                                       &F::DirectStep,
                                                       &F::DirectStepAndDouble,
                                                       &F::BiquadStep,
                                                       &F::FeedForward,
                                                       &F::Feedback};

extern template struct VkIirComplex64Variants<vk::sse2::Traits>;

/// {null, SSE2, SSE2, SSE2, SSE2, SSE2}.
extern const VkTable<VkIirComplex64Row> vkIirComplex64Table;
