#pragma once

// The direct form of order m with float taps over float samples:
//   y[t] = b0 x[t] + ... + bm x[t-m] - a1 y[t-1] - ... - am y[t-m],
// carried between calls by the transposed-form memory d[0 .. m-1] alone (d[m] is a constant 0). Index 0
// runs the recursion in double over the whole call; indices 1 to 5 cut the call into blocks of at most 1024
// samples and run a block longer than 4m through a feed-forward pass and a four-output feedback pass. The
// feed-forward and feedback bodies of indices 1 and 2 differ from those of indices 3 to 5, so the results
// fall into the same three groups as the float biquad (vkGroupsFloatBiquad).

#include "vectorkit/dispatch/vkTraits.h"
#include "vectorkit/dispatch/vkVariants.h"
#include "vectorkit/iir/vkIirAccess.h"
#include "vectorkit/iir/vkIirState.h"

#include <cstdint>

/// One sample through the direct form, in float: y = b0 x + d0, then d[i] = (b(i+1) x - a(i+1) y) + d[i+1]
/// for increasing i (each d[i+1] read before it is rewritten); order 0 is the gain b0 x. Indices 1 to 5.
template <class T> void vkIirDirectStep(float x, float* out, VkIirState* state) noexcept {
    const int32_t m = state->delayLength;
    const float* taps = state->f.taps;
    if (m <= 0) {
        vkIirPut<T>(out, x * taps[0]);
        return;
    }
    float* d = state->f.delayLine;
    const float y = taps[0] * x + d[0];
    for (int32_t i = 0; i < m; ++i)
        d[i] = (taps[i + 1] * x - taps[m + 1 + i] * y) + d[i + 1];
    vkIirPut<T>(out, y);
}

/// w[j] = b0 src[j+m] + b1 src[j+m-1] + ... + bm src[j] for j below `count`, reading src[0 .. count+m-1],
/// with the taps of the feed-forward table (each four times). `w` is 16-byte aligned. Indices 1 to 5.
template <class T> struct VkIirDirectFeedForward {
    using V = typename T::Float4;

    /// One output alone: a float sum from 0, bm src[j] first, b0 src[j+m] last.
    static float One(const float* src, int32_t j, const float* table, int32_t m) noexcept {
        float sum = 0.0f;
        for (int32_t k = 0; k < m + 1; ++k)
            sum = sum + table[4 * (m - k)] * vkIirGet<T>(src + j + k);
        return sum;
    }

    /// The products of taps b(top) down to b(top - taps + 1) (one to four of them, `product(k)` that of tap
    /// k), summed (p0 + p1) + (p2 + p3) at indices 1 and 2, ((p0 + p1) + p2) + p3 at indices 3 to 5.
    template <class A, class Product> static A Group(int32_t top, int32_t taps, Product product) noexcept {
        A p[4];
        for (int32_t k = 0; k < taps; ++k)
            p[k] = product(top - k);
        if (taps == 1)
            return p[0];
        if (taps == 2)
            return p[0] + p[1];
        if (taps == 3)
            return (p[0] + p[1]) + p[2];
        if constexpr (vkIirZeroDiagonal<T>)
            return ((p[0] + p[1]) + p[2]) + p[3];
        else
            return (p[0] + p[1]) + (p[2] + p[3]);
    }

    /// Tap k times the sample of output j (src[j + m - k]) as four lanes for outputs j .. j+3, and alone.
    static auto Products(const float* src, int32_t j, const float* table, int32_t m) noexcept {
        return [=](int32_t k) { return V::Load(src + j + m - k) * V::LoadAligned(table + 4 * k); };
    }
    static auto ProductsOne(const float* src, int32_t j, const float* table, int32_t m) noexcept {
        return [=](int32_t k) { return vkIirGet<T>(src + j + m - k) * table[4 * k]; };
    }

    static void Run(const float* src, float* w, int32_t count, const float* table, int32_t m) noexcept {
        if constexpr (vkIirZeroDiagonal<T>) {
            if (!vkIsAligned<T>(src, 4)) {
                for (int32_t j = 0; j < count; ++j)
                    w[j] = One(src, j, table, m);
                return;
            }
            // Pass after pass, four taps each from bm down, each pass adding its group to every output.
            for (int32_t top = m; top >= 0; top -= 4) {
                const int32_t taps = top + 1 < 4 ? top + 1 : 4;
                int32_t j = 0;
                for (; j + 4 <= count; j += 4) {
                    const V g = Group<V>(top, taps, Products(src, j, table, m));
                    (top == m ? g : V::LoadAligned(w + j) + g).StoreAligned(w + j);
                }
                for (; j < count; ++j) {
                    const float g = Group<float>(top, taps, ProductsOne(src, j, table, m));
                    w[j] = top == m ? g : w[j] + g;
                }
            }
        } else {
            // One pass: orders up to 3 in one group; from order 4 a register sum from 0 over the groups for
            // four outputs, and the last outputs alone.
            int32_t j = 0;
            for (; j + 4 <= count; j += 4) {
                if (m <= 3) {
                    Group<V>(m, m + 1, Products(src, j, table, m)).StoreAligned(w + j);
                    continue;
                }
                vkIirSumOfTapGroups<T>(m, V::Zero(), Products(src, j, table, m)).StoreAligned(w + j);
            }
            for (; j < count; ++j)
                w[j] = m <= 3 ? Group<float>(m, m + 1, ProductsOne(src, j, table, m)) : One(src, j, table, m);
        }
    }
};

