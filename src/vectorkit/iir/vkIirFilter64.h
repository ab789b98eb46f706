#pragma once

// Filtering with double taps: the two double kinds (biquad cascade and direct form) over float samples
// behind vkIirFilter64, and the kernels they are made of. Taps, delay line and every value between the
// input and the output are doubles; only the samples written out are rounded.
//
// The indices give two sets of results (vkGroupsPlainAndVector):
//   index 0      sample by sample, straight from the taps (and for order 0 the gain in double);
//   indices 1-5  blocks of at most 1024 samples. A block longer than four samples per section (or 4m for a
//                direct form) is split into feed-forward sums w and a recursion that gives four outputs per
//                step from the look-ahead table (feedback[1], unit diagonal), so that each step depends on
//                the one before only through the last m outputs. A shorter block goes sample by sample
//                through the one-step tables. Order 0 is the float gain of vkMulConstant.
//
// The delay line means the same on every path: d[i] = sum over j = i+1 .. m of (bj x[t+1+i-j] - aj
// y[t+1+i-j]) after sample t (s1, s2 per biquad section), so a state may change from one path to the other
// at any block boundary.

#include "vectorkit/basic/vkCopy.h"
#include "vectorkit/basic/vkFill.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkTraits.h"
#include "vectorkit/dispatch/vkVariants.h"
#include "vectorkit/iir/vkIirAccess.h"
#include "vectorkit/iir/vkIirSamples64.h"
#include "vectorkit/iir/vkIirState.h"
#include "vectorkit/iir/vkMulConstant.h"

#include <immintrin.h>

#include <cstdint>
#include <type_traits>

// Lanes of a pair of doubles.

/// (v0, v0) and (v1, v1).
template <class T> inline typename T::Double2 vkIirLow(typename T::Double2 v) noexcept {
    return {_mm_unpacklo_pd(v.v, v.v)};
}
template <class T> inline typename T::Double2 vkIirHigh(typename T::Double2 v) noexcept {
    return {_mm_unpackhi_pd(v.v, v.v)};
}
/// (a1, b0): the pair that straddles two consecutive pairs.
template <class T>
inline typename T::Double2 vkIirStraddle(typename T::Double2 a, typename T::Double2 b) noexcept {
    return {_mm_shuffle_pd(a.v, b.v, 1)};
}
/// (0, v1).
template <class T> inline typename T::Double2 vkIirUpperOnly(typename T::Double2 v) noexcept {
    return {_mm_move_sd(v.v, _mm_setzero_pd())};
}
/// (v1, 0).
template <class T> inline typename T::Double2 vkIirShiftDown(typename T::Double2 v) noexcept {
    return {_mm_unpackhi_pd(v.v, _mm_setzero_pd())};
}

/// The one-sample steps of the vector indices. They return the output before any conversion.
template <class T> struct VkIirStep64 {
    using D2 = typename T::Double2;

    /// Every section of a double biquad state from its section table (b0, b0, b1, b2, c1, c2 with c = -a):
    /// y = b0 v + s1; s1 = b1 v + (c1 y + s2); s2 = b2 v + c2 y, the pair in one two-lane step. The sections
    /// follow one another until they have used DelayLength delay elements.
    static double Biquad(double v, VkIirState* state) noexcept {
        const double* row = state->d.sectionTable;
        double* delay = state->d.delayLine;
        D2 x = D2::Splat(v);
        for (int32_t done = 0; 2 * done < state->delayLength; ++done, row += 6, delay += 2) {
            const D2 d = D2::LoadAligned(delay);
            const D2 y = D2::LoadAligned(row) * x + vkIirLow<T>(d);
            (D2::LoadAligned(row + 2) * x + (D2::LoadAligned(row + 4) * y + vkIirShiftDown<T>(d)))
                .StoreAligned(delay);
            x = y;
        }
        return x.First();
    }

    /// A direct form of order m = DelayLength: y = b0 v + d0, then d[i] = (b(i+1) v - a(i+1) y) + d[i+1]
    /// for increasing i, each d[i+1] read before it is rewritten (d[m] is the constant 0). Order 0 is the
    /// gain b0 v and leaves the delay line alone.
    static double Direct(double v, VkIirState* state) noexcept {
        const int32_t m = state->delayLength;
        const double* taps = state->d.taps;
        if (m <= 0)
            return taps[0] * v;
        double* d = state->d.delayLine;
        const double y = taps[0] * v + d[0];
        for (int32_t i = 0; i < m; ++i)
            d[i] = (taps[i + 1] * v - taps[m + 1 + i] * y) + d[i + 1];
        return y;
    }
};

