#pragma once

// The radix-4 complex FFT of the vector indices: the complete transform, whose first sweep gathers the
// input in bit-reversed order, and the passes on data already bit-reversed, each forward and inverse. Both
// are a decimation in time worked in the 4-wide split layout in a work area W:
//
//   first sweep    the permutation with the twiddle-free first radix-4 level (complete transform), or the
//                  first two levels of every 16 points (passes); index 1 takes the radix-2 factor of an odd
//                  order here, as an eight-point step with built-in factors
//   inner stages   radix-4 stages of span L = 4, 16, 64, ... while 4L < n, the spans up to 256 cache chunk
//                  by cache chunk (1024 elements at index 2, 2048 at indices 3 to 5, none at index 1)
//   last stage     radix-4 of span n/4, or radix-2 of span n/2 after an odd order's radix-4 stages, from W
//                  into the destination's layout
//
// The stage of span L reads the twiddle section of span L (vkFftTables.h): L/4 records of 24 floats, each
// the factors e^(-2πi·jk/4L), j = 1, 2, 3, of four consecutive butterflies k as cosines and negated
// sines. A chunk restarts the twiddle reading at the table's start; the order of visits is the only thing
// a chunk changes, so indices 2 to 5 give the same bits, and index 1 too for even orders. Index 5 works the
// stages into W on 32-byte registers, one block each, with index 4's bits, unless the processor runs them as
// two halves (`vkWideVectorForm`); it then takes index 4's 16-byte form. Sizes: n >= 8 for the complete
// transform, n >= 32 for the passes.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/fft/vkFftButterflies.h"
#include "vectorkit/fft/vkFftFamilies.h"

#include <array>
#include <cstdint>
#include <type_traits>

/// How an index shapes its radix-4 transforms.
struct VkFftRadix4Shape {
    int32_t chunk;    ///< elements of W per cache chunk; 0: no chunking
    bool radix2First; ///< odd orders take their radix-2 factor first (and the twiddle table says so)
};

inline constexpr std::array<VkFftRadix4Shape, vkIndexCount> vkFftRadix4Shapes{
    {{0, false}, {0, true}, {1024, false}, {2048, false}, {2048, false}, {2048, false}}};

/// The largest span that runs inside a cache chunk.
inline constexpr int64_t vkFftChunkSpanLimit = 256;

/// Where the twiddle section of span `span` starts: the sections before it take 6L floats each, from the
/// first span (4, or 8 for an odd order that took its radix-2 factor first).
template <class T>
const float* vkFftSection(const float* twiddles, int64_t firstSpan, int64_t span) noexcept {
    return twiddles + 2 * (span - firstSpan);
}

/// Index 5 holds a block of four elements in one 32-byte register, its real parts in the low half and its
/// imaginary parts in the high half. LowSign and HighSign are -0 in one half: the lanes whose sign a
/// product or a turn by i flips.
template <class T> struct VkFftWideBlock {
    using V = typename T::Float;

    VK_FFT_VECTOR_INLINE static V Swapped(V x) noexcept { return {_mm256_permute2f128_ps(x.v, x.v, 0x01)}; }
    VK_FFT_VECTOR_INLINE static V Flipped(V x, V sign) noexcept { return {_mm256_xor_ps(x.v, sign.v)}; }
    VK_FFT_VECTOR_INLINE static V LowSign() noexcept {
        return {_mm256_setr_ps(-0.0f, -0.0f, -0.0f, -0.0f, 0.0f, 0.0f, 0.0f, 0.0f)};
    }
    VK_FFT_VECTOR_INLINE static V HighSign() noexcept { return Swapped(LowSign()); }

    /// vkFftTwiddleBy of the block: forward (re·c + im·(-s), im·c + re·s), inverse (re·c + im·s,
    /// im·c + re·(-s)), which are its products, sums and differences bit for bit.
    template <VkFftDirection D> VK_FFT_VECTOR_INLINE static V Twiddled(V x, const float* part) noexcept {
        const V c{_mm256_broadcast_ps(reinterpret_cast<const __m128*>(part))};
        const V s{_mm256_broadcast_ps(reinterpret_cast<const __m128*>(part + 4))};
        return x * c + Swapped(x) * Flipped(s, D == VkFftDirection::Forward ? LowSign() : HighSign());
    }
};

