#pragma once

// Float-tap states (the direct form and the biquad cascade) over 16-bit samples. All arithmetic is float,
// as in the float kernels of vkIirDirect.h and vkIirBiquad.h, whose steps and recursions these kernels
// share; a sample converts to float exactly on the way in, and every output is multiplied by 2^-k, rounded
// to nearest (the processor's mode) and saturated to 16 bits on the way out. The delay line, the
// feed-forward sums w and the float outputs yf never carry the scale, so one state may be run with any k
// (-127 to 126, where the factor built from the exponent field is exactly 2^-k).
//
// No operation calls these kernels; their row lets them be run per index. Two bodies: indices 1 and 2 read
// the look-ahead tables with the unit diagonal, indices 3 to 5 those with the zero diagonal and add all of
// w themselves (vkIirZeroDiagonal), so the recursions give two sets of results. Index 0 has none. The block
// procedures take w from the state's `work` and yf from its `work2`.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkTraits.h"
#include "vectorkit/iir/vkIirAccess.h"
#include "vectorkit/iir/vkIirBiquad.h"
#include "vectorkit/iir/vkIirDirect.h"
#include "vectorkit/iir/vkIirState.h"

#include <immintrin.h>

#include <cstdint>

/// 2^-k for k from -127 to 126: 1.0 with k taken from its exponent field.
template <class T> inline float vkIirScale16(int32_t k) noexcept {
    return vkFloatOf<T>(0x3F800000u - (static_cast<uint32_t>(k) << 23));
}

/// Four 16-bit samples at any address as floats.
template <class T> inline typename T::Float4 vkIirLoad16x4(const int16_t* p) noexcept {
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return {_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16))};
}

template <class T> inline float vkIirLoad16(const int16_t* p) noexcept {
    int16_t x;
    __builtin_memcpy(&x, p, sizeof x);
    return x;
}

/// The 16-bit outputs: v = y 2^-k in float, then rounded and saturated. Limiting to -32768 ... 32767 before
/// the rounding gives the same for every value in range and the saturated one for every value beyond it;
/// a NaN gives -32768.
template <class T> struct VkIirOut16 {
    using V = typename T::Float4;
    V scale;

    explicit VkIirOut16(int32_t k) noexcept : scale(V::Splat(vkIirScale16<T>(k))) {}

    __m128i Round(V y) const noexcept {
        return _mm_cvtps_epi32(Min(Max(y * scale, V::Splat(-32768.0f)), V::Splat(32767.0f)).v);
    }
    void Four(int16_t* p, V y) const noexcept {
        const __m128i r = Round(y);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(r, r));
    }
    void One(int16_t* p, float y) const noexcept {
        const int16_t x = static_cast<int16_t>(_mm_cvtsi128_si32(Round(V::Splat(y))));
        __builtin_memcpy(p, &x, sizeof x);
    }
    /// out[i] for i below `count` from the floats y[i] (any alignment).
    void Many(int16_t* out, const float* y, int32_t count) const noexcept {
        int32_t i = 0;
        for (; i + 4 <= count; i += 4)
            Four(out + i, V::Load(y + i));
        for (; i < count; ++i)
            One(out + i, vkIirGet<T>(y + i));
    }
};

// Per-sample steps: the float steps, with the sample converted on entry and the output on exit.

template <class T> void vkIirDirectStepInt16(int16_t x, int16_t* out, VkIirState* state, int32_t k) noexcept {
    float y;
    vkIirDirectStep<T>(x, &y, state);
    VkIirOut16<T>(k).One(out, y);
}
/// Also stores the unscaled output (for order 0: x b0).
template <class T>
void vkIirDirectStepInt16AndFloat(int16_t x, int16_t* out, float* outFloat, VkIirState* state,
                                  int32_t k) noexcept {
    float y;
    vkIirDirectStep<T>(x, &y, state);
    vkIirPut<T>(outFloat, y);
    VkIirOut16<T>(k).One(out, y);
}
template <class T> void vkIirBiquadStepInt16(int16_t x, int16_t* out, VkIirState* state, int32_t k) noexcept {
    float y;
    vkIirBiquadStep<T>(x, &y, state);
    VkIirOut16<T>(k).One(out, y);
}

