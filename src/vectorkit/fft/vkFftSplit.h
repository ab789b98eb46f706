#pragma once

// The split-format complex FFTs of the vector indices, which no operation of the kit calls: the radix-4
// machinery of vkFftRadix4.h over other layouts, with the same butterflies, tables and chunks and so the
// same bits as the interleaved transforms of the same index.
//
//   complete, planar       separate real and imaginary arrays in and out (any alignment; in place allowed),
//                          through the work buffer (8n bytes); n >= 8
//   passes, planar         the arrays in bit-reversed order, transformed in place through the work buffer;
//                          n >= 32
//   decimated pair         from 4m interleaved elements (or planar arrays) the m-point transforms of x[4i]
//                          and x[4i + 1], side by side in the 4-wide split layout; x[4i + 2] and x[4i + 3]
//                          are not read; m >= 32 (indices 3 to 5)
//   final radix-4 pass     one radix-4 stage in natural residue order over the first `count` butterflies of
//                          a tile of four transforms of q points, into interleaved or planar arrays
//                          (indices 3 to 5)
//
// Two pair transforms, of x and of x advanced by two elements, and a final pass with q = count = m and the
// span-m twiddles of a 4m-point transform make the 4m-point transform.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/fft/vkFftRadix4.h"

#include <cstdint>

template <class T, VkFftDirection D>
void vkFftPlanarComplex(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm, int32_t n,
                        const float* twiddles, const int32_t* bitReverse, void* work) noexcept {
    const VkFftPlanar<T> in{const_cast<float*>(srcRe), const_cast<float*>(srcIm)};
    const VkFftPlanar<T> out{dstRe, dstIm};
    if (n == 8)
        vkFftEightPointKernel<T, D>(in, out);
    else
        vkFftCompleteTransform<T, D>(in, out, static_cast<float*>(work), n, twiddles, bitReverse);
}

template <class T, VkFftDirection D>
void vkFftPlanarPasses(float* re, float* im, int32_t n, const float* twiddles, void* work) noexcept {
    const VkFftPlanar<T> data{re, im};
    vkFftPassesTransform<T, D>(data, data, static_cast<float*>(work), n, twiddles);
}

/// The pair from the sequences x[4i] and x[4i + 1] of `in` (decimated readers of phases 0 and 1) into the
/// work area W of 2m elements, then into `out`.
template <class T, VkFftDirection D, class In, class Out>
void vkFftPair(In first, In second, Out out, float* w, int64_t m, const float* twiddles,
               const int32_t* bitReverse) noexcept {
    vkFftPermutationStage<T, D>(first, w, m, bitReverse);
    vkFftPermutationStage<T, D>(second, w + 2 * m, m, bitReverse);
    vkFftAfterPermutation<T, D>(w, out, 2 * m, m, twiddles);
}

template <class T, VkFftDirection D>
void vkFftDecimatedPair(const float* src, float* dst, int32_t m, const float* twiddles,
                        const int32_t* bitReverse, void* work) noexcept {
    float* w = src != dst && vkFftIsAligned16<T>(dst) ? dst : static_cast<float*>(work);
    vkFftPair<T, D>(VkFftDecimated<T>{src, 0}, VkFftDecimated<T>{src, 1}, VkFftBlocks<T>{dst}, w, m, twiddles,
                    bitReverse);
}

template <class T, VkFftDirection D>
void vkFftDecimatedPairPlanar(const float* srcRe, const float* srcIm, float* dst, int32_t m,
                              const float* twiddles, const int32_t* bitReverse) noexcept {
    vkFftPair<T, D>(VkFftDecimatedPlanar<T>{srcRe, srcIm, 0}, VkFftDecimatedPlanar<T>{srcRe, srcIm, 1},
                    VkFftAlignedBlocks<T>{dst}, dst, m, twiddles, bitReverse);
}

/// The final pass from the tile (16-byte aligned, 4-wide split layout) into `out`: butterfly k takes the
/// elements k, k + q, k + 2q and k + 3q, which it alone reads and writes, so `out` may be the tile.
template <class T, VkFftDirection D, class Out>
void vkFftFinalPass(const float* tile, Out out, int32_t q, int32_t count, const float* twiddles) noexcept {
    const VkFftAlignedBlocks<T> src{const_cast<float*>(tile)};
    const float* record = twiddles;
    for (int64_t e = 0; e < count; e += 4, record += 24) {
        const auto y = vkFftNaturalButterfly<D, T>(src.Load(e), src.Load(e + q), src.Load(e + 2 * int64_t{q}),
                                                   src.Load(e + 3 * int64_t{q}), record);
        out.Store(e, y.y0);
        out.Store(e + q, y.y1);
        out.Store(e + 2 * int64_t{q}, y.y2);
        out.Store(e + 3 * int64_t{q}, y.y3);
    }
}

