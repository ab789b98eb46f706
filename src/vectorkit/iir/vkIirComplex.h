#pragma once

// Complex samples through complex float taps: complex floats and complex 16-bit integers through the
// complex float kinds of vkIirComplexState.h. Per sample for the direct form and the biquad cascade, and
// for the direct form also in blocks (feed-forward sums w, a four-output recursion from the look-ahead
// blocks, the delay line rebuilt from the block's tail), as the 16-bit kernels of vkIirInt16.h do for real
// samples. All arithmetic is float with complex products (b x).re = b.re x.re - b.im x.im, (b x).im = b.re
// x.im + b.im x.re; 16-bit parts convert exactly on the way in and go out scaled by 2^-k, rounded and
// saturated part by part (vkIirOut16).
//
// A vector of four floats holds two complex values. The one-sample steps read the taps up to order 3 and
// up to 4 sections, the one-sample tables from order 4 and from 5 sections on (two delay elements, or a
// section's s1 and s2, per vector step). No operation calls these kernels; their row lets them be run per
// index. Indices 1 and 2 and indices 3 to 5 each have a row with the same body; index 0 has none. The block
// procedures take w from the state's `work` and the float outputs behind 16-bit ones from its `work2`.

#include "vectorkit/dispatch/vkObjects.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkTraits.h"
#include "vectorkit/iir/vkIirAccess.h"
#include "vectorkit/iir/vkIirInt16.h"
#include "vectorkit/iir/vkIirState.h"

#include <immintrin.h>

#include <cstdint>

/// Complex float arithmetic one value at a time, and the lanes of vectors of two complex values.
template <class T> struct VkIirComplexMath {
    using V = typename T::Float4;
    using C = VkComplex32;

    static C Mul(C b, C x) noexcept { return {b.re * x.re - b.im * x.im, b.re * x.im + b.im * x.re}; }
    static C Add(C a, C b) noexcept { return {a.re + b.re, a.im + b.im}; }
    static C Sub(C a, C b) noexcept { return {a.re - b.re, a.im - b.im}; }

    /// The parts of each complex value exchanged.
    static V Swap(V v) noexcept { return {_mm_shuffle_ps(v.v, v.v, _MM_SHUFFLE(2, 3, 0, 1))}; }
    /// One complex value in the low half, 0 in the high one.
    static V Low(C c) noexcept { return {_mm_setr_ps(c.re, c.im, 0.0f, 0.0f)}; }
    static C First(V v) noexcept {
        alignas(16) float f[4];
        v.StoreAligned(f);
        return {f[0], f[1]};
    }
    /// (v2, v3, 0, 0) and (0, 0, v0, v1).
    static V HighDown(V v) noexcept { return {_mm_movehl_ps(_mm_setzero_ps(), v.v)}; }
    static V LowUp(V v) noexcept { return {_mm_movelh_ps(_mm_setzero_ps(), v.v)}; }
    /// (v0, v1, v0, v1).
    static V Twice(V v) noexcept { return {_mm_movelh_ps(v.v, v.v)}; }
};

/// Complex samples of parts S (float or 16-bit) read as vectors: one into the low half, or two.
template <class T, class S> struct VkIirComplexIn;

template <class T> struct VkIirComplexIn<T, float> {
    using V = typename T::Float4;
    static V One(const float* p) noexcept {
        return {_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)))};
    }
    static V Two(const float* p) noexcept { return V::Load(p); }
};

template <class T> struct VkIirComplexIn<T, int16_t> {
    using V = typename T::Float4;
    static V One(const int16_t* p) noexcept {
        int32_t bits;
        __builtin_memcpy(&bits, p, sizeof bits);
        const __m128i v = _mm_cvtsi32_si128(bits);
        return {_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16))};
    }
    static V Two(const int16_t* p) noexcept { return vkIirLoad16x4<T>(p); }
};