/// w[i] = b0 x[i+m] + ... + bm x[i] for i below `count` from 16-bit samples, with a feed-forward table of
/// four copies of each tap (a biquad section's 12 floats are order 2). `w` and the table are 16-byte
/// aligned, `src` need not be. Four outputs per step, the same sum in each lane and in the single outputs:
///   order 0  b0 x[i];  1  x[i] b1 + x[i+1] b0;  2  (x[i] b2 + x[i+1] b1) + x[i+2] b0;
///   order 3  (x[i] b3 + x[i+1] b2) + (x[i+3] b0 + x[i+2] b1);
///   from 4   groups of four taps from bm down, (x[i] bj + x[i+1] bj-1) + (x[i+3] bj-3 + x[i+2] bj-2), added
///            to a sum from 0, then the last one to three taps; single outputs a sum from 0 of x[i+j] bm-j.
template <class T> struct VkIirFeedForwardInt16 {
    using V = typename T::Float4;

    template <class A, class X, class B> static A Short(int32_t m, X at, B b) noexcept {
        switch (m) {
        case 0:
            return b(0) * at(0);
        case 1:
            return at(0) * b(1) + at(1) * b(0);
        case 2:
            return (at(0) * b(2) + at(1) * b(1)) + at(2) * b(0);
        default:
            return (at(0) * b(3) + at(1) * b(2)) + (at(3) * b(0) + at(2) * b(1));
        }
    }

    static V Long(const int16_t* x, const float* table, int32_t m) noexcept {
        return vkIirSumOfTapGroups<T>(m, V::Zero(), [&](int32_t k) {
            return vkIirLoad16x4<T>(x + m - k) * V::LoadAligned(table + 4 * k);
        });
    }

    static void Run(const int16_t* src, float* w, int32_t count, const float* table, int32_t m) noexcept {
        int32_t i = 0;
        for (; i + 4 <= count; i += 4) {
            const int16_t* x = src + i;
            const V out = m >= 4 ? Long(x, table, m)
                                 : Short<V>(
                                       m, [&](int32_t j) { return vkIirLoad16x4<T>(x + j); },
                                       [&](int32_t k) { return V::LoadAligned(table + 4 * k); });
            out.StoreAligned(w + i);
        }
        for (; i < count; ++i) {
            const int16_t* x = src + i;
            if (m >= 4) {
                float sum = 0.0f;
                for (int32_t j = 0; j <= m; ++j)
                    sum = sum + vkIirLoad16<T>(x + j) * table[4 * (m - j)];
                w[i] = sum;
            } else {
                w[i] = Short<float>(
                    m, [&](int32_t j) { return vkIirLoad16<T>(x + j); },
                    [&](int32_t k) { return table[4 * k]; });
            }
        }
    }
};

template <class T>
void vkIirFeedForwardInt16(const int16_t* src, float* w, int32_t count, const float* table,
                           int32_t order) noexcept {
    VkIirFeedForwardInt16<T>::Run(src, w, count, table, order);
}
/// One biquad section: w[i] = (x[i] b2 + x[i+1] b1) + x[i+2] b0 from its 12 feed-forward floats.
template <class T>
void vkIirBiquadFeedForwardInt16(const int16_t* src, float* w, int32_t count, const float* table) noexcept {
    VkIirFeedForwardInt16<T>::Run(src, w, count, table, 2);
}

/// The direct-form recursion of the float kernel into yf[m ...] (yf[0 .. m-1] the last m outputs), and
/// every output converted into out[m ...]. The table is the state's feedback[vkIirZeroDiagonal<T> ? 0 : 1].
template <class T>
void vkIirFeedbackInt16(const float* w, float* yf, int32_t count, const float* table, int32_t order,
                        int16_t* out, int32_t k) noexcept {
    VkIirDirectFeedback<T>::Run(w, yf, count, table, order);
    VkIirOut16<T>(k).Many(out + order, yf + order, count);
}
/// One section's recursion of the float kernel into yf[2 ...] (yf[0], yf[1] its last two outputs), and
/// every output converted into out[2 ...].
template <class T>
void vkIirBiquadFeedbackInt16(const float* w, float* yf, int32_t count, const float* table, int16_t* out,
                              int32_t k) noexcept {
    vkIirBiquadFeedback<T>(w, yf, count, table);
    VkIirOut16<T>(k).Many(out + 2, yf + 2, count);
}