/// w[j] = b0 src[j+m] + b1 src[j+m-1] + ... + bm src[j] for j below `count` (reading src[0 .. count+m-1]),
/// with the taps of a table of pairs (bk, bk); `w` and the table are 16-byte aligned, `src` need not be.
/// Pairs of outputs share their loads. Orders 0 to 3 sum in one expression, order 2 in two groupings:
/// b2 u[j] + (b0 u[j+2] + b1 u[j+1]) over the whole steps of eight outputs, (b2 u[j] + b1 u[j+1]) +
/// b0 u[j+2] after them. From order 4, steps of four outputs sum groups of four taps from bm down into a
/// running sum from 0, and the last count mod 4 outputs are sums from 0, bm src[j] first.
template <class T, class S> struct VkIirFeedForward64 {
    using D2 = typename T::Double2;
    using In = VkIirIn64<T, S>;

    static D2 Tap(const double* table, int32_t k) noexcept { return D2::LoadAligned(table + 2 * k); }

    /// Outputs j and j+1 for orders 0 to 3; `wide` picks the grouping of order 2.
    static D2 Pair(const S* u, const double* t, int32_t m, bool wide) noexcept {
        switch (m) {
        case 0:
            return Tap(t, 0) * In::Two(u);
        case 1:
            return Tap(t, 1) * In::Two(u) + Tap(t, 0) * In::Two(u + 1);
        case 2:
            if (wide)
                return Tap(t, 2) * In::Two(u) + (Tap(t, 0) * In::Two(u + 2) + Tap(t, 1) * In::Two(u + 1));
            return (Tap(t, 2) * In::Two(u) + Tap(t, 1) * In::Two(u + 1)) + Tap(t, 0) * In::Two(u + 2);
        default:
            return (Tap(t, 3) * In::Two(u) + Tap(t, 2) * In::Two(u + 1)) +
                   (Tap(t, 1) * In::Two(u + 2) + Tap(t, 0) * In::Two(u + 3));
        }
    }

    /// One output for orders 0 to 3, as one lane of Pair without the wide grouping.
    static double One(const S* u, const double* t, int32_t m) noexcept {
        switch (m) {
        case 0:
            return t[0] * In::One(u);
        case 1:
            return t[2] * In::One(u) + t[0] * In::One(u + 1);
        case 2:
            return (t[4] * In::One(u) + t[2] * In::One(u + 1)) + t[0] * In::One(u + 2);
        default:
            return (t[6] * In::One(u) + t[4] * In::One(u + 1)) +
                   (t[2] * In::One(u + 2) + t[0] * In::One(u + 3));
        }
    }

    /// Outputs j and j+1 from order 4 on: groups of four taps from bm down added to a sum from 0, then the
    /// last one to three taps.
    static D2 LongPair(const S* u, const double* t, int32_t m) noexcept {
        return vkIirSumOfTapGroups<T>(m, D2::Zero(),
                                      [&](int32_t k) { return Tap(t, k) * In::Two(u + m - k); });
    }

    static double LongOne(const S* u, const double* t, int32_t m) noexcept {
        double sum = 0.0;
        for (int32_t k = 0; k <= m; ++k)
            sum = sum + t[2 * (m - k)] * In::One(u + k);
        return sum;
    }

    static void Run(const S* src, double* w, int32_t count, const double* table, int32_t m) noexcept {
        int32_t j = 0;
        if (m >= 4) {
            for (; j + 4 <= count; j += 4) {
                LongPair(src + j, table, m).StoreAligned(w + j);
                LongPair(src + j + 2, table, m).StoreAligned(w + j + 2);
            }
            for (; j < count; ++j)
                w[j] = LongOne(src + j, table, m);
            return;
        }
        if (m == 2)
            for (const int32_t wideEnd = count / 8 * 8; j < wideEnd; j += 2)
                Pair(src + j, table, m, true).StoreAligned(w + j);
        for (; j + 2 <= count; j += 2)
            Pair(src + j, table, m, false).StoreAligned(w + j);
        if (j < count)
            w[j] = One(src + j, table, m);
    }
};