/// The one-sample steps; they return the output before any conversion.
template <class T> struct VkIirComplexSteps {
    using V = typename T::Float4;
    using M = VkIirComplexMath<T>;
    using C = VkComplex32;

    static C TapAt(const float* taps, int32_t k) noexcept { return {taps[2 * k], taps[2 * k + 1]}; }

    /// y = b0 x + d0; d_i = (b(i+1) x - a(i+1) y) + d(i+1) for increasing i (d_m is 0); order 0 gives b0 x.
    static C Direct(C x, VkIirState* state) noexcept {
        const int32_t m = state->delayLength;
        const float* taps = state->f.taps;
        float* d = state->f.delayLine;
        if (m <= 0)
            return M::Mul(TapAt(taps, 0), x);
        if (m < 4) {
            const C y = M::Add(M::Mul(TapAt(taps, 0), x), TapAt(d, 0));
            for (int32_t i = 0; i < m; ++i) {
                const C next =
                    M::Add(M::Sub(M::Mul(TapAt(taps, i + 1), x), M::Mul(TapAt(taps, m + 1 + i), y)),
                           TapAt(d, i + 1));
                d[2 * i] = next.re;
                d[2 * i + 1] = next.im;
            }
            return y;
        }
        // The table: (b0.re, b0.re, -b0.im, b0.im), then per pair of delay elements the vectors of b and -a.
        const float* t = state->f.sectionTable;
        const V xv = M::Low(x), head = V::LoadAligned(t);
        const C y = M::First((xv * head + M::Swap(xv) * M::HighDown(head)) + M::Low(TapAt(d, 0)));
        const V x4 = M::Twice(xv), xs4 = M::Swap(x4), yr = V::Splat(y.re), yi = V::Splat(y.im);
        const float* block = t + 4;
        int32_t i = 0;
        for (; i + 2 <= m; i += 2, block += 16) {
            const V terms = (V::LoadAligned(block) * x4 + V::LoadAligned(block + 4) * xs4) +
                            (V::LoadAligned(block + 8) * yr + V::LoadAligned(block + 12) * yi);
            (terms + V::Load(d + 2 * (i + 1))).StoreAligned(d + 2 * i);
        }
        if (i < m) {
            const V terms = (V::LoadAligned(block) * x4 + V::LoadAligned(block + 4) * xs4) +
                            (V::LoadAligned(block + 8) * yr + V::LoadAligned(block + 12) * yi);
            const C last = M::First(terms);
            d[2 * i] = last.re;
            d[2 * i + 1] = last.im;
        }
        return y;
    }

    /// Section by section: y = b0 x + s1; s1 = (b1 x + s2) - a1 y; s2 = b2 x - a2 y.
    static C Biquad(C x, VkIirState* state) noexcept {
        const int32_t sections = state->sectionCount;
        float* d = state->f.delayLine;
        if (sections < 5) {
            const float* taps = state->f.taps;
            for (int32_t done = 0; 2 * done < state->delayLength; ++done, taps += 10, d += 4) {
                const C y = M::Add(M::Mul(TapAt(taps, 0), x), TapAt(d, 0));
                const C s1 =
                    M::Sub(M::Add(M::Mul(TapAt(taps, 1), x), TapAt(d, 1)), M::Mul(TapAt(taps, 3), y));
                const C s2 = M::Sub(M::Mul(TapAt(taps, 2), x), M::Mul(TapAt(taps, 4), y));
                d[0] = s1.re;
                d[1] = s1.im;
                d[2] = s2.re;
                d[3] = s2.im;
                x = y;
            }
            return x;
        }
        // The table: (b0.re, b0.im), (-b0.im, b0.re), then four vectors of b1 and b2, -a1 and -a2.
        const float* t = state->f.sectionTable;
        for (int32_t s = 0; s < sections; ++s, t += 20, d += 4) {
            const V head = V::LoadAligned(t), delay = V::LoadAligned(d);
            const V yv = (head * V::Splat(x.re) + M::HighDown(head) * V::Splat(x.im)) + delay;
            const C y = M::First(yv);
            const V next = (((M::HighDown(delay) + V::LoadAligned(t + 4) * V::Splat(x.re)) +
                             V::LoadAligned(t + 8) * V::Splat(x.im)) +
                            V::LoadAligned(t + 12) * V::Splat(y.re)) +
                           V::LoadAligned(t + 16) * V::Splat(y.im);
            next.StoreAligned(d);
            x = y;
        }
        return x;
    }
};