/// The block procedures of the float entries over 16-bit samples: blocks of at most 1024 samples; a block of
/// no more than 4m samples (4 per section), or of order 0, sample by sample.
template <class T> struct VkIirInt16Driver {
    static const float* Feedback(const VkIirRegions<float>& r) noexcept {
        return r.feedback[vkIirZeroDiagonal<T> ? 0 : 1];
    }

    static void Direct(const int16_t* src, int16_t* dst, int32_t len, VkIirState* state, int32_t k) noexcept {
        const int32_t m = state->delayLength;
        vkIirForEachBlock<T>(len, [&](int32_t offset, int32_t n) {
            const int16_t* x = src + offset;
            int16_t* out = dst + offset;
            if (m <= 0 || n <= 4 * static_cast<int64_t>(m)) {
                for (int32_t i = 0; i < n; ++i)
                    vkIirDirectStepInt16<T>(static_cast<int16_t>(vkIirLoad16<T>(x + i)), out + i, state, k);
                return;
            }
            const VkIirRegions<float>& r = state->f;
            float* yf = r.work2;
            vkIirFeedForwardInt16<T>(x, r.work, n - m, r.feedForward, m);
            for (int32_t i = 0; i < m; ++i)
                vkIirDirectStepInt16AndFloat<T>(static_cast<int16_t>(vkIirLoad16<T>(x + i)), out + i, yf + i,
                                                state, k);
            vkIirDelayFromInputs<T>(r.delayLine, r.taps, m, n,
                                    [x](int32_t t) { return vkIirLoad16<T>(x + t); });
            vkIirFeedbackInt16<T>(r.work, yf, n - m, Feedback(r), m, out, k);
            vkIirDelayFromOutputs<T>(r.delayLine, r.taps, m, n, [yf](int32_t t) { return yf[t]; });
        });
    }

    static void Biquad(const int16_t* src, int16_t* dst, int32_t len, VkIirState* state, int32_t k) noexcept {
        const int32_t sections = state->sectionCount;
        vkIirForEachBlock<T>(len, [&](int32_t offset, int32_t n) {
            const int16_t* x = src + offset;
            int16_t* out = dst + offset;
            if (n <= 4 * static_cast<int64_t>(sections)) {
                for (int32_t i = 0; i < n; ++i)
                    vkIirBiquadStepInt16<T>(static_cast<int16_t>(vkIirLoad16<T>(x + i)), out + i, state, k);
                return;
            }
            for (int32_t s = 0; s < sections; ++s)
                Section(x, out, n, state, s, k);
        });
    }

    /// One section over a block of n >= 5 samples: its input is the 16-bit block for the first section and
    /// yf (in place) for the others; the last one writes the 16-bit outputs.
    static void Section(const int16_t* x, int16_t* out, int32_t n, VkIirState* state, int32_t s,
                        int32_t k) noexcept {
        const VkIirRegions<float>& r = state->f;
        const float* taps = r.taps + 5 * s;
        const float* fb = Feedback(r) + 20 * s;
        float* delay = r.delayLine + 2 * s;
        float* yf = r.work2;
        float x0, x1, xLast2, xLast;
        if (s == 0) {
            vkIirBiquadFeedForwardInt16<T>(x, r.work, n - 2, r.feedForward + 12 * s);
            x0 = vkIirLoad16<T>(x), x1 = vkIirLoad16<T>(x + 1);
            xLast2 = vkIirLoad16<T>(x + n - 2), xLast = vkIirLoad16<T>(x + n - 1);
        } else {
            vkIirBiquadFeedForward<T>(yf, r.work, n - 2, r.feedForward + 12 * s);
            x0 = yf[0], x1 = yf[1], xLast2 = yf[n - 2], xLast = yf[n - 1];
        }
        const float y0 = taps[0] * x0 + delay[0];
        const float y1 = ((delay[1] - taps[3] * y0) + taps[0] * x1) + taps[1] * x0;
        yf[0] = y0;
        yf[1] = y1;
        const float s1 = taps[2] * xLast2 + taps[1] * xLast;
        const float s2 = taps[2] * xLast;
        if (s + 1 < state->sectionCount) {
            vkIirBiquadFeedback<T>(r.work, yf, n - 2, fb);
        } else {
            const VkIirOut16<T> convert(k);
            convert.One(out, y0);
            convert.One(out + 1, y1);
            vkIirBiquadFeedbackInt16<T>(r.work, yf, n - 2, fb, out, k);
        }
        delay[0] = (fb[4] * yf[n - 2] + fb[0] * yf[n - 1]) + s1;
        delay[1] = fb[4] * yf[n - 1] + s2;
    }
};