/// The radix-4 stage into blocks at index 5: the butterfly of the 16-byte form, each part of a sum or product
/// in the lane where that form has it, with x - y taken as x + (-y), which IEEE arithmetic makes identical.
/// So index 5 gives index 4's bits.
template <class T, VkFftDirection D>
void vkFftRadix4StageWide(const float* w, float* out, int64_t count, int64_t span,
                          const float* section) noexcept {
    using B = VkFftWideBlock<T>;
    using V = typename B::V;
    const V highSign = B::HighSign();
    for (int64_t b = 0; b < count; b += 4 * span) {
        const float* record = section;
        for (int64_t e = b; e < b + span; e += 4, record += 24) {
            const V a = V::Load(w + 2 * e);
            const V p = B::template Twiddled<D>(V::Load(w + 2 * (e + span)), record + 8);
            const V q = B::template Twiddled<D>(V::Load(w + 2 * (e + 2 * span)), record);
            const V r = B::template Twiddled<D>(V::Load(w + 2 * (e + 3 * span)), record + 16);
            const V s0 = a + p;
            const V d0 = a - p;
            const V s1 = q + r;
            // (d1.im, -d1.re): d0 plus it is d0 - i·d1, d0 minus it d0 + i·d1.
            const V turned = B::Flipped(B::Swapped(q - r), highSign);
            const V minusI = d0 + turned;
            const V plusI = d0 - turned;
            (s0 + s1).Store(out + 2 * e);
            (D == VkFftDirection::Forward ? minusI : plusI).Store(out + 2 * (e + span));
            (s0 - s1).Store(out + 2 * (e + 2 * span));
            (D == VkFftDirection::Forward ? plusI : minusI).Store(out + 2 * (e + 3 * span));
        }
    }
}

/// A radix-4 stage of span `span` over `count` elements of W (whole blocks of 4·span, each reading the
/// records from `section` on), written into `out`, on 16-byte vectors. Every butterfly reads its four
/// elements before it writes them, so `out` may be W itself.
template <class T, VkFftDirection D, class Out>
void vkFftRadix4StageNarrow(const float* w, Out out, int64_t count, int64_t span,
                            const float* section) noexcept {
    const VkFftAlignedBlocks<T> blocks{const_cast<float*>(w)};
    for (int64_t b = 0; b < count; b += 4 * span) {
        const float* record = section;
        for (int64_t e = b; e < b + span; e += 4, record += 24) {
            const auto y =
                vkFftRadix4Butterfly<D, T>(blocks.Load(e), blocks.Load(e + span), blocks.Load(e + 2 * span),
                                           blocks.Load(e + 3 * span), record);
            out.Store(e, y.y0);
            out.Store(e + span, y.y1);
            out.Store(e + 2 * span, y.y2);
            out.Store(e + 3 * span, y.y3);
        }
    }
}

/// The stage in the form that the index runs best: index 5 into blocks on 32-byte vectors unless the
/// processor splits them (`vkWideVectorForm`); both forms give the same bits.
template <class T, VkFftDirection D, class Out>
void vkFftRadix4StageInto(const float* w, Out out, int64_t count, int64_t span,
                          const float* section) noexcept {
    if constexpr (T::kIndex == vkIndexAvx && std::is_same_v<Out, VkFftAlignedBlocks<T>>) {
        if (vkUsesWideVectorForm()) {
            vkFftRadix4StageWide<T, D>(w, out.p, count, span, section);
            return;
        }
    }
    vkFftRadix4StageNarrow<T, D>(w, out, count, span, section);
}

/// One inner stage: the same in place in W.
template <class T, VkFftDirection D>
void vkFftRadix4Stage(float* w, int64_t count, int64_t span, const float* section) noexcept {
    vkFftRadix4StageInto<T, D>(w, VkFftAlignedBlocks<T>{w}, count, span, section);
}

/// A radix-2 stage of span `span` (blocks of 2·span), from W into `out`, which may be W; records of 8
/// floats.
template <class T, VkFftDirection D, class Out>
void vkFftRadix2StageInto(const float* w, Out out, int64_t count, int64_t span,
                          const float* section) noexcept {
    const VkFftAlignedBlocks<T> blocks{const_cast<float*>(w)};
    for (int64_t b = 0; b < count; b += 2 * span) {
        const float* record = section;
        for (int64_t e = b; e < b + span; e += 4, record += 8) {
            const VkFftQuad<T> a = blocks.Load(e);
            const VkFftQuad<T> t = vkFftTwiddleBy<D, T>(blocks.Load(e + span), record);
            out.Store(e, a + t);
            out.Store(e + span, a - t);
        }
    }
}