/// w[i] = b0 x[i+m] + ... + bm x[i] for i below `count`, complex, from samples of parts S (reading
/// src[0 ... count+m-1]) and the feed-forward table (per tap (b.re x 4) and (-b.im, b.im, -b.im, b.im)).
/// Two outputs per vector, a last one in a low half, every output with the same sum: orders up to 3 in one
/// expression from the oldest sample, from 4 groups of four taps from bm down added to a sum from 0, then the
/// last one to three. `w` and the table are 16-byte aligned.
template <class T, class S> struct VkIirComplexFeedForward {
    using V = typename T::Float4;
    using M = VkIirComplexMath<T>;

    template <class Load> static V Sum(int32_t m, const float* table, Load at) noexcept {
        auto p = [&](int32_t k) {
            const V x = at(m - k);
            return x * V::LoadAligned(table + 8 * k) + M::Swap(x) * V::LoadAligned(table + 8 * k + 4);
        };
        switch (m) {
        case 0:
            return p(0);
        case 1:
            return p(1) + p(0);
        case 2:
            return (p(2) + p(1)) + p(0);
        case 3:
            return (p(3) + p(2)) + (p(1) + p(0));
        default:
            return vkIirSumOfTapGroups<T>(m, V::Zero(), p);
        }
    }

    static void Run(const S* src, float* w, int32_t count, const float* table, int32_t m) noexcept {
        using In = VkIirComplexIn<T, S>;
        int32_t i = 0;
        for (; i + 2 <= count; i += 2)
            Sum(m, table, [&](int32_t j) { return In::Two(src + 2 * (i + j)); }).StoreAligned(w + 2 * i);
        if (i < count) {
            const V last = Sum(m, table, [&](int32_t j) { return In::One(src + 2 * (i + j)); });
            _mm_storel_epi64(reinterpret_cast<__m128i*>(w + 2 * i), _mm_castps_si128(last.v));
        }
    }
};

/// Typed complex outputs of the feedback kernel: none (y is the output), or 16-bit ones converted.
template <class T, class S> struct VkIirComplexOutput {
    int16_t* out;
    VkIirOut16<T> convert;
    void Two(int32_t k, typename T::Float4 y) const noexcept { convert.Four(out + 2 * k, y); }
    void One(int32_t k, typename T::Float4 y) const noexcept {
        const __m128i r = convert.Round(y);
        const int32_t pair = _mm_cvtsi128_si32(_mm_packs_epi32(r, r));
        __builtin_memcpy(out + 2 * k, &pair, sizeof pair);
    }
};

template <class T> struct VkIirComplexOutput<T, void> {
    void Two(int32_t, typename T::Float4) const noexcept {}
    void One(int32_t, typename T::Float4) const noexcept {}
};

