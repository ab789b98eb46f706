// The split-format transforms of the vector indices: on planar arrays they give the bits of the interleaved
// transforms of the same index; the decimated pairs give the bits of the transforms of their two
// subsequences; two pairs and a final pass make the transform of four times the length.

#include "FftKernelSupport.h"

#include "vectorkit/fft/vkFftSplit.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace fft_kernels;

// Compares the split-format functions with the interleaved transforms of the same index, mostly
// bit for bit. Input is drawn interleaved, PlanarOf separates it, the function chosen by the sign
// (negative for forward) runs between guarded buffers, and InterleavedOf or FromBlocks restores
// the interleaved order for SameBits. The fixture's helpers each run one function with tables
// built for its own length. The last test chains them: two pair calls fill a tile, which a final
// pass then combines using the factors from SpanRecords.
constexpr int32_t kDirections[] = {-1, +1};

// Element j of the signal is re[j] + i·im[j], so both arrays have the same length.
struct Planar {
    std::vector<float> re;
    std::vector<float> im;
};

Planar PlanarOf(const std::vector<float>& interleaved) {
    Planar out;
    for (size_t j = 0; j < interleaved.size() / 2; ++j) {
        out.re.push_back(interleaved[2 * j]);
        out.im.push_back(interleaved[2 * j + 1]);
    }
    return out;
}

std::vector<float> InterleavedOf(const std::vector<float>& re, const std::vector<float>& im) {
    std::vector<float> out;
    // The length comes from re alone; im must be at least as long.
    for (size_t j = 0; j < re.size(); ++j) {
        out.push_back(re[j]);
        out.push_back(im[j]);
    }
    return out;
}

/// The elements x[4i + phase] of interleaved x.
std::vector<float> Subsequence(const std::vector<float>& x, size_t phase) {
    std::vector<float> out;
    // With 128 elements, phase 1 takes elements 1, 5, up to 125, 32 in all. The index counts
    // complex elements, hence the doubled subscripts.
    for (size_t e = phase; e < x.size() / 2; e += 4) {
        out.push_back(x[2 * e]);
        out.push_back(x[2 * e + 1]);
    }
    return out;
}

/// The records of one radix-4 stage of span m in a transform of 4m points, as the final pass reads them.
std::vector<float> SpanRecords(int32_t m) {
    // The trailing zero count is log2 only for a power of two: m = 32 gives 5, and 5 + 2 = 7 is
    // the order of the 128-point transform.
    const int32_t order = __builtin_ctz(static_cast<unsigned>(m)) + 2;
    const SineTable sines(order);
    std::vector<float> records;
    // Four neighbouring positions share a record of 24 floats: for each multiple 1, 2 and 3, four
    // cosines and then four negated sines. For m = 32 that makes 8 records, or 192 floats. The
    // order of these loops is the layout the final pass reads.
    for (int64_t first = 0; first < m; first += 4)
        for (int64_t multiple = 1; multiple <= 3; ++multiple) {
            for (int64_t lane = 0; lane < 4; ++lane)
                records.push_back(
                    vkFftCos(sines.Sines(), order, multiple * (first + lane), VkFftNegation::FromZero));
            for (int64_t lane = 0; lane < 4; ++lane)
                records.push_back(
                    vkFftMinusSin(sines.Sines(), order, multiple * (first + lane), VkFftNegation::FromZero));
        }
    return records;
}

class SplitFormat : public VectorIndex {
protected:
    // The entry is dereferenced without a check, so the index must have a row; the suite is
    // instantiated from index 1.
    const VkFftSplitRow& Row() const { return *vkFftSplitTable[Index()]; }
    // Tests that call the pair functions or final passes must check this first and skip below
    // vkIndexSsse3.
    bool HasDecimated() const { return Index() >= vkIndexSsse3; }

