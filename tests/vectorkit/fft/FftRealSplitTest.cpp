// The split passes of the vector indices: forward, the half-length spectrum into the packed real spectrum;
// inverse, a packed spectrum into twice the half-length spectrum; against the long-double DFT, with the
// middle bin and element 0 as the callers rely on them, and the same bits at every index, alignment and
// aliasing.

#include "FftKernelSupport.h"

#include "vectorkit/fft/vkFftRealSplit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace fft_kernels;

// An order is the log2 of the real length N, and the passes work on n = N/2 complex points: order
// 4 is 16 floats and n = 8. The helpers below derive the tables from the order but n from the
// input's size, so an input must hold exactly 2^order floats.
constexpr int32_t kOrders[] = {4, 5, 6, 8, 11, 13};

/// Z, the DFT of the N real floats read as n complex ones, rounded to float, element 0 folded into DC
/// and Nyquist as the forward worker does before the pass.
std::vector<float> FoldedHalfSpectrum(const std::vector<float>& x) {
    const std::vector<long double> z = DftOf(x, -1);
    std::vector<float> out(z.begin(), z.end());
    // Both parts are read before either is overwritten. Z(0) holds the sum of the even samples and
    // the sum of the odd ones, so their sum is the DC bin and their difference the Nyquist bin:
    // (5, 2) becomes (7, 3).
    const float re = out[0];
    const float im = out[1];
    out[0] = im + re;
    out[1] = re - im;
    return out;
}

std::vector<float> Forward(int32_t index, int32_t order, const std::vector<float>& input, size_t offset) {
    const SplitTables tables = SplitTablesFor(order);
    Buffer data(input.size(), offset);
    data.Fill(input);
    vkFftRealSplitTable[index]->forward(data.data(), static_cast<int32_t>(input.size() / 2), 1,
                                        tables.forward.data());
    EXPECT_TRUE(data.GuardsIntact());
    return data.Values();
}

/// The inverse pass from `input` into a destination whose element 0 holds (7, 9), in place or not.
std::vector<float> Inverse(int32_t index, int32_t order, const std::vector<float>& input, bool inPlace,
                           size_t srcOffset, size_t dstOffset) {
    const SplitTables tables = SplitTablesFor(order);
    Buffer src(input.size(), srcOffset);
    Buffer dst(input.size(), dstOffset);
    src.Fill(input);
    float* out = inPlace ? src.data() : dst.data();
    // The markers go in after the source is filled, or Fill would overwrite them. In place they
    // replace the source's own element 0, so a pass that used that element would give other bits
    // than the run out of place.
    out[0] = 7.0f;
    out[1] = 9.0f;
    vkFftRealSplitTable[index]->inverse(src.data(), out, static_cast<int32_t>(input.size() / 2), -1,
                                        tables.inverse.data());
    EXPECT_TRUE(src.GuardsIntact() && dst.GuardsIntact());
    if (!inPlace) {
        EXPECT_TRUE(SameBits(src.Values(), input)) << "the source was written";
    }
    return inPlace ? src.Values() : dst.Values();
}

class RealSplit : public VectorIndex {};

TEST_P(RealSplit, ForwardPassGivesThePackedSpectrumAndLeavesElementZero) {
    for (const int32_t order : kOrders) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        const std::vector<float> x = fft_oracle::RandomSignal(size_t{1} << order, 300 + order);
        const std::vector<float> folded = FoldedHalfSpectrum(x);
        const std::vector<float> got = Forward(Index(), order, folded, 0);
        // The whole array can be compared, element 0 included, because the folding has already put
        // the DC and Nyquist values there.
        EXPECT_LT(fft_oracle::RelativeError(got.data(), fft_oracle::PackedSpectrum(x)),
                  fft_oracle::Bound(order));
        // Comparing the 8 bytes rather than the floats also tells -0 from +0.
        EXPECT_TRUE(std::memcmp(got.data(), folded.data(), 2 * sizeof(float)) == 0)
            << "element 0 was written";
        EXPECT_TRUE(SameBits(Forward(Index(), order, folded, 2), got)) << "misaligned data";
    }
}