/// Typed outputs of a feedback kernel: none, or dst[k] = the conversion of y[k].
template <class T, class S> struct VkIirFeedbackOutput {
    using D2 = typename T::Double2;
    S* dst;
    VkIirOut64<T, S> out;

    void Two(int32_t k, D2 y) const noexcept { out.Two(dst + k, y); }
    void One(int32_t k, double y) const noexcept { out.One(dst + k, y); }
};

template <class T> struct VkIirFeedbackOutput<T, void> {
    void Two(int32_t, typename T::Double2) const noexcept {}
    void One(int32_t, double) const noexcept {}
};

/// The recursion y[m+j] = w[j] + c1 y[m+j-1] + ... + cm y[j] for j below `count` (c = -a), y[0 .. m-1]
/// being the m latest outputs, with the look-ahead table of order m (m + 3 rows of four, unit diagonal).
/// Four outputs per step as two pairs, each its history part plus its feed-forward part; the last count
/// mod 4 outputs one at a time. Every output is stored in y, and converted into `output` where it has
/// a destination. `w` and the table are 16-byte aligned; y need not be.
///
/// `Biquad` picks the order-2 forms of the section kernels, whose single outputs are (w + c2 y[k-2]) +
/// c1 y[k-1] instead of (c1 y[k-1] + w) + c2 y[k-2].
template <class T, class S, bool Biquad = false> struct VkIirFeedback64 {
    using D2 = typename T::Double2;

    static D2 Half(const double* table, int32_t row, int32_t half) noexcept {
        return D2::LoadAligned(table + 4 * row + 2 * half);
    }

    /// The history part of one pair (half 0: outputs k, k+1; half 1: k+2, k+3), p_i = y[k-i].
    static D2 History(const double* y, int32_t k, const double* table, int32_t m, int32_t half) noexcept {
        auto term = [&](int32_t i) { return D2::Splat(y[k - i]) * Half(table, i - 1, half); };
        switch (m) {
        case 1:
            return term(1);
        case 2:
            return half == 0 ? term(1) + term(2) : term(2) + term(1);
        case 3:
            return half == 0 ? term(2) + (term(3) + term(1)) : term(2) + (term(1) + term(3));
        case 4:
            return half == 0 ? (term(4) + term(3)) + (term(2) + term(1))
                             : (term(2) + term(1)) + (term(4) + term(3));
        default:
            break;
        }
        // From the oldest output: pairs of terms while more than four remain, then the last four as a sum of
        // three and the newest alone, or the last three as one sum.
        D2 sum = D2::Zero();
        int32_t i = m;
        for (; i > 4; i -= 2)
            sum = sum + (term(i) + term(i - 1));
        if (i == 4)
            return (sum + ((term(4) + term(3)) + term(2))) + term(1);
        return sum + ((term(3) + term(2)) + term(1));
    }

    /// One output from the plain recursion; c_i is the first value of row i - 1.
    static double Single(const double* y, int32_t k, double w, const double* table, int32_t m) noexcept {
        auto term = [&](int32_t i) { return table[4 * (i - 1)] * y[k - i]; };
        if constexpr (Biquad)
            return (w + term(2)) + term(1);
        switch (m) {
        case 1:
            return term(1) + w;
        case 2:
            return (term(1) + w) + term(2);
        case 3:
            return (term(1) + term(2)) + (w + term(3));
        case 4:
            return (term(1) + term(2)) + ((term(3) + term(4)) + w);
        default: {
            double sum = 0.0;
            for (int32_t i = m; i >= 1; --i)
                sum = sum + term(i);
            return sum + w;
        }
        }
    }

    template <class Output>
    static void Run(const double* w, double* y, int32_t count, const double* table, int32_t m,
                    const Output& output) noexcept {
        const D2 rowA = Half(table, m, 0), rowB = Half(table, m, 1);
        const D2 h12 = m <= 4 ? Half(table, 0, 0) : Half(table, m + 1, 1);
        int32_t j = 0;
        for (; j + 4 <= count; j += 4) {
            const int32_t k = m + j;
            const D2 w01 = D2::LoadAligned(w + j), w23 = D2::LoadAligned(w + j + 2);
            const D2 w0 = vkIirLow<T>(w01), w1 = vkIirHigh<T>(w01), w2 = vkIirLow<T>(w23);
            const D2 inA = vkIirUpperOnly<T>(w01) + w0 * rowA;
            const D2 inB = (w1 * h12 + w0 * rowB) + (w2 * rowA + vkIirUpperOnly<T>(w23));
            const D2 ya = History(y, k, table, m, 0) + inA;
            const D2 yb = History(y, k, table, m, 1) + inB;
            ya.Store(y + k);
            yb.Store(y + k + 2);
            output.Two(k, ya);
            output.Two(k + 2, yb);
        }
        for (; j < count; ++j) {
            const int32_t k = m + j;
            y[k] = Single(y, k, w[j], table, m);
            output.One(k, y[k]);
        }
    }
};

