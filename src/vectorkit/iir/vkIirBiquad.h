#pragma once

// Biquad cascades with float taps over float samples: the section kernels, the one-sample steps and the
// drivers of the biquad kind (transposed direct form II) and the direct-form-I kind.
//
// One section computes y[k] = B0 x[k] + B1 x[k-1] + B2 x[k-2] + A1 y[k-1] + A2 y[k-2] (A = -a/a0). The
// indices compute it in three ways, which give three sets of results (vkGroupsFloatBiquad):
//   index 0      sample by sample through all sections in double, each output rounded once;
//   indices 1, 2 blocks of at most 1024 samples, each section in a feed-forward pass and a four-output
//                feedback pass over the look-ahead table with the unit diagonal, in float;
//   indices 3-5  section by section over the whole call, four outputs at a time from the section's block
//                matrix, in float (16-byte vectors also at index 5, so that it computes as 3 and 4).

#include "vectorkit/dispatch/vkTraits.h"
#include "vectorkit/iir/vkIirAccess.h"
#include "vectorkit/iir/vkIirState.h"

#include <cstdint>

/// The section kernel of the vector indices: one direct-form-I section from `src` to `dst` (which may be
/// `src`), four outputs per step from the section's 8 x 4 block matrix once `dst` is 16-byte aligned,
/// single steps before and after. `history` holds x[k-2], x[k-1], y[k-2], y[k-1] on entry and on return.
template <class T> struct VkIirBiquadSection {
    using V = typename T::Float4;

    /// The working set: the history broadcast into four lanes each.
    struct Working {
        V x2, x1, y2, y1;
    };

    /// One sample, lane 0 only: (((B1 x1 + B2 x2) + A2 y2) + A1 y1) + B0 x, the taps from column 0.
    static void Step(const float* src, float* dst, const float* m, Working& h) noexcept {
        const float x = vkIirGet<T>(src);
        const float y =
            (((m[4] * h.x1.First() + m[0] * h.x2.First()) + m[24] * h.y2.First()) + m[28] * h.y1.First()) +
            m[8] * x;
        vkIirPut<T>(dst, y);
        h.x2 = h.x1;
        h.x1 = V::Splat(x);
        h.y2 = h.y1;
        h.y1 = V::Splat(y);
    }

    static void Run(const float* src, float* dst, int32_t len, const float* matrix, float* history) noexcept {
        Working h{V::Splat(history[0]), V::Splat(history[1]), V::Splat(history[2]), V::Splat(history[3])};
        int32_t i = 0;
        // Bits 2 and 3 of the address: the head stops 16-byte aligned, or for good when dst is not even
        // 4-byte aligned and those bits are clear.
        while (i < len && (reinterpret_cast<uintptr_t>(dst + i) & 12) != 0) {
            Step(src + i, dst + i, matrix, h);
            ++i;
        }
        if (len - i >= 4) {
            V m[8];
            for (int r = 0; r < 8; ++r)
                m[r] = V::LoadAligned(matrix + 4 * r);
            const bool aligned = vkIsAligned<T>(dst + i, 16);
            for (; i + 4 <= len; i += 4) {
                const V x0 = V::Splat(vkIirGet<T>(src + i));
                const V x1 = V::Splat(vkIirGet<T>(src + i + 1));
                const V x2 = V::Splat(vkIirGet<T>(src + i + 2));
                const V x3 = V::Splat(vkIirGet<T>(src + i + 3));
                const V y =
                    (((h.y2 * m[6] + (h.x1 * m[1] + h.x2 * m[0])) + h.y1 * m[7]) + (x0 * m[2] + x1 * m[3])) +
                    (x2 * m[4] + x3 * m[5]);
                if (aligned)
                    y.StoreAligned(dst + i);
                else
                    y.Store(dst + i);
                h.x2 = x2;
                h.x1 = x3;
                h.y2 = vkIirBroadcast<T, 2>(y);
                h.y1 = vkIirBroadcast<T, 3>(y);
            }
        }
        for (; i < len; ++i)
            Step(src + i, dst + i, matrix, h);
        history[0] = h.x2.First();
        history[1] = h.x1.First();
        history[2] = h.y2.First();
        history[3] = h.y1.First();
    }
};