/// The eight-point step of index 1 on two transformed runs of four: a + f·b and a - f·b with the built-in
/// factors f_j of e^(-2πij/8) (conjugated in the inverse).
template <class T, VkFftDirection D>
VK_FFT_VECTOR_INLINE void vkFftEightPoint(VkFftQuad<T>& a, VkFftQuad<T>& b) noexcept {
    using F = typename T::Float4;
    const VkFftQuad<T> t =
        vkFftTwiddle<D>(b, F::Load(VkFftEighths<T>::kCos), F::Load(VkFftEighths<T>::kMinusSin));
    const VkFftQuad<T> first = a;
    a = first + t;
    b = first - t;
}

/// The eight-point step over every pair of blocks of W.
template <class T, VkFftDirection D> void vkFftEightPointSweep(float* w, int64_t count) noexcept {
    const VkFftAlignedBlocks<T> blocks{w};
    for (int64_t e = 0; e < count; e += 8) {
        VkFftQuad<T> a = blocks.Load(e);
        VkFftQuad<T> b = blocks.Load(e + 4);
        vkFftEightPoint<T, D>(a, b);
        blocks.Store(e, a);
        blocks.Store(e + 4, b);
    }
}

/// The permutation stage of the complete transform of n >= 16 points: block m of W receives the 4-point
/// DFT of x[r + q·n/4], q = 0 .. 3, r the bit reversal of m over c - 2 bits. Step t reads the four elements
/// from r = 2·table[4t] in each quarter, which serve the blocks t, t + n/8, t + n/16 and t + 3n/16.
template <class T, VkFftDirection D, class In>
void vkFftPermutationStage(In in, float* w, int64_t n, const int32_t* bitReverse) noexcept {
    const VkFftAlignedBlocks<T> blocks{w};
    const int64_t quarter = n / 4;
    for (int64_t t = 0; t < n / 16; ++t) {
        const int64_t r = 2 * static_cast<int64_t>(bitReverse[4 * t]);
        auto y = vkFftDft4<D>(in.Load(r), in.Load(r + quarter), in.Load(r + 2 * quarter),
                              in.Load(r + 3 * quarter));
        vkFftTranspose<T>(y.y0, y.y1, y.y2, y.y3);
        blocks.Store(4 * t, y.y0);
        blocks.Store(4 * t + n / 2, y.y1);
        blocks.Store(4 * t + n / 4, y.y2);
        blocks.Store(4 * t + 3 * n / 4, y.y3);
    }
}

/// The 4-point DFTs of the four runs of four from element s of bit-reversed data (each run taken as z0,
/// z2, z1, z3), as blocks: lane k of result i is output k of run i.
template <class T, VkFftDirection D, class In>
VK_FFT_VECTOR_INLINE VkFftFour<typename T::Float4> vkFftRunsOfFour(In in, int64_t s) noexcept {
    VkFftQuad<T> d0 = in.Load(s);
    VkFftQuad<T> d1 = in.Load(s + 4);
    VkFftQuad<T> d2 = in.Load(s + 8);
    VkFftQuad<T> d3 = in.Load(s + 12);
    vkFftTranspose<T>(d0, d1, d2, d3);
    auto y = vkFftCombine4<D>(d0, d1, d2, d3);
    vkFftTranspose<T>(y.y0, y.y1, y.y2, y.y3);
    return y;
}

/// The first sweep of the passes over elements [begin, begin + count) of bit-reversed data into W: 16-point
/// transforms (span 4 next) or, when `eightPoint`, eight-point ones (span 8 next). Returns the next span.
template <class T, VkFftDirection D, class In>
int64_t vkFftPassesFirstSweep(In in, float* w, int64_t begin, int64_t count, const float* twiddles,
                              bool eightPoint) noexcept {
    const VkFftAlignedBlocks<T> blocks{w};
    for (int64_t s = begin; s < begin + count; s += 16) {
        auto y = vkFftRunsOfFour<T, D>(in, s);
        if (eightPoint) {
            vkFftEightPoint<T, D>(y.y0, y.y1);
            vkFftEightPoint<T, D>(y.y2, y.y3);
        } else {
            y = vkFftRadix4Butterfly<D, T>(y.y0, y.y1, y.y2, y.y3, twiddles);
        }
        blocks.Store(s, y.y0);
        blocks.Store(s + 4, y.y1);
        blocks.Store(s + 8, y.y2);
        blocks.Store(s + 12, y.y3);
    }
    return eightPoint ? 8 : 16;
}