/// A state of kind IirKindDirect over 16-bit samples; src may be dst.
template <class T>
void vkIirFilterDirectInt16(const int16_t* src, int16_t* dst, int32_t len, VkIirState* state,
                            int32_t k) noexcept {
    VkIirInt16Driver<T>::Direct(src, dst, len, state, k);
}
/// A state of kind IirKindBiquad over 16-bit samples; src may be dst.
template <class T>
void vkIirFilterBiquadInt16(const int16_t* src, int16_t* dst, int32_t len, VkIirState* state,
                            int32_t k) noexcept {
    VkIirInt16Driver<T>::Biquad(src, dst, len, state, k);
}

/// The 16-bit kernels and their block procedures, and the float section kernels in the bodies of every
/// vector index. Indices 1 and 2 share one row, indices 3 to 5 another; index 0 has none.
struct VkIirInt16Row {
    void (*directStepInt16)(int16_t x, int16_t* out, VkIirState* state, int32_t k) noexcept;
    void (*directStepInt16AndFloat)(int16_t x, int16_t* out, float* outFloat, VkIirState* state,
                                    int32_t k) noexcept;
    void (*biquadStepInt16)(int16_t x, int16_t* out, VkIirState* state, int32_t k) noexcept;
    void (*feedForwardInt16)(const int16_t* src, float* w, int32_t count, const float* table,
                             int32_t order) noexcept;
    void (*feedbackInt16)(const float* w, float* yf, int32_t count, const float* table, int32_t order,
                          int16_t* out, int32_t k) noexcept;
    void (*biquadFeedForwardInt16)(const int16_t* src, float* w, int32_t count, const float* table) noexcept;
    void (*biquadFeedbackInt16)(const float* w, float* yf, int32_t count, const float* table, int16_t* out,
                                int32_t k) noexcept;
    void (*biquadStep)(float x, float* out, VkIirState* state) noexcept;
    void (*biquadFeedForward)(const float* src, float* work, int32_t count, const float* table) noexcept;
    void (*biquadFeedback)(const float* work, float* y, int32_t count, const float* table) noexcept;
    void (*filterDirect)(const int16_t* src, int16_t* dst, int32_t len, VkIirState* state,
                         int32_t k) noexcept;
    void (*filterBiquad)(const int16_t* src, int16_t* dst, int32_t len, VkIirState* state,
                         int32_t k) noexcept;
};

template <class T> struct VkIirInt16Kernels { static const VkIirInt16Row row; };

template <class T>
const VkIirInt16Row VkIirInt16Kernels<T>::row{&vkIirDirectStepInt16<T>,     &vkIirDirectStepInt16AndFloat<T>,
                                              &vkIirBiquadStepInt16<T>,     &vkIirFeedForwardInt16<T>,
                                              &vkIirFeedbackInt16<T>,       &vkIirBiquadFeedForwardInt16<T>,
                                              &vkIirBiquadFeedbackInt16<T>, &vkIirBiquadStep<T>,
                                              &vkIirBiquadFeedForward<T>,   &vkIirBiquadFeedback<T>,
                                              &vkIirFilterDirectInt16<T>,   &vkIirFilterBiquadInt16<T>};

extern template struct VkIirInt16Kernels<vk::sse2::Traits>;
extern template struct VkIirInt16Kernels<vk::ssse3::Traits>;

/// {null, SSE2, SSE2, SSSE3, SSSE3, SSSE3}.
extern const VkTable<VkIirInt16Row> vkIirInt16Table;