/// The section kernel on two independent signals in lock-step, each with its own matrix and history. It
/// sums in another order than the single kernel and may differ from it in the last bit. No operation calls
/// it.
template <class T> struct VkIirBiquadSectionPair {
    using V = typename T::Float4;
    using Working = typename VkIirBiquadSection<T>::Working;

    /// ((A1 y1 + A2 y2) + (B2 x2 + B1 x1)) + B0 x.
    static void Step(const float* src, float* dst, const float* m, Working& h) noexcept {
        const float x = vkIirGet<T>(src);
        const float y =
            ((m[28] * h.y1.First() + m[24] * h.y2.First()) + (m[0] * h.x2.First() + m[4] * h.x1.First())) +
            m[8] * x;
        vkIirPut<T>(dst, y);
        h.x2 = h.x1;
        h.x1 = V::Splat(x);
        h.y2 = h.y1;
        h.y1 = V::Splat(y);
    }

    static V Group(const float* src, const V* m, Working& h) noexcept {
        const V x0 = V::Splat(vkIirGet<T>(src));
        const V x1 = V::Splat(vkIirGet<T>(src + 1));
        const V x2 = V::Splat(vkIirGet<T>(src + 2));
        const V x3 = V::Splat(vkIirGet<T>(src + 3));
        const V y = (((((h.y1 * m[7] + h.y2 * m[6]) + (h.x2 * m[0] + h.x1 * m[1])) + x0 * m[2]) + x1 * m[3]) +
                     x2 * m[4]) +
                    x3 * m[5];
        h.x2 = x2;
        h.x1 = x3;
        h.y2 = vkIirBroadcast<T, 2>(y);
        h.y1 = vkIirBroadcast<T, 3>(y);
        return y;
    }

    static void Run(const float* src1, const float* src2, float* dst1, float* dst2, int32_t len,
                    const float* matrix1, const float* matrix2, float* history1, float* history2) noexcept {
        Working h1{V::Splat(history1[0]), V::Splat(history1[1]), V::Splat(history1[2]),
                   V::Splat(history1[3])};
        Working h2{V::Splat(history2[0]), V::Splat(history2[1]), V::Splat(history2[2]),
                   V::Splat(history2[3])};
        int32_t i = 0;
        while (i < len && (reinterpret_cast<uintptr_t>(dst1 + i) & 12) != 0) {
            Step(src1 + i, dst1 + i, matrix1, h1);
            Step(src2 + i, dst2 + i, matrix2, h2);
            ++i;
        }
        if (len - i >= 4) {
            V m1[8], m2[8];
            for (int r = 0; r < 8; ++r) {
                m1[r] = V::LoadAligned(matrix1 + 4 * r);
                m2[r] = V::LoadAligned(matrix2 + 4 * r);
            }
            for (; i + 4 <= len; i += 4) {
                Group(src1 + i, m1, h1).Store(dst1 + i);
                Group(src2 + i, m2, h2).Store(dst2 + i);
            }
        }
        for (; i < len; ++i) {
            Step(src1 + i, dst1 + i, matrix1, h1);
            Step(src2 + i, dst2 + i, matrix2, h2);
        }
        const float out1[4] = {h1.x2.First(), h1.x1.First(), h1.y2.First(), h1.y1.First()};
        const float out2[4] = {h2.x2.First(), h2.x1.First(), h2.y2.First(), h2.y1.First()};
        for (int k = 0; k < 4; ++k) {
            history1[k] = out1[k];
            history2[k] = out2[k];
        }
    }
};

/// The plain section kernel (index 0): y = (((b1 x[k-1] + b2 x[k-2]) - a1 y[k-1]) - a2 y[k-2]) + b0 x[k] in
/// double from the five normalised taps, each output rounded to float when stored; the history stays in
/// double for the whole call and goes back to `history` as floats at its end.
template <class T>
void vkIirBiquadSectionPlain(const float* src, float* dst, int32_t len, const float* taps,
                             float* history) noexcept {
    const double b0 = taps[0], b1 = taps[1], b2 = taps[2], a1 = taps[3], a2 = taps[4];
    double x2 = history[0], x1 = history[1], y2 = history[2], y1 = history[3];
    for (int32_t i = 0; i < len; ++i) {
        const double x = vkIirGet<T>(src + i);
        const double y = (((b1 * x1 + b2 * x2) - a1 * y1) - a2 * y2) + b0 * x;
        vkIirPut<T>(dst + i, static_cast<float>(y));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
    }
    history[0] = static_cast<float>(x2);
    history[1] = static_cast<float>(x1);
    history[2] = static_cast<float>(y2);
    history[3] = static_cast<float>(y1);
}

/// One sample through every section of a biquad state from its section table (B0, B1, B2, 0, A1, A2, 0,
/// 0): y = B0 x + s1; s1 = (B1 x + s2) + A1 y; s2 = B2 x + A2 y, in float. Indices 1 to 5 (the float biquad
/// driver of indices 1 and 2, and the 16-bit kernels).
template <class T> void vkIirBiquadStep(float x, float* out, VkIirState* state) noexcept {
    const float* table = state->f.sectionTable;
    float* delay = state->f.delayLine;
    for (int32_t s = 0; s < state->sectionCount; ++s, table += 8, delay += 2) {
        const float y = table[0] * x + delay[0];
        delay[0] = (table[1] * x + delay[1]) + table[4] * y;
        delay[1] = table[2] * x + table[5] * y;
        x = y;
    }
    vkIirPut<T>(out, x);
}