TEST_P(RealSplit, InversePassGivesTwiceTheHalfSpectrumInPlaceOrNot) {
    for (const int32_t order : kOrders) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        const std::vector<float> x = fft_oracle::RandomSignal(size_t{1} << order, 400 + order);
        const std::vector<long double> packed = fft_oracle::PackedSpectrum(x);
        const std::vector<float> spectrum(packed.begin(), packed.end());
        std::vector<float> got = Inverse(Index(), order, spectrum, false, 0, 0);
        EXPECT_EQ(got[0], 7.0f);
        EXPECT_EQ(got[1], 9.0f);
        // The pass leaves element 0 to its caller, so the test completes it. With DC = re + im and
        // Nyquist = re - im, the sum and difference are 2·re and 2·im, the same factor of two that
        // the comparison below applies to the other bins.
        got[0] = spectrum[0] + spectrum[1];
        got[1] = spectrum[0] - spectrum[1];
        EXPECT_LT(fft_oracle::RelativeError(got.data(), DftOf(x, -1), 2), fft_oracle::Bound(order));
        // A second run is needed because `got` no longer holds the markers, and the bit
        // comparisons below cover element 0 too.
        const std::vector<float> reference = Inverse(Index(), order, spectrum, false, 0, 0);
        EXPECT_TRUE(SameBits(Inverse(Index(), order, spectrum, true, 0, 0), reference)) << "in place";
        EXPECT_TRUE(SameBits(Inverse(Index(), order, spectrum, true, 2, 0), reference))
            << "in place, misaligned";
        EXPECT_TRUE(SameBits(Inverse(Index(), order, spectrum, false, 2, 1), reference)) << "misaligned";
    }
}

TEST_P(RealSplit, MiddleBinIsTheConjugateForwardAndTwiceTheConjugateInverse) {
    const int32_t order = 6;
    const int32_t n = 32;
    std::vector<float> data = fft_oracle::RandomSignal(2 * n, 5);
    // Bin n/2 = 16 starts at float 2·16 = 32, which is n itself. Its values are small and exact,
    // so the results can be compared without a tolerance.
    data[n] = 3.0f;
    data[n + 1] = 0.0f;
    const std::vector<float> forward = Forward(Index(), order, data, 0);
    EXPECT_EQ(BitsOf(forward[n]), BitsOf(3.0f));
    // Compared as bits, since -0 and +0 are equal as floats.
    EXPECT_EQ(BitsOf(forward[n + 1]), BitsOf(-0.0f)) << "a zero imaginary part becomes -0";
    data[n + 1] = 1.5f;
    const std::vector<float> inverse = Inverse(Index(), order, data, true, 0, 0);
    EXPECT_EQ(inverse[n], 6.0f);
    EXPECT_EQ(inverse[n + 1], -3.0f);
}

INSTANTIATE_TEST_SUITE_P(VectorIndices, RealSplit, ::testing::Range(1, vkIndexCount), IndexName);

// Random data stands for a spectrum here, as bits are compared between indices and no oracle is
// involved. The loop stops at the highest index the processor supports.
TEST(RealSplitGroups, EveryVectorIndexGivesTheSameBits) {
    for (const int32_t order : kOrders) {
        const std::vector<float> data = fft_oracle::RandomSignal(size_t{1} << order, 500 + order);
        const std::vector<float> forward = Forward(vkIndexSse2, order, data, 0);
        const std::vector<float> inverse = Inverse(vkIndexSse2, order, data, false, 0, 0);
        for (int32_t index = 2; index <= vkSupportedCpuIndex(); ++index) {
            EXPECT_TRUE(SameBits(Forward(index, order, data, 0), forward))
                << "index " << index << ", order " << order;
            EXPECT_TRUE(SameBits(Inverse(index, order, data, false, 0, 0), inverse))
                << "index " << index << ", order " << order;
        }
    }
}

} // namespace