/// y[t] = w[t] - a1 y[t-1] - ... - am y[t-m] for the outputs y[m ... m+count-1] (y[0 ... m-1] the last m
/// outputs), four per step from the look-ahead blocks: block j weighs the output j+1 back, block m the
/// group's first feed-forward value, in vectors (G0, G1) and (G2, G3) of its effect on the group's four
/// outputs times its real part and times its imaginary part. The history sums start from the oldest output;
/// the last count mod 4 outputs come from the first halves alone. Every output is stored in y (any
/// alignment) and converted where there is a typed output. w and the table are 16-byte aligned, order >= 1.
template <class T> struct VkIirComplexFeedback {
    using V = typename T::Float4;
    using M = VkIirComplexMath<T>;

    /// The effect of the value v (a complex float at `v`) through vectors q and q + 1 of block j.
    static V Effect(const float* table, int32_t j, int32_t q, const float* v) noexcept {
        const float* b = table + 16 * j + 4 * q;
        return V::LoadAligned(b) * V::Splat(vkIirGet<T>(v)) +
               V::LoadAligned(b + 4) * V::Splat(vkIirGet<T>(v + 1));
    }

    /// The history part of outputs p, p+1 (q = 0) or p+2, p+3 (q = 2).
    static V History(const float* y, int32_t p, const float* table, int32_t m, int32_t q) noexcept {
        V sum = Effect(table, m - 1, q, y + 2 * (p - m));
        for (int32_t j = m - 2; j >= 0; --j)
            sum = sum + Effect(table, j, q, y + 2 * (p - 1 - j));
        return sum;
    }

    template <class Output>
    static void Run(const float* w, float* y, int32_t count, const float* table, int32_t m,
                    const Output& output) noexcept {
        int32_t i = 0;
        for (; i + 4 <= count; i += 4) {
            const int32_t p = m + i;
            const float* wi = w + 2 * i;
            const V in01 = Effect(table, m, 0, wi) + M::LowUp(M::Low({wi[2], wi[3]}));
            const V in23 = (Effect(table, m, 2, wi) + Effect(table, 0, 0, wi + 2)) +
                           (Effect(table, m, 0, wi + 4) + M::LowUp(M::Low({wi[6], wi[7]})));
            const V y01 = History(y, p, table, m, 0) + in01;
            const V y23 = History(y, p, table, m, 2) + in23;
            y01.Store(y + 2 * p);
            y23.Store(y + 2 * p + 4);
            output.Two(p, y01);
            output.Two(p + 2, y23);
        }
        for (; i < count; ++i) {
            const int32_t p = m + i;
            const V out = History(y, p, table, m, 0) + VkIirComplexIn<T, float>::One(w + 2 * i);
            _mm_storel_pi(reinterpret_cast<__m64*>(y + 2 * p), out.v);
            output.One(p, out);
        }
    }
};

/// The kernels under their own names, for complex floats (C = VkComplex32, S = float) or complex 16-bit
/// samples (VkComplex16, int16_t).
template <class T> struct VkIirComplexKernels {
    using C = VkComplex32;
    using Steps = VkIirComplexSteps<T>;

    static C FromInt16(VkComplex16 x) noexcept {
        return {static_cast<float>(x.re), static_cast<float>(x.im)};
    }
    static void Put(VkComplex32* out, C y) noexcept { __builtin_memcpy(out, &y, sizeof y); }
    static void Put(VkComplex16* out, C y, int32_t k) noexcept {
        VkIirComplexOutput<T, int16_t>{reinterpret_cast<int16_t*>(out), VkIirOut16<T>(k)}.One(
            0, VkIirComplexMath<T>::Low(y));
    }

    static void DirectStep(C x, C* out, VkIirState* state) noexcept { Put(out, Steps::Direct(x, state)); }
    static void BiquadStep(C x, C* out, VkIirState* state) noexcept { Put(out, Steps::Biquad(x, state)); }
    static void FeedForward(const C* src, C* w, int32_t count, const float* table, int32_t m) noexcept {
        VkIirComplexFeedForward<T, float>::Run(reinterpret_cast<const float*>(src),
                                               reinterpret_cast<float*>(w), count, table, m);
    }
    static void Feedback(const C* w, C* y, int32_t count, const float* table, int32_t m) noexcept {
        VkIirComplexFeedback<T>::Run(reinterpret_cast<const float*>(w), reinterpret_cast<float*>(y), count,
                                     table, m, VkIirComplexOutput<T, void>{});
    }

    static void DirectStepInt16(VkComplex16 x, VkComplex16* out, VkIirState* state, int32_t k) noexcept {
        Put(out, Steps::Direct(FromInt16(x), state), k);
    }
    /// Also stores the unscaled output (for order 0: b0 x).
    static void DirectStepInt16AndFloat(VkComplex16 x, VkComplex16* out, C* outFloat, VkIirState* state,
                                        int32_t k) noexcept {
        const C y = Steps::Direct(FromInt16(x), state);
        Put(outFloat, y);
        Put(out, y, k);
    }
    static void BiquadStepInt16(VkComplex16 x, VkComplex16* out, VkIirState* state, int32_t k) noexcept {
        Put(out, Steps::Biquad(FromInt16(x), state), k);
    }
    static void FeedForwardInt16(const VkComplex16* src, C* w, int32_t count, const float* table,
                                 int32_t m) noexcept {
        VkIirComplexFeedForward<T, int16_t>::Run(reinterpret_cast<const int16_t*>(src),
                                                 reinterpret_cast<float*>(w), count, table, m);
    }
    /// yf[m ...] the float outputs, out[m ...] their conversions.
    static void FeedbackInt16(const C* w, C* yf, int32_t count, const float* table, int32_t m,
                              VkComplex16* out, int32_t k) noexcept {
        VkIirComplexFeedback<T>::Run(
            reinterpret_cast<const float*>(w), reinterpret_cast<float*>(yf), count, table, m,
            VkIirComplexOutput<T, int16_t>{reinterpret_cast<int16_t*>(out), VkIirOut16<T>(k)});
    }
};