    /// The planar complete transform with the arrays at the given offsets, or in place.
    std::vector<float> Complete(int32_t c, int sign, const std::vector<float>& input, bool inPlace,
                                size_t srcOffset, size_t dstOffset) const {
        const ComplexTables tables = TablesFor(Index(), c);
        const Planar planar = PlanarOf(input);
        Buffer srcRe(planar.re.size(), srcOffset);
        // The imaginary source sits one step further than the real one, so the two arrays differ
        // in alignment even when srcOffset is 0.
        Buffer srcIm(planar.im.size(), srcOffset + 1);
        Buffer dstRe(planar.re.size(), dstOffset);
        Buffer dstIm(planar.im.size(), dstOffset);
        // The work area holds as many floats as the interleaved signal, two per point.
        Buffer work(input.size(), 0);
        srcRe.Fill(planar.re);
        srcIm.Fill(planar.im);
        // In place, each output array is its own source array; the destination buffers are then
        // unused, though their guards are still checked.
        float* outRe = inPlace ? srcRe.data() : dstRe.data();
        float* outIm = inPlace ? srcIm.data() : dstIm.data();
        (sign < 0 ? Row().forwardComplex : Row().inverseComplex)(srcRe.data(), srcIm.data(), outRe, outIm,
                                                                 1 << c, tables.twiddles.data(),
                                                                 tables.bitReverse.data(), work.data());
        EXPECT_TRUE(srcRe.GuardsIntact() && srcIm.GuardsIntact() && dstRe.GuardsIntact() &&
                    dstIm.GuardsIntact() && work.GuardsIntact());
        if (!inPlace) {
            // Out of place, the sources must come back unchanged. In place they hold the result,
            // so there is nothing to compare.
            EXPECT_TRUE(SameBits(srcRe.Values(), planar.re) && SameBits(srcIm.Values(), planar.im));
            return InterleavedOf(dstRe.Values(), dstIm.Values());
        }
        return InterleavedOf(srcRe.Values(), srcIm.Values());
    }

    /// The decimated pair of interleaved x (4m elements) into an aligned tile, a misaligned one, or x itself.
    std::vector<float> Pair(int sign, int32_t m, const std::vector<float>& x, int where) const {
        const int32_t b = __builtin_ctz(static_cast<unsigned>(m));
        // The tables are for m points, not 4m, because the pair consists of two separate
        // transforms of length m.
        const ComplexTables tables = TablesFor(Index(), b);
        Buffer src(x.size(), 0);
        // Two results of m complex points take 4m floats, half the size of the source. Case 1
        // moves the destination off its aligned start.
        Buffer dst(4 * size_t(m), where == 1 ? 2 : 0);
        Buffer work(4 * size_t(m), 0);
        src.Fill(x);
        // This snapshot lets the aligned case show that the work area was left alone.
        const std::vector<float> workBefore = work.Values();
        float* out = where == 2 ? src.data() : dst.data();
        (sign < 0 ? Row().forwardPair : Row().inversePair)(src.data(), out, m, tables.twiddles.data(),
                                                           tables.bitReverse.data(), work.data());
        EXPECT_TRUE(src.GuardsIntact() && dst.GuardsIntact() && work.GuardsIntact());
        // The work area is compared only for the aligned destination; with the other two the
        // function may write to it.
        if (where == 0) {
            EXPECT_TRUE(SameBits(src.Values(), x)) << "the source was written";
            EXPECT_TRUE(SameBits(work.Values(), workBefore)) << "an aligned destination is its own work area";
        }
        // In place, the result fills only the first 4m of the 8m floats in the source, so the
        // range is cut by length and not taken from the whole buffer.
        return FromBlocks(std::vector<float>(out, out + 4 * size_t(m)));
    }

    std::vector<float> PairPlanar(int sign, int32_t m, const std::vector<float>& x) const {
        const int32_t b = __builtin_ctz(static_cast<unsigned>(m));
        const ComplexTables tables = TablesFor(Index(), b);
        const Planar planar = PlanarOf(x);
        Buffer re(planar.re.size(), 1);
        Buffer im(planar.im.size(), 2);
        // The planar pair takes no work area, and here its destination is always the aligned one;
        // only the two sources are shifted.
        Buffer dst(4 * size_t(m), 0);
        re.Fill(planar.re);
        im.Fill(planar.im);
        (sign < 0 ? Row().forwardPairPlanar : Row().inversePairPlanar)(
            re.data(), im.data(), dst.data(), m, tables.twiddles.data(), tables.bitReverse.data());
        EXPECT_TRUE(re.GuardsIntact() && im.GuardsIntact() && dst.GuardsIntact());
        return FromBlocks(dst.Values());
    }
};