/// A block of n >= 5 samples of a double biquad cascade at the vector indices. Each section computes what
/// the block procedure of feed-forward sums, first two outputs from the delay pair, four-output recursion
/// and delay pair rebuilt from the last inputs and outputs gives (order 2 of the kernels above), bit for
/// bit, but the sections run interleaved, four outputs of each at a time (a group), so that their
/// recursions overlap instead of following one another. The `work` buffer keeps, per section, its last two
/// inputs and its last two outputs (4 doubles); `work2` the inputs of its next group (4 doubles).
template <class T> struct VkIirBiquad64Block {
    using D2 = typename T::Double2;
    using In = VkIirIn64<T, float>;

    /// Group g of a section: u1, u2 are its inputs u[4g+2 .. 4g+5] and become its outputs y[4g+2 .. 4g+5].
    static void Group(const double* ff, const double* fb, double* kept, D2& u1, D2& u2, bool wide) noexcept {
        const D2 tail = D2::LoadAligned(kept), last = D2::LoadAligned(kept + 2);
        const D2 b0 = D2::LoadAligned(ff), b1 = D2::LoadAligned(ff + 2), b2 = D2::LoadAligned(ff + 4);
        const D2 s1 = vkIirStraddle<T>(tail, u1), s2 = vkIirStraddle<T>(u1, u2);
        const D2 w01 = wide ? b2 * tail + (b0 * u1 + b1 * s1) : (b2 * tail + b1 * s1) + b0 * u1;
        const D2 w23 = wide ? b2 * u1 + (b0 * u2 + b1 * s2) : (b2 * u1 + b1 * s2) + b0 * u2;
        const D2 a1 = D2::LoadAligned(fb), b1f = D2::LoadAligned(fb + 2);
        const D2 a2 = D2::LoadAligned(fb + 4), b2f = D2::LoadAligned(fb + 6);
        const D2 rowA = D2::LoadAligned(fb + 8), rowB = D2::LoadAligned(fb + 10);
        const D2 w0 = vkIirLow<T>(w01), w1 = vkIirHigh<T>(w01), w2 = vkIirLow<T>(w23);
        const D2 inA = vkIirUpperOnly<T>(w01) + w0 * rowA;
        const D2 inB = (w1 * a1 + w0 * rowB) + (w2 * rowA + vkIirUpperOnly<T>(w23));
        const D2 p1 = vkIirHigh<T>(last), p2 = vkIirLow<T>(last);
        const D2 ya = (p1 * a1 + p2 * a2) + inA;
        const D2 yb = (p2 * b2f + p1 * b1f) + inB;
        u2.StoreAligned(kept);
        yb.StoreAligned(kept + 2);
        u1 = ya;
        u2 = yb;
    }

    /// Index 5: the same group with the four outputs in one 32-byte vector, every lane computing what it
    /// computes in the pairs above. Lanes 0 and 1 take (0, w1) + w0 (1, h1), lanes 2 and 3 (w1 (h1, h2) +
    /// w0 (h2, h3)) + (w2 (1, h1) + (0, w3)); the history is p1 row 0 + p2 row 1.
    static void Group4(const double* ff, const double* fb, double* kept, typename T::Double& u,
                       bool wide) noexcept {
        using D4 = typename T::Double;
        const __m256d zero = _mm256_setzero_pd();
        const __m256d tail = _mm256_castpd128_pd256(_mm_load_pd(kept));
        const D4 x0{_mm256_insertf128_pd(tail, _mm256_castpd256_pd128(u.v), 1)};
        const D4 x1{_mm256_shuffle_pd(x0.v, u.v, 0b0101)};
        const D4 b0{_mm256_broadcast_sd(ff)}, b1{_mm256_broadcast_sd(ff + 2)},
            b2{_mm256_broadcast_sd(ff + 4)};
        const D4 w = wide ? b2 * x0 + (b0 * u + b1 * x1) : (b2 * x0 + b1 * x1) + b0 * u;
        const __m256d low = _mm256_permute2f128_pd(w.v, w.v, 0x00);
        const D4 w1{_mm256_permute_pd(low, 0b1111)}, w0{_mm256_permute_pd(low, 0b0000)};
        const D4 h12{_mm256_broadcast_pd(reinterpret_cast<const __m128d*>(fb))};
        const D4 h23{_mm256_broadcast_pd(reinterpret_cast<const __m128d*>(fb + 10))};
        const D4 row{_mm256_broadcast_pd(reinterpret_cast<const __m128d*>(fb + 8))};
        const D4 e{_mm256_blend_pd(_mm256_blend_pd(zero, w.v, 0b0010), (w1 * h12 + w0 * h23).v, 0b1100)};
        const D4 f = D4{_mm256_permute_pd(w.v, 0b0000)} * row;
        const D4 f3{_mm256_blend_pd(f.v, (f + D4{_mm256_blend_pd(zero, w.v, 0b1000)}).v, 0b1100)};
        const D4 p1{_mm256_broadcast_sd(kept + 3)}, p2{_mm256_broadcast_sd(kept + 2)};
        const D4 y = (p1 * D4::LoadAligned(fb) + p2 * D4::LoadAligned(fb + 4)) + (e + f3);
        _mm_store_pd(kept, _mm256_extractf128_pd(u.v, 1));
        _mm_store_pd(kept + 2, _mm256_extractf128_pd(y.v, 1));
        u = y;
    }

    static void Run(const float* x, float* out, int32_t n, VkIirState* state) noexcept {
        const VkIirRegions<double>& r = state->d;
        const int32_t sections = state->sectionCount;
        const int32_t count = n - 2;
        const int32_t groups = count / 4;
        const int32_t wideEnd = count / 8 * 8;
        const VkIirOut64<T, float> output;

        // The first two outputs of every section from its delay pair.
        double u0 = In::One(x), u1 = In::One(x + 1);
        for (int32_t s = 0; s < sections; ++s) {
            const double* taps = r.taps + 5 * s;
            const double* d = r.delayLine + 2 * s;
            const double y0 = taps[0] * u0 + d[0];
            const double y1 = ((d[1] - taps[3] * y0) + taps[0] * u1) + taps[1] * u0;
            double* kept = r.work + 4 * s;
            kept[0] = u0;
            kept[1] = u1;
            kept[2] = y0;
            kept[3] = y1;
            u0 = y0;
            u1 = y1;
        }
        output.One(out, u0);
        output.One(out + 1, u1);

        // Pass t runs group t - s of every section s that has one, the last section first, so that the
        // groups of one pass do not wait for one another: each takes the outputs that the section before
        // gave in the pass before, kept in `work2` (4 doubles per section).
        double* pending = r.work2;
        for (int32_t t = 0; t < groups + sections - 1; ++t) {
            const int32_t first = t - groups + 1 > 0 ? t - groups + 1 : 0;
            for (int32_t s = t < sections - 1 ? t : sections - 1; s >= first; --s) {
                const int32_t j = 4 * (t - s);
                const bool wide = j + 4 <= wideEnd;
                const double* ff = r.feedForward + 6 * s;
                const double* fb = r.feedback[1] + 20 * s;
                double* kept = r.work + 4 * s;
                if constexpr (T::Double::kLanes == 4) {
                    using D4 = typename T::Double;
                    D4 in = s == 0 ? D4{_mm256_cvtps_pd(_mm_loadu_ps(x + j + 2))}
                                   : D4::LoadAligned(pending + 4 * s);
                    Group4(ff, fb, kept, in, wide);
                    if (s + 1 < sections)
                        in.StoreAligned(pending + 4 * (s + 1));
                    else
                        _mm_storeu_ps(out + j + 2, _mm256_cvtpd_ps(in.v));
                } else {
                    D2 in1 = s == 0 ? In::Two(x + j + 2) : D2::LoadAligned(pending + 4 * s);
                    D2 in2 = s == 0 ? In::Two(x + j + 4) : D2::LoadAligned(pending + 4 * s + 2);
                    Group(ff, fb, kept, in1, in2, wide);
                    if (s + 1 < sections) {
                        in1.StoreAligned(pending + 4 * (s + 1));
                        in2.StoreAligned(pending + 4 * (s + 1) + 2);
                    } else {
                        output.Two(out + j + 2, in1);
                        output.Two(out + j + 4, in2);
                    }
                }
            }
        }

        // The last count mod 4 outputs of each section one at a time, then the delay pairs.
        const int32_t rest = count - 4 * groups;
        double next[3];
        for (int32_t i = 0; i < rest; ++i)
            next[i] = In::One(x + 4 * groups + 2 + i);
        for (int32_t s = 0; s < sections; ++s) {
            const double* ff = r.feedForward + 6 * s;
            const double* fb = r.feedback[1] + 20 * s;
            const double b0 = ff[0], b1 = ff[2], b2 = ff[4], c1 = fb[0], c2 = fb[4];
            const double* kept = r.work + 4 * s;
            double u[5] = {kept[0], kept[1]}, y[5] = {kept[2], kept[3]};
            for (int32_t i = 0; i < rest; ++i) {
                u[i + 2] = next[i];
                const double w = (b2 * u[i] + b1 * u[i + 1]) + b0 * u[i + 2];
                y[i + 2] = (c1 * y[i + 1] + w) + c2 * y[i];
                next[i] = y[i + 2];
            }
            double* d = r.delayLine + 2 * s;
            const double s1 = b2 * u[rest] + b1 * u[rest + 1];
            const double s2 = b2 * u[rest + 1];
            d[0] = (c2 * y[rest] + c1 * y[rest + 1]) + s1;
            d[1] = c2 * y[rest + 1] + s2;
        }
        for (int32_t i = 0; i < rest; ++i)
            output.One(out + 4 * groups + 2 + i, next[i]);
    }
};