/// The block procedure of a complex float direct form: blocks of at most 1024 samples; order 0, or a block
/// of no more than 4m samples, sample by sample.
template <class T> struct VkIirComplexDriver {
    using C = VkComplex32;
    using M = VkIirComplexMath<T>;
    using K = VkIirComplexKernels<T>;

    static C Sample(const VkComplex32* x) noexcept {
        C c;
        __builtin_memcpy(&c, x, sizeof c);
        return c;
    }
    static C Sample(const VkComplex16* x) noexcept {
        VkComplex16 c;
        __builtin_memcpy(&c, x, sizeof c);
        return K::FromInt16(c);
    }

    /// d_i from the last m inputs (the feed-forward part) before the recursion and from the last m outputs
    /// after it (the feedback part), each summed oldest first.
    template <class X>
    static void FeedForwardPart(const X* x, int32_t n, int32_t m, VkIirState* state) noexcept {
        const float* taps = state->f.taps;
        float* d = state->f.delayLine;
        for (int32_t i = 0; i < m; ++i) {
            C sum{0.0f, 0.0f};
            for (int32_t j = m; j >= i + 1; --j)
                sum = M::Add(sum, M::Mul(VkIirComplexSteps<T>::TapAt(taps, j), Sample(x + n - j + i)));
            d[2 * i] = sum.re;
            d[2 * i + 1] = sum.im;
        }
    }
    static void FeedbackPart(const VkComplex32* y, int32_t n, int32_t m, VkIirState* state) noexcept {
        const float* taps = state->f.taps;
        float* d = state->f.delayLine;
        for (int32_t i = 0; i < m; ++i) {
            C sum = VkIirComplexSteps<T>::TapAt(d, i);
            for (int32_t j = m; j >= i + 1; --j)
                sum = M::Sub(sum, M::Mul(VkIirComplexSteps<T>::TapAt(taps, m + j), Sample(y + n - j + i)));
            d[2 * i] = sum.re;
            d[2 * i + 1] = sum.im;
        }
    }

    static void Run(const VkComplex32* src, VkComplex32* dst, int32_t len, VkIirState* state) noexcept {
        const int32_t m = state->delayLength;
        vkIirForEachBlock<T>(len, [&](int32_t offset, int32_t n) {
            const VkComplex32* x = src + offset;
            VkComplex32* y = dst + offset;
            if (m <= 0 || n <= 4 * static_cast<int64_t>(m)) {
                for (int32_t i = 0; i < n; ++i)
                    K::DirectStep(Sample(x + i), y + i, state);
                return;
            }
            auto* w = reinterpret_cast<C*>(state->f.work);
            K::FeedForward(x, w, n - m, state->f.feedForward, m);
            for (int32_t i = 0; i < m; ++i)
                K::DirectStep(Sample(x + i), y + i, state);
            FeedForwardPart(x, n, m, state);
            K::Feedback(w, y, n - m, state->f.feedback[0], m);
            FeedbackPart(y, n, m, state);
        });
    }

    static void RunInt16(const VkComplex16* src, VkComplex16* dst, int32_t len, VkIirState* state,
                         int32_t k) noexcept {
        const int32_t m = state->delayLength;
        vkIirForEachBlock<T>(len, [&](int32_t offset, int32_t n) {
            const VkComplex16* x = src + offset;
            VkComplex16* out = dst + offset;
            if (m <= 0 || n <= 4 * static_cast<int64_t>(m)) {
                for (int32_t i = 0; i < n; ++i) {
                    VkComplex16 sample;
                    __builtin_memcpy(&sample, x + i, sizeof sample);
                    K::DirectStepInt16(sample, out + i, state, k);
                }
                return;
            }
            auto* w = reinterpret_cast<C*>(state->f.work);
            auto* yf = reinterpret_cast<C*>(state->f.work2);
            K::FeedForwardInt16(x, w, n - m, state->f.feedForward, m);
            for (int32_t i = 0; i < m; ++i) {
                VkComplex16 sample;
                __builtin_memcpy(&sample, x + i, sizeof sample);
                K::DirectStepInt16AndFloat(sample, out + i, yf + i, state, k);
            }
            FeedForwardPart(x, n, m, state);
            K::FeedbackInt16(w, yf, n - m, state->f.feedback[0], m, out, k);
            FeedbackPart(yf, n, m, state);
        });
    }
};