/// The inner stages from where `sweep(begin, count)` leaves W (it returns the next span), then the last
/// stage into `out`. W holds `count` elements of transforms of n points each.
template <class T, VkFftDirection D, class Sweep, class Out>
void vkFftStagesAndLast(float* w, int64_t count, int64_t n, int64_t firstSpan, const float* twiddles,
                        Sweep sweep, Out out) noexcept {
    constexpr int64_t kChunk = vkFftRadix4Shapes[T::kIndex].chunk;
    int64_t span = firstSpan;
    if (kChunk > 0 && count > kChunk) {
        for (int64_t begin = 0; begin < count; begin += kChunk) {
            span = sweep(begin, kChunk);
            for (; span <= vkFftChunkSpanLimit && 4 * span < n; span *= 4)
                vkFftRadix4Stage<T, D>(w + 2 * begin, kChunk, span,
                                       vkFftSection<T>(twiddles, firstSpan, span));
        }
    } else {
        span = sweep(0, count);
    }
    for (; 4 * span < n; span *= 4)
        vkFftRadix4Stage<T, D>(w, count, span, vkFftSection<T>(twiddles, firstSpan, span));
    if (4 * span == n)
        vkFftRadix4StageInto<T, D>(w, out, count, span, vkFftSection<T>(twiddles, firstSpan, span));
    else
        vkFftRadix2StageInto<T, D>(w, out, count, n / 2, vkFftSection<T>(twiddles, firstSpan, n / 2));
}

/// Whether an order takes its radix-2 factor first at index T: odd orders at index 1.
template <class T> bool vkFftRadix2First(int64_t n) noexcept {
    constexpr bool kRadix2First = vkFftRadix4Shapes[T::kIndex].radix2First;
    return kRadix2First && (__builtin_ctzll(static_cast<uint64_t>(n)) & 1) != 0;
}

/// The eight-point transform straight from `in` to `out` (they may be the same array): E and O, the 4-point
/// DFTs of the even and odd elements, give X[k] = E[k] + f_k·O[k] and X[k + 4] = E[k] - f_k·O[k].
template <class T, VkFftDirection D, class In, class Out>
void vkFftEightPointKernel(In in, Out out) noexcept {
    using S = typename T::Scalar;
    VkFftPoint<T> x[8];
    for (int32_t i = 0; i < 8; ++i)
        x[i] = in.Point(i);
    const auto e = vkFftDft4<D>(x[0], x[2], x[4], x[6]);
    const auto o = vkFftDft4<D>(x[1], x[3], x[5], x[7]);
    const VkFftPoint<T> even[4] = {e.y0, e.y1, e.y2, e.y3};
    const VkFftPoint<T> odd[4] = {o.y0, o.y1, o.y2, o.y3};
    for (int32_t k = 0; k < 4; ++k) {
        const VkFftPoint<T> t = vkFftTwiddle<D>(odd[k], S::Splat(VkFftEighths<T>::kCos[k]),
                                                S::Splat(VkFftEighths<T>::kMinusSin[k]));
        out.StorePoint(k, even[k] + t);
        out.StorePoint(k + 4, even[k] - t);
    }
}

/// The stages after the permutation stage has left `count` elements of transforms of n points in W.
template <class T, VkFftDirection D, class Out>
void vkFftAfterPermutation(float* w, Out out, int64_t count, int64_t n, const float* twiddles) noexcept {
    int64_t firstSpan = 4;
    if (vkFftRadix2First<T>(n)) {
        vkFftEightPointSweep<T, D>(w, count);
        firstSpan = 8;
    }
    vkFftStagesAndLast<T, D>(
        w, count, n, firstSpan, twiddles, [firstSpan](int64_t, int64_t) { return firstSpan; }, out);
}

/// The complete transform of n >= 16 points from `in` into `out` through W (n elements, 16-byte aligned).
template <class T, VkFftDirection D, class In, class Out>
void vkFftCompleteTransform(In in, Out out, float* w, int64_t n, const float* twiddles,
                            const int32_t* bitReverse) noexcept {
    vkFftPermutationStage<T, D>(in, w, n, bitReverse);
    vkFftAfterPermutation<T, D>(w, out, n, n, twiddles);
}