/// The drivers of the double kinds over float samples.
template <class T> struct VkIirFilter64Driver {
    /// Indices 1 to 5, biquad: blocks of at most 1024 samples.
    static void Biquad(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
        const int64_t perSample = 4 * static_cast<int64_t>(state->sectionCount);
        vkIirForEachBlock<T>(len, [&](int32_t offset, int32_t n) {
            if (n <= perSample) {
                for (int32_t i = offset; i < offset + n; ++i)
                    vkIirPut<T>(dst + i,
                                static_cast<float>(VkIirStep64<T>::Biquad(vkIirGet<T>(src + i), state)));
                return;
            }
            VkIirBiquad64Block<T>::Run(src + offset, dst + offset, n, state);
        });
    }

    /// Indices 1 to 5, direct form: blocks of at most 1024 samples.
    static void Direct(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
        const int32_t m = state->delayLength;
        vkIirForEachBlock<T>(len, [&](int32_t offset, int32_t n) {
            const float* x = src + offset;
            float* y = dst + offset;
            if (m <= 0) {
                vkMulConstantVariant<T>(x, static_cast<float>(state->d.feedForward[0]), y, n);
            } else if (n <= 4 * static_cast<int64_t>(m)) {
                for (int32_t i = 0; i < n; ++i)
                    vkIirPut<T>(y + i, static_cast<float>(VkIirStep64<T>::Direct(vkIirGet<T>(x + i), state)));
            } else {
                DirectBlock(x, y, n, m, state);
            }
        });
    }

    /// A block of n > 4m samples: the feed-forward sums of samples m .. n-1, the first m outputs through
    /// the delay line (their double values start the recursion), the feed-forward part of the new delay
    /// line from the last m inputs, the recursion, and the feedback part from the last m outputs.
    static void DirectBlock(const float* x, float* out, int32_t n, int32_t m, VkIirState* state) noexcept {
        const VkIirRegions<double>& r = state->d;
        double* y = r.work2;
        VkIirFeedForward64<T, float>::Run(x, r.work, n - m, r.feedForward, m);
        for (int32_t i = 0; i < m; ++i) {
            y[i] = VkIirStep64<T>::Direct(vkIirGet<T>(x + i), state);
            vkIirPut<T>(out + i, static_cast<float>(y[i]));
        }
        vkIirDelayFromInputs<T>(r.delayLine, r.taps, m, n,
                                [x](int32_t t) { return static_cast<double>(vkIirGet<T>(x + t)); });
        VkIirFeedback64<T, float>::Run(r.work, y, n - m, r.feedback[1], m,
                                       VkIirFeedbackOutput<T, float>{out, VkIirOut64<T, float>()});
        vkIirDelayFromOutputs<T>(r.delayLine, r.taps, m, n, [y](int32_t t) { return y[t]; });
    }
};