struct VkIirComplexRow {
    void (*directStepComplex)(VkComplex32 x, VkComplex32* out, VkIirState* state) noexcept;
    void (*biquadStepComplex)(VkComplex32 x, VkComplex32* out, VkIirState* state) noexcept;
    void (*feedForwardComplex)(const VkComplex32* src, VkComplex32* w, int32_t count, const float* table,
                               int32_t order) noexcept;
    void (*feedbackComplex)(const VkComplex32* w, VkComplex32* y, int32_t count, const float* table,
                            int32_t order) noexcept;
    void (*directStepComplexInt16)(VkComplex16 x, VkComplex16* out, VkIirState* state, int32_t k) noexcept;
    void (*directStepComplexInt16AndFloat)(VkComplex16 x, VkComplex16* out, VkComplex32* outFloat,
                                           VkIirState* state, int32_t k) noexcept;
    void (*biquadStepComplexInt16)(VkComplex16 x, VkComplex16* out, VkIirState* state, int32_t k) noexcept;
    void (*feedForwardComplexInt16)(const VkComplex16* src, VkComplex32* w, int32_t count, const float* table,
                                    int32_t order) noexcept;
    void (*feedbackComplexInt16)(const VkComplex32* w, VkComplex32* yf, int32_t count, const float* table,
                                 int32_t order, VkComplex16* out, int32_t k) noexcept;
    /// The block procedures of a complex float direct form over complex floats and complex 16-bit samples;
    /// src may be dst.
    void (*filterDirectComplex)(const VkComplex32* src, VkComplex32* dst, int32_t len,
                                VkIirState* state) noexcept;
    void (*filterDirectComplexInt16)(const VkComplex16* src, VkComplex16* dst, int32_t len, VkIirState* state,
                                     int32_t k) noexcept;
};

template <class T> struct VkIirComplexVariants {
    using K = VkIirComplexKernels<T>;
    using D = VkIirComplexDriver<T>;
    static const VkIirComplexRow row;
};

template <class T>
const VkIirComplexRow VkIirComplexVariants<T>::row{&K::DirectStep,      &K::BiquadStep,
                                                   &K::FeedForward,     &K::Feedback,
                                                   &K::DirectStepInt16, &K::DirectStepInt16AndFloat,
                                                   &K::BiquadStepInt16, &K::FeedForwardInt16,
                                                   &K::FeedbackInt16,   &D::Run,
                                                   &D::RunInt16};

extern template struct VkIirComplexVariants<vk::sse2::Traits>;
extern template struct VkIirComplexVariants<vk::ssse3::Traits>;

/// {null, SSE2, SSE2, SSSE3, SSSE3, SSSE3}.
extern const VkTable<VkIirComplexRow> vkIirComplexTable;