/// Writes y[m + j] = w[j] + c0 y[m+j-1] + ... + c(m-1) y[j] for j below `count` (c = -a, the first column
/// of the look-ahead rows), y[0 .. m-1] being the m latest outputs. Four outputs per step from the
/// look-ahead table of the index's form; the history in chunks of four rows from the oldest, the newest
/// chunk added to the feed-forward part first. The rest one at a time, oldest product first, w last.
/// `w` and the table are 16-byte aligned; y need not be. Indices 1 to 5, order m >= 1.
template <class T> struct VkIirDirectFeedback {
    using V = typename T::Float4;

    static V Rows(const float* y, int32_t p, const float* table, int32_t from, int32_t to) noexcept {
        // Rows from (older) down to to (newer), pairwise.
        V sum = V::Splat(vkIirGet<T>(y + p - 1 - from)) * V::LoadAligned(table + 4 * from);
        for (int32_t i = from - 1; i >= to; --i)
            sum = sum + V::Splat(vkIirGet<T>(y + p - 1 - i)) * V::LoadAligned(table + 4 * i);
        return sum;
    }

    static void Run(const float* w, float* y, int32_t count, const float* table, int32_t m) noexcept {
        const float* rows = table + 4 * m;
        const V wRow0 = V::LoadAligned(rows), wRow1 = V::LoadAligned(rows + 4),
                wRow2 = V::LoadAligned(rows + 8);
        int32_t j = 0;
        for (; j + 4 <= count; j += 4) {
            const int32_t p = m + j;
            const float* wj = w + j;
            const V direct = vkIirZeroDiagonal<T> ? V::LoadAligned(wj) : vkIirLastLane<T>(wj[3]);
            const V input =
                (V::Splat(wj[0]) * wRow0 + V::Splat(wj[1]) * wRow1) + (V::Splat(wj[2]) * wRow2 + direct);
            // Chunks of four rows from the oldest; the newest one to four rows join the input part.
            const int32_t newest = (m - 1) % 4 + 1;
            V history = V::Zero();
            bool any = false;
            for (int32_t from = m - 1; from >= newest; from -= 4) {
                const V chunk = Rows(y, p, table, from, from - 3);
                history = any ? history + chunk : chunk;
                any = true;
            }
            const V last = Rows(y, p, table, newest - 1, 0) + input;
            (any ? history + last : last).Store(y + p);
        }
        for (; j < count; ++j) {
            const int32_t p = m + j;
            float sum = table[4 * (m - 1)] * vkIirGet<T>(y + p - m);
            for (int32_t i = m - 2; i >= 0; --i)
                sum = sum + table[4 * i] * vkIirGet<T>(y + p - 1 - i);
            vkIirPut<T>(y + p, sum + w[j]);
        }
    }
};

template <class T> struct VkIirDirectDriver {
    /// Indices 1 to 5: blocks of at most 1024 samples.
    static void Blocks(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
        const int32_t m = state->delayLength;
        vkIirForEachBlock<T>(len, [&](int32_t offset, int32_t n) {
            const float* x = src + offset;
            float* y = dst + offset;
            if (m <= 0) {
                vkMulConstantVariant<T>(x, state->f.feedForward[0], y, n);
            } else if (n <= 4 * static_cast<int64_t>(m)) {
                for (int32_t i = 0; i < n; ++i)
                    vkIirDirectStep<T>(vkIirGet<T>(x + i), y + i, state);
            } else {
                Block(x, y, n, m, state);
            }
        });
    }

    /// A block of n > 4m samples: the feed-forward values of samples m .. n-1, the first m outputs through
    /// the delay line, the feed-forward part of the new delay line from the block's last inputs, the
    /// feedback pass, and the feedback part of the delay line from the last outputs.
    static void Block(const float* x, float* y, int32_t n, int32_t m, VkIirState* state) noexcept {
        const VkIirRegions<float>& r = state->f;
        VkIirDirectFeedForward<T>::Run(x, r.work, n - m, r.feedForward, m);
        for (int32_t i = 0; i < m; ++i)
            vkIirDirectStep<T>(vkIirGet<T>(x + i), y + i, state);
        vkIirDelayFromInputs<T>(r.delayLine, r.taps, m, n, [x](int32_t t) { return vkIirGet<T>(x + t); });
        VkIirDirectFeedback<T>::Run(r.work, y, n - m, r.feedback[vkIirZeroDiagonal<T> ? 0 : 1], m);
        vkIirDelayFromOutputs<T>(r.delayLine, r.taps, m, n, [y](int32_t t) { return vkIirGet<T>(y + t); });
    }
};

template <class T>
VkStatus vkIirFilterAr(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
    if constexpr (T::kIndex == vkIndexX87)
        VkIirPlain<T, float>::Direct(src, dst, len, state);
    else
        VkIirDirectDriver<T>::Blocks(src, dst, len, state);
    return vkOk;
}