template <class T>
VkStatus vkIirFilterBiquad64(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
    if constexpr (vkGroupsPlainAndVector[T::kIndex] == vkIndexX87)
        VkIirPlain<T, double>::Cascade(src, dst, len, state);
    else
        VkIirFilter64Driver<T>::Biquad(src, dst, len, state);
    return vkOk;
}

template <class T>
VkStatus vkIirFilterAr64(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
    if constexpr (vkGroupsPlainAndVector[T::kIndex] == vkIndexX87)
        VkIirPlain<T, double>::Direct(src, dst, len, state);
    else
        VkIirFilter64Driver<T>::Direct(src, dst, len, state);
    return vkOk;
}

/// The kernels under the names of their rows (indices 1 to 5), for samples of type S: float here, double,
/// int32_t and int16_t in vkIirOther64.h. The sample converts on entry; the output of the whole filter (after
/// the last biquad section) converts on exit, an integer one scaled once by 2^-k. The integer steps take the
/// low half of the multiplier's pattern as `scaleLow`; the feedback kernels use exactly 2^-k.
template <class T, class S> struct VkIirKernels64 {
    using Out = VkIirOut64<T, S>;
    using Output = VkIirFeedbackOutput<T, S>;

    static void DirectStep(S x, S* out, VkIirState* state) noexcept {
        Out().One(out, VkIirStep64<T>::Direct(x, state));
    }
    static void DirectStepScaled(S x, S* out, VkIirState* state, uint32_t scaleLow, int32_t k) noexcept {
        Out(k, scaleLow).One(out, VkIirStep64<T>::Direct(x, state));
    }
    /// Also store the output before any conversion at yd, for order 0 too.
    static void DirectStepAndDouble(S x, S* out, double* yd, VkIirState* state) noexcept {
        const double y = VkIirStep64<T>::Direct(x, state);
        VkIirOut64<T, double>().One(yd, y);
        Out().One(out, y);
    }
    static void DirectStepScaledAndDouble(S x, S* out, double* yd, VkIirState* state, uint32_t scaleLow,
                                          int32_t k) noexcept {
        const double y = VkIirStep64<T>::Direct(x, state);
        VkIirOut64<T, double>().One(yd, y);
        Out(k, scaleLow).One(out, y);
    }
    static void BiquadStep(S x, S* out, VkIirState* state) noexcept {
        Out().One(out, VkIirStep64<T>::Biquad(x, state));
    }
    static void BiquadStepScaled(S x, S* out, VkIirState* state, uint32_t scaleLow, int32_t k) noexcept {
        Out(k, scaleLow).One(out, VkIirStep64<T>::Biquad(x, state));
    }

    /// The order paths and groupings of VkIirFeedForward64; the order-2 form from one section's three pairs.
    static void FeedForward(const S* src, double* w, int32_t count, const double* pairs,
                            int32_t order) noexcept {
        VkIirFeedForward64<T, S>::Run(src, w, count, pairs, order);
    }
    static void BiquadFeedForward(const S* src, double* w, int32_t count, const double* pairs) noexcept {
        VkIirFeedForward64<T, S>::Run(src, w, count, pairs, 2);
    }

    /// The recursion of VkIirFeedback64 with dst[m + j] the converted y[m + j] (dst[0 .. m-1] are the
    /// caller's), or with y as the output; the order-2 forms take one section's table.
    static void Feedback(const double* w, double* y, int32_t count, const double* table, int32_t order,
                         S* dst) noexcept {
        VkIirFeedback64<T, S>::Run(w, y, count, table, order, Output{dst, Out()});
    }
    static void FeedbackScaled(const double* w, double* y, int32_t count, const double* table, int32_t order,
                               S* dst, int32_t k) noexcept {
        VkIirFeedback64<T, S>::Run(w, y, count, table, order, Output{dst, Out(k)});
    }
    static void FeedbackDouble(const double* w, double* y, int32_t count, const double* table,
                               int32_t order) noexcept {
        VkIirFeedback64<T, double>::Run(w, y, count, table, order, VkIirFeedbackOutput<T, void>{});
    }
    static void BiquadFeedback(const double* w, double* y, int32_t count, const double* table,
                               S* dst) noexcept {
        VkIirFeedback64<T, S, true>::Run(w, y, count, table, 2, Output{dst, Out()});
    }
    static void BiquadFeedbackScaled(const double* w, double* y, int32_t count, const double* table, S* dst,
                                     int32_t k) noexcept {
        VkIirFeedback64<T, S, true>::Run(w, y, count, table, 2, Output{dst, Out(k)});
    }
    static void BiquadFeedbackDouble(const double* w, double* y, int32_t count,
                                     const double* table) noexcept {
        VkIirFeedback64<T, double, true>::Run(w, y, count, table, 2, VkIirFeedbackOutput<T, void>{});
    }
};