template <class T, VkFftDirection D>
void vkFftFinalPassInterleaved(const float* tile, float* dst, int32_t q, int32_t count,
                               const float* twiddles) noexcept {
    vkFftFinalPass<T, D>(tile, VkFftInterleaved<T>{dst}, q, count, twiddles);
}

template <class T, VkFftDirection D>
void vkFftFinalPassPlanar(const float* tile, float* dstRe, float* dstIm, int32_t q, int32_t count,
                          const float* twiddles) noexcept {
    vkFftFinalPass<T, D>(tile, VkFftPlanar<T>{dstRe, dstIm}, q, count, twiddles);
}

/// The family's members of one index, forward and inverse; the pair transforms and final passes exist at
/// indices 3 to 5 only (null entries below).
struct VkFftSplitRow {
    using Complex = void (*)(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm, int32_t n,
                             const float* twiddles, const int32_t* bitReverse, void* work) noexcept;
    using Passes = void (*)(float* re, float* im, int32_t n, const float* twiddles, void* work) noexcept;
    using Pair = void (*)(const float* src, float* dst, int32_t m, const float* twiddles,
                          const int32_t* bitReverse, void* work) noexcept;
    using PairPlanar = void (*)(const float* srcRe, const float* srcIm, float* dst, int32_t m,
                                const float* twiddles, const int32_t* bitReverse) noexcept;
    using Final = void (*)(const float* tile, float* dst, int32_t q, int32_t count,
                           const float* twiddles) noexcept;
    using FinalPlanar = void (*)(const float* tile, float* dstRe, float* dstIm, int32_t q, int32_t count,
                                 const float* twiddles) noexcept;

    Complex forwardComplex;
    Complex inverseComplex;
    Passes forwardPasses;
    Passes inversePasses;
    Pair forwardPair;
    Pair inversePair;
    PairPlanar forwardPairPlanar;
    PairPlanar inversePairPlanar;
    Final forwardFinalPass;
    Final inverseFinalPass;
    FinalPlanar forwardFinalPassPlanar;
    FinalPlanar inverseFinalPassPlanar;
};

template <class T> struct VkFftSplitKernels {
    static constexpr VkFftDirection kForward = VkFftDirection::Forward;
    static constexpr VkFftDirection kInverse = VkFftDirection::Inverse;
    static constexpr bool kDecimated = T::kIndex >= vkIndexSsse3;

    static constexpr VkFftSplitRow Row() noexcept {
        VkFftSplitRow row{&vkFftPlanarComplex<T, kForward>,
                          &vkFftPlanarComplex<T, kInverse>,
                          &vkFftPlanarPasses<T, kForward>,
                          &vkFftPlanarPasses<T, kInverse>,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr};
        if constexpr (kDecimated) {
            row.forwardPair = &vkFftDecimatedPair<T, kForward>;
            row.inversePair = &vkFftDecimatedPair<T, kInverse>;
            row.forwardPairPlanar = &vkFftDecimatedPairPlanar<T, kForward>;
            row.inversePairPlanar = &vkFftDecimatedPairPlanar<T, kInverse>;
            row.forwardFinalPass = &vkFftFinalPassInterleaved<T, kForward>;
            row.inverseFinalPass = &vkFftFinalPassInterleaved<T, kInverse>;
            row.forwardFinalPassPlanar = &vkFftFinalPassPlanar<T, kForward>;
            row.inverseFinalPassPlanar = &vkFftFinalPassPlanar<T, kInverse>;
        }
        return row;
    }

    static const VkFftSplitRow row;
};

template <class T> const VkFftSplitRow VkFftSplitKernels<T>::row = Row();

VK_VARIANTS_IN_INDEX_UNITS(VkFftSplitKernels);

/// Entries 1 to 5; index 0 has no split-format transforms (a null entry).
extern const VkTable<VkFftSplitRow> vkFftSplitTable;