TEST_P(SplitFormat, PlanarCompleteTransformGivesTheInterleavedBits) {
    // Orders 3 to 16 cover 8 to 65536 points, both even and odd powers of two.
    for (int32_t c = 3; c <= 16; ++c) {
        for (const int sign : kDirections) {
            SCOPED_TRACE(testing::Message() << "n = " << (1 << c) << ", sign " << sign);
            const std::vector<float> input =
                fft_oracle::RandomSignal(size_t{2} << c, 600 + static_cast<uint32_t>(c));
            // The reference comes from the same index, so no tolerance is needed: any difference
            // in the order of operations may show up as a changed bit.
            const std::vector<float> reference = InterleavedComplete(Index(), c, sign, input);
            EXPECT_TRUE(SameBits(Complete(c, sign, input, false, 0, 0), reference));
            EXPECT_TRUE(SameBits(Complete(c, sign, input, true, 0, 0), reference)) << "in place";
            EXPECT_TRUE(SameBits(Complete(c, sign, input, true, 1, 0), reference)) << "in place, misaligned";
            // Here the sources start at 2 and 3 and both destinations at 3.
            EXPECT_TRUE(SameBits(Complete(c, sign, input, false, 2, 3), reference)) << "misaligned";
        }
    }
}

TEST_P(SplitFormat, PlanarPassesOnBitReversedArraysGiveTheInterleavedBits) {
    // The smallest length depends on the index: 32 points at vkIndexSse2, 128 at the others.
    for (int32_t c = Index() == vkIndexSse2 ? 5 : 7; c <= 16; ++c) {
        for (const int sign : kDirections) {
            SCOPED_TRACE(testing::Message() << "n = " << (1 << c) << ", sign " << sign);
            const std::vector<float> input =
                fft_oracle::RandomSignal(size_t{2} << c, 700 + static_cast<uint32_t>(c));
            const ComplexTables tables = TablesFor(Index(), c);
            // The passes get no bit-reversal table, so the input must already be permuted. The
            // reference below takes the original order because the complete transform does the
            // reordering itself.
            const Planar planar = PlanarOf(BitReversed(input, c));
            Buffer re(planar.re.size(), 3);
            Buffer im(planar.im.size(), 0);
            Buffer work(input.size(), 0);
            re.Fill(planar.re);
            im.Fill(planar.im);
            (sign < 0 ? Row().forwardPasses : Row().inversePasses)(re.data(), im.data(), 1 << c,
                                                                   tables.twiddles.data(), work.data());
            EXPECT_TRUE(re.GuardsIntact() && im.GuardsIntact() && work.GuardsIntact());
            EXPECT_TRUE(SameBits(InterleavedOf(re.Values(), im.Values()),
                                 InterleavedComplete(Index(), c, sign, input)));
        }
    }
}

TEST_P(SplitFormat, DecimatedPairsGiveTheBitsOfTheirSubsequencesTransformsAndReadNothingElse) {
    if (!HasDecimated())
        GTEST_SKIP() << "the pair transforms exist at indices 3 to 5";
    // The orders 5, 6, 10, 11 and 12 include odd and even ones.
    for (const int32_t m : {32, 64, 1024, 2048, 4096}) {
        const int32_t b = __builtin_ctz(static_cast<unsigned>(m));
        for (const int sign : kDirections) {
            SCOPED_TRACE(testing::Message() << "m = " << m << ", sign " << sign);
            // 8m floats are 4m complex elements, of which each subsequence takes every fourth.
            std::vector<float> x = fft_oracle::RandomSignal(8 * size_t(m), 800 + static_cast<uint32_t>(b));
            std::vector<float> want = InterleavedComplete(Index(), b, sign, Subsequence(x, 0));
            const std::vector<float> second = InterleavedComplete(Index(), b, sign, Subsequence(x, 1));
            // The pair's results lie one after the other, phase 0 first and then phase 1.
            want.insert(want.end(), second.begin(), second.end());
            // Elements 2 and 3 of every four belong to neither subsequence. As NaN they would
            // spread into the output if they entered the arithmetic, and the bits would no longer
            // match.
            for (size_t e = 0; e < x.size() / 2; ++e)
                if (e % 4 >= 2)
                    x[2 * e] = x[2 * e + 1] = std::numeric_limits<float>::quiet_NaN();
            EXPECT_TRUE(SameBits(Pair(sign, m, x, 0), want)) << "aligned destination";
            EXPECT_TRUE(SameBits(Pair(sign, m, x, 1), want)) << "misaligned destination";
            EXPECT_TRUE(SameBits(Pair(sign, m, x, 2), want)) << "in place";
            EXPECT_TRUE(SameBits(PairPlanar(sign, m, x), want)) << "planar source";
        }
    }
}