struct VkIirFilter64Row {
    VkStatus (*filter64)(const float* src, float* dst, int32_t len, VkIirState* state) noexcept;
};

template <class T> struct VkIirFilter64Variants { static const VkIirFilter64Row row; };

template <class T> const VkIirFilter64Row VkIirFilter64Variants<T>::row{&vkIirFilter64Variant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkIirFilter64Variants);

extern const VkTable<VkIirFilter64Row> vkIirFilter64Table;

/// The kernels of the block procedures, which the tests run on their own; index 0 has none.
struct VkIirFilter64KernelRow {
    void (*biquadStep64)(float x, float* y, VkIirState* state) noexcept;
    void (*directStep64)(float x, float* y, VkIirState* state) noexcept;
    void (*directStep64AndDouble)(float x, float* y, double* yd, VkIirState* state) noexcept;
    void (*feedForward64)(const float* src, double* w, int32_t count, const double* table,
                          int32_t order) noexcept;
    void (*feedForward64Double)(const double* src, double* w, int32_t count, const double* table,
                                int32_t order) noexcept;
    void (*feedback64Double)(const double* w, double* y, int32_t count, const double* table,
                             int32_t order) noexcept;
    void (*feedback64)(const double* w, double* y, int32_t count, const double* table, int32_t order,
                       float* dst) noexcept;
};

template <class T> struct VkIirFilter64Kernels {
    using F = VkIirKernels64<T, float>;
    using D = VkIirKernels64<T, double>;
    static const VkIirFilter64KernelRow row;
};

template <class T>
const VkIirFilter64KernelRow VkIirFilter64Kernels<T>::row{
    &F::BiquadStep,     &F::DirectStep, &F::DirectStepAndDouble, &F::FeedForward, &D::FeedForward,
    &D::FeedbackDouble, &F::Feedback};

VK_VARIANTS_IN_INDEX_UNITS(VkIirFilter64Kernels);

extern const VkTable<VkIirFilter64KernelRow> vkIirFilter64KernelTable;