/// The passes on n >= 32 bit-reversed points from `in` into `out` through W.
template <class T, VkFftDirection D, class In, class Out>
void vkFftPassesTransform(In in, Out out, float* w, int64_t n, const float* twiddles) noexcept {
    const bool eightPoint = vkFftRadix2First<T>(n);
    vkFftStagesAndLast<T, D>(
        w, n, n, eightPoint ? 8 : 4, twiddles,
        [&](int64_t begin, int64_t count) {
            return vkFftPassesFirstSweep<T, D>(in, w, begin, count, twiddles, eightPoint);
        },
        out);
}

template <class T, VkFftDirection D>
void vkFftInterleavedComplex(const float* src, float* dst, int32_t n, const float* twiddles,
                             const int32_t* bitReverse, void* work) noexcept {
    const VkFftInterleaved<T> in{const_cast<float*>(src)};
    const VkFftInterleaved<T> out{dst};
    if (n == 8) {
        vkFftEightPointKernel<T, D>(in, out);
        return;
    }
    float* w = src != dst && vkFftIsAligned16<T>(dst) ? dst : static_cast<float*>(work);
    vkFftCompleteTransform<T, D>(in, out, w, n, twiddles, bitReverse);
}

template <class T, VkFftDirection D>
void vkFftInterleavedPasses(float* data, int32_t n, const float* twiddles, void* work,
                            int32_t interleave) noexcept {
    float* w = vkFftIsAligned16<T>(data) ? data : static_cast<float*>(work);
    const VkFftInterleaved<T> in{data};
    if (interleave == 1)
        vkFftPassesTransform<T, D>(in, VkFftInterleaved<T>{data}, w, n, twiddles);
    else
        vkFftPassesTransform<T, D>(in, VkFftBlocks<T>{data}, w, n, twiddles);
}

template <class T>
void vkFftForwardComplex(const float* src, float* dst, int32_t n, const float* twiddles,
                         const int32_t* bitReverse, void* work) noexcept {
    vkFftInterleavedComplex<T, VkFftDirection::Forward>(src, dst, n, twiddles, bitReverse, work);
}

template <class T>
void vkFftInverseComplex(const float* src, float* dst, int32_t n, const float* twiddles,
                         const int32_t* bitReverse, void* work) noexcept {
    vkFftInterleavedComplex<T, VkFftDirection::Inverse>(src, dst, n, twiddles, bitReverse, work);
}

template <class T>
void vkFftForwardRadix4Passes(float* data, int32_t n, const float* twiddles, void* work,
                              int32_t interleave) noexcept {
    vkFftInterleavedPasses<T, VkFftDirection::Forward>(data, n, twiddles, work, interleave);
}

template <class T>
void vkFftInverseRadix4Passes(float* data, int32_t n, const float* twiddles, void* work,
                              int32_t interleave) noexcept {
    vkFftInterleavedPasses<T, VkFftDirection::Inverse>(data, n, twiddles, work, interleave);
}

/// The family's kernels of the vector indices, so that tests and drivers reach each index's members.
struct VkFftRadix4Row {
    void (*forwardComplex)(const float* src, float* dst, int32_t n, const float* twiddles,
                           const int32_t* bitReverse, void* work) noexcept;
    void (*inverseComplex)(const float* src, float* dst, int32_t n, const float* twiddles,
                           const int32_t* bitReverse, void* work) noexcept;
    void (*forwardPasses)(float* data, int32_t n, const float* twiddles, void* work,
                          int32_t interleave) noexcept;
    void (*inversePasses)(float* data, int32_t n, const float* twiddles, void* work,
                          int32_t interleave) noexcept;
};

template <class T> struct VkFftRadix4Kernels { static const VkFftRadix4Row row; };

template <class T>
const VkFftRadix4Row VkFftRadix4Kernels<T>::row{&vkFftForwardComplex<T>, &vkFftInverseComplex<T>,
                                                &vkFftForwardRadix4Passes<T>, &vkFftInverseRadix4Passes<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkFftRadix4Kernels);

/// Entries 1 to 5; index 0 has its own transforms (vkFftPlain.h) and a null entry.
extern const VkTable<VkFftRadix4Row> vkFftRadix4Table;