TEST_P(SplitFormat, TwoPairsAndAFinalPassMakeTheTransformOfFourTimesTheLength) {
    if (!HasDecimated())
        GTEST_SKIP() << "the pair transforms and final passes exist at indices 3 to 5";
    for (const int32_t c : {7, 8, 9, 10, 12}) {
        // The quarter length runs from 32 for c = 7 to 1024 for c = 12.
        const int32_t m = 1 << (c - 2);
        // One set of records serves both directions, so the passes themselves must account for the
        // sign of the sines.
        const std::vector<float> records = SpanRecords(m);
        for (const int sign : kDirections) {
            SCOPED_TRACE(testing::Message() << "N = " << (1 << c) << ", sign " << sign);
            const std::vector<float> x =
                fft_oracle::RandomSignal(size_t{2} << c, 900 + static_cast<uint32_t>(c));
            const ComplexTables tables = TablesFor(Index(), c - 2);
            const bool forward = sign < 0;
            // The tile holds all four quarter transforms: the first pair fills floats 0 to 4m - 1
            // with phases 0 and 1. The second starts at x + 4 floats, two complex elements on, and
            // adds phases 2 and 3 behind them.
            Buffer tile(x.size(), 0);
            Buffer work(x.size(), 0);
            Buffer out(x.size(), 2);
            (forward ? Row().forwardPair : Row().inversePair)(
                x.data(), tile.data(), m, tables.twiddles.data(), tables.bitReverse.data(), work.data());
            (forward ? Row().forwardPair : Row().inversePair)(x.data() + 4, tile.data() + 4 * m, m,
                                                              tables.twiddles.data(),
                                                              tables.bitReverse.data(), work.data());
            // The quarters are saved now because the in-place final pass overwrites the tile, and
            // the planar checks still need them.
            const std::vector<float> quarters = tile.Values();
            (forward ? Row().forwardFinalPass : Row().inverseFinalPass)(tile.data(), out.data(), m, m,
                                                                        records.data());
            const std::vector<float> got = out.Values();
            // Bit equality with the complete transform is required for even orders only. For the
            // odd ones, 7 and 9, the result is held to the error bound against the DFT.
            if (c % 2 == 0)
                EXPECT_TRUE(SameBits(got, InterleavedComplete(Index(), c, sign, x)));
            else
                EXPECT_LT(fft_oracle::RelativeError(got.data(), DftOf(x, sign)), fft_oracle::Bound(c));
            (forward ? Row().forwardFinalPass : Row().inverseFinalPass)(tile.data(), tile.data(), m, m,
                                                                        records.data());
            EXPECT_TRUE(SameBits(tile.Values(), got)) << "final pass in place";

            const Planar planar = PlanarOf(x);
            // The planar run needs a tile of its own, since the first one now holds the finished
            // transform. Its second pair starts at element 2 of each array, the same point as 4
            // floats into interleaved data.
            Buffer planarTile(x.size(), 0);
            (forward ? Row().forwardPairPlanar
                     : Row().inversePairPlanar)(planar.re.data(), planar.im.data(), planarTile.data(), m,
                                                tables.twiddles.data(), tables.bitReverse.data());
            (forward ? Row().forwardPairPlanar : Row().inversePairPlanar)(
                planar.re.data() + 2, planar.im.data() + 2, planarTile.data() + 4 * m, m,
                tables.twiddles.data(), tables.bitReverse.data());
            // Matching quarters here mean that a later mismatch can come only from the planar
            // final pass.
            EXPECT_TRUE(SameBits(planarTile.Values(), quarters)) << "planar pairs";
            Buffer re(size_t{1} << c, 1);
            Buffer im(size_t{1} << c, 0);
            (forward ? Row().forwardFinalPassPlanar : Row().inverseFinalPassPlanar)(
                planarTile.data(), re.data(), im.data(), m, m, records.data());
            EXPECT_TRUE(re.GuardsIntact() && im.GuardsIntact() && out.GuardsIntact() && tile.GuardsIntact());
            EXPECT_TRUE(SameBits(InterleavedOf(re.Values(), im.Values()), got)) << "planar final pass";
            // The planar final pass writes to re and im and must not use the tile as scratch
            // space.
            EXPECT_TRUE(SameBits(planarTile.Values(), quarters)) << "the planar final pass leaves its tile";
        }
    }
}

// Index 0 is left out, as the suite covers the vector indices only.
INSTANTIATE_TEST_SUITE_P(VectorIndices, SplitFormat, ::testing::Range(1, vkIndexCount), IndexName);

} // namespace