/// work[i] = (src[i] B2 + src[i+1] B1) + src[i+2] B0 for i below `count` (reads count + 2 samples), with the
/// section's 12 feed-forward floats. Indices 1 to 5, alike; `work` is 16-byte aligned.
template <class T>
void vkIirBiquadFeedForward(const float* src, float* work, int32_t count, const float* table) noexcept {
    using V = typename T::Float4;
    const V b0 = V::LoadAligned(table), b1 = V::LoadAligned(table + 4), b2 = V::LoadAligned(table + 8);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const V w = (V::Load(src + i) * b2 + V::Load(src + i + 1) * b1) + V::Load(src + i + 2) * b0;
        w.StoreAligned(work + i);
    }
    for (; i < count; ++i)
        work[i] = (vkIirGet<T>(src + i) * table[8] + vkIirGet<T>(src + i + 1) * table[4]) +
                  vkIirGet<T>(src + i + 2) * table[0];
}

/// Writes y[2] ... y[count + 1] of a section whose first two outputs are in y[0] and y[1], from the
/// feed-forward values in `work` (16-byte aligned) and the section's look-ahead table in the index's form:
/// four outputs per step, (y2 row1 + y1 row0) + ((w0 row2 + w1 row3) + (w2 row4 + e)), where e is
/// (0, 0, 0, w3) with the unit diagonal of indices 1 and 2 and (w0, w1, w2, w3) with the zero diagonal of
/// indices 3 to 5; the rest one at a time as (w + A2 y[p-2]) + A1 y[p-1].
template <class T>
void vkIirBiquadFeedback(const float* work, float* y, int32_t count, const float* table) noexcept {
    using V = typename T::Float4;
    const V row0 = V::LoadAligned(table), row1 = V::LoadAligned(table + 4), row2 = V::LoadAligned(table + 8),
            row3 = V::LoadAligned(table + 12), row4 = V::LoadAligned(table + 16);
    V y2 = V::Splat(vkIirGet<T>(y)), y1 = V::Splat(vkIirGet<T>(y + 1));
    int32_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const float* w = work + j;
        const V direct = vkIirZeroDiagonal<T> ? V::LoadAligned(w) : vkIirLastLane<T>(w[3]);
        const V out = (y2 * row1 + y1 * row0) +
                      ((V::Splat(w[0]) * row2 + V::Splat(w[1]) * row3) + (V::Splat(w[2]) * row4 + direct));
        out.Store(y + 2 + j);
        y2 = vkIirBroadcast<T, 2>(out);
        y1 = vkIirBroadcast<T, 3>(out);
    }
    const float a1 = table[0], a2 = table[4];
    for (; j < count; ++j) {
        float* p = y + 2 + j;
        vkIirPut<T>(p, (work[j] + a2 * vkIirGet<T>(p - 2)) + a1 * vkIirGet<T>(p - 1));
    }
}

/// The drivers of the float biquad kinds.
template <class T> struct VkIirBiquadDriver {
    /// Indices 1 and 2: blocks of at most 1024 samples; a block of no more than four samples per section
    /// sample by sample, a longer one section by section through the work buffer.
    static void Blocks(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
        const int32_t sections = state->sectionCount;
        vkIirForEachBlock<T>(len, [&](int32_t offset, int32_t n) {
            if (n <= 4 * static_cast<int64_t>(sections)) {
                for (int32_t i = offset; i < offset + n; ++i)
                    vkIirBiquadStep<T>(vkIirGet<T>(src + i), dst + i, state);
                return;
            }
            for (int32_t s = 0; s < sections; ++s)
                BlockSection(s == 0 ? src + offset : dst + offset, dst + offset, n, state, s);
        });
    }

    /// One section over a block of n >= 5 samples from x to y (x may be y).
    static void BlockSection(const float* x, float* y, int32_t n, VkIirState* state, int32_t s) noexcept {
        const VkIirRegions<float>& r = state->f;
        const float* taps = r.taps + 5 * s;
        const float* ff = r.feedForward + 12 * s;
        const float* fb = r.feedback[1] + 20 * s;
        float* delay = r.delayLine + 2 * s;
        vkIirBiquadFeedForward<T>(x, r.work, n - 2, ff);
        const float x0 = vkIirGet<T>(x), x1 = vkIirGet<T>(x + 1);
        const float xLast2 = vkIirGet<T>(x + n - 2), xLast = vkIirGet<T>(x + n - 1);
        const float y0 = taps[0] * x0 + delay[0];
        const float y1 = ((delay[1] - taps[3] * y0) + taps[0] * x1) + taps[1] * x0;
        vkIirPut<T>(y, y0);
        vkIirPut<T>(y + 1, y1);
        float s1 = ff[8] * xLast2 + ff[4] * xLast;
        float s2 = ff[8] * xLast;
        vkIirBiquadFeedback<T>(r.work, y, n - 2, fb);
        const float a1 = fb[0], a2 = fb[4];
        const float yLast2 = vkIirGet<T>(y + n - 2), yLast = vkIirGet<T>(y + n - 1);
        s1 = (a2 * yLast2 + a1 * yLast) + s1;
        s2 = a2 * yLast + s2;
        delay[0] = s1;
        delay[1] = s2;
    }

    /// Indices 3 to 5: section by section over the whole call, the first section from src into dst and
    /// the others in place.
    static void Sections(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
        for (int32_t s = 0; s < state->sectionCount; ++s)
            MatrixSection(s == 0 ? src : dst, dst, len, state, s);
    }

    static void MatrixSection(const float* x, float* y, int32_t len, VkIirState* state, int32_t s) noexcept {
        const VkIirRegions<float>& r = state->f;
        const float* t = r.taps + 5 * s;
        const float b0 = t[0], b1 = t[1], b2 = t[2], a1 = t[3], a2 = t[4];
        float* delay = r.delayLine + 2 * s;
        const float x0 = vkIirGet<T>(x);
        if (len == 1) {
            const float y0 = b0 * x0 + delay[0];
            delay[0] = (b1 * x0 + delay[1]) - a1 * y0;
            delay[1] = b2 * x0 - a2 * y0;
            vkIirPut<T>(y, y0);
            return;
        }
        const float x1 = vkIirGet<T>(x + 1);
        const float y0 = b0 * x0 + delay[0];
        if (len == 2) {
            const float y1 = ((b0 * x1 + b1 * x0) + delay[1]) - a1 * y0;
            delay[0] = ((b1 * x1 + b2 * x0) - a1 * y1) - a2 * y0;
            delay[1] = b2 * x1 - a2 * y1;
            vkIirPut<T>(y, y0);
            vkIirPut<T>(y + 1, y1);
            return;
        }
        const float y1 =
            s == 0 ? ((b0 * x1 + delay[1]) - a1 * y0) + b1 * x0 : ((b0 * x1 + delay[1]) + b1 * x0) - a1 * y0;
        const float xLast = vkIirGet<T>(x + len - 1), xLast2 = vkIirGet<T>(x + len - 2);
        float s1 = b1 * xLast + b2 * xLast2;
        float s2 = b2 * xLast;
        float* history = r.blockHistory;
        history[0] = x0;
        history[1] = x1;
        history[2] = y0;
        history[3] = y1;
        vkIirPut<T>(y, y0);
        vkIirPut<T>(y + 1, y1);
        VkIirBiquadSection<T>::Run(x + 2, y + 2, len - 2, r.blockMatrix + 32 * s, history);
        const float yLast = vkIirGet<T>(y + len - 1), yLast2 = vkIirGet<T>(y + len - 2);
        s1 = (s1 - a1 * yLast) - a2 * yLast2;
        s2 = s2 - a2 * yLast;
        delay[0] = s1;
        delay[1] = s2;
    }

    /// The direct-form-I cascade over the whole call: each section's history is its part of the delay line.
    static void Df1(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
        const VkIirRegions<float>& r = state->f;
        for (int32_t s = 0; s < state->sectionCount; ++s) {
            const float* x = s == 0 ? src : dst;
            float* history = r.delayLine + 4 * s;
            if constexpr (T::kIndex == vkIndexX87)
                vkIirBiquadSectionPlain<T>(x, dst, len, r.taps + 5 * s, history);
            else
                VkIirBiquadSection<T>::Run(x, dst, len, r.blockMatrix + 32 * s, history);
        }
    }
};

template <class T>
VkStatus vkIirFilterBiquad(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
    using Driver = VkIirBiquadDriver<T>;
    if constexpr (vkGroupsFloatBiquad[T::kIndex] == vkIndexX87)
        VkIirPlain<T, float>::Cascade(src, dst, len, state);
    else if constexpr (vkGroupsFloatBiquad[T::kIndex] == vkIndexSse2)
        Driver::Blocks(src, dst, len, state);
    else
        Driver::Sections(src, dst, len, state);
    return vkOk;
}

template <class T>
VkStatus vkIirFilterBiquadAlt(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
    VkIirBiquadDriver<T>::Df1(src, dst, len, state);
    return vkOk;
}
