// The radix-4 complex transforms of the vector indices against the long-double DFT, and against one
// another: every alignment and aliasing gives the same bits, the passes on bit-reversed data give the bits
// of the complete transform, and the indices of one group give the same bits.

#include "FftKernelSupport.h"

#include "vectorkit/fft/vkFftRadix4.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

using namespace fft_kernels;

constexpr int32_t kDirections[] = {-1, +1};

/// The random input of each order, and its oracle of each direction, made once for all the tests.
const std::vector<float>& InputOf(int32_t c) {
    static std::map<int32_t, std::vector<float>> inputs;
    auto found = inputs.find(c);
    if (found == inputs.end())
        found =
            inputs.emplace(c, fft_oracle::RandomSignal(size_t{2} << c, 100 + static_cast<uint32_t>(c))).first;
    return found->second;
}

const std::vector<long double>& OracleOf(int32_t c, int sign) {
    static std::map<std::pair<int32_t, int>, std::vector<long double>> oracles;
    auto found = oracles.find({c, sign});
    if (found == oracles.end())
        found = oracles.emplace(std::make_pair(c, sign), DftOf(InputOf(c), sign)).first;
    return found->second;
}

/// The complete transform of `input` at an index: src and dst at the given offsets (in floats from a 32-byte
/// boundary), or in place when `inPlace`. Checks the guards, an untouched source and, when dst is
/// distinct and 16-byte aligned, an untouched work buffer.
std::vector<float> Complete(int32_t index, int32_t c, int sign, const std::vector<float>& input, bool inPlace,
                            size_t srcOffset, size_t dstOffset) {
    const ComplexTables tables = TablesFor(index, c);
    const VkFftRadix4Row& row = *vkFftRadix4Table[index];
    const auto transform = sign < 0 ? row.forwardComplex : row.inverseComplex;
    Buffer src(input.size(), srcOffset);
    Buffer dst(input.size(), dstOffset);
    Buffer work(input.size(), 0);
    src.Fill(input);
    const std::vector<float> workBefore = work.Values();
    float* out = inPlace ? src.data() : dst.data();
    transform(src.data(), out, 1 << c, tables.twiddles.data(), tables.bitReverse.data(), work.data());
    EXPECT_TRUE(src.GuardsIntact() && dst.GuardsIntact() && work.GuardsIntact());
    if (!inPlace) {
        EXPECT_TRUE(SameBits(src.Values(), input)) << "the source was written";
        if (dstOffset % 4 == 0) {
            EXPECT_TRUE(SameBits(work.Values(), workBefore)) << "an aligned destination is its own work area";
        }
    }
    return inPlace ? src.Values() : dst.Values();
}

/// The passes on the bit-reversed input, with `interleave` and the data at `offset`, as interleaved values.
std::vector<float> Passes(int32_t index, int32_t c, int sign, const std::vector<float>& input,
                          int32_t interleave, size_t offset) {
    const ComplexTables tables = TablesFor(index, c);
    const VkFftRadix4Row& row = *vkFftRadix4Table[index];
    const auto passes = sign < 0 ? row.forwardPasses : row.inversePasses;
    Buffer data(input.size(), offset);
    Buffer work(input.size(), 0);
    data.Fill(BitReversed(input, c));
    const std::vector<float> workBefore = work.Values();
    passes(data.data(), 1 << c, tables.twiddles.data(), work.data(), interleave);
    EXPECT_TRUE(data.GuardsIntact() && work.GuardsIntact());
    if (offset % 4 == 0) {
        EXPECT_TRUE(SameBits(work.Values(), workBefore)) << "aligned data is its own work area";
    }
    return interleave == 1 ? data.Values() : FromBlocks(data.Values());
}

class Radix4 : public VectorIndex {};

TEST_P(Radix4, CompleteTransformIsTheDftWhateverTheAlignmentAndAliasing) {
    for (int32_t c = 3; c <= 16; ++c) {
        for (const int sign : kDirections) {
            SCOPED_TRACE(testing::Message() << "n = " << (1 << c) << ", sign " << sign);
            const std::vector<float>& input = InputOf(c);
            const std::vector<float> got = Complete(Index(), c, sign, input, false, 0, 0);
            EXPECT_LT(fft_oracle::RelativeError(got.data(), OracleOf(c, sign)), fft_oracle::Bound(c));
            struct Variant {
                bool inPlace;
                size_t srcOffset;
                size_t dstOffset;
            };
            for (const Variant v : {Variant{true, 0, 0}, Variant{true, 2, 0}, Variant{false, 1, 2},
                                    Variant{false, 0, 6}, Variant{false, 3, 4}})
                EXPECT_TRUE(
                    SameBits(Complete(Index(), c, sign, input, v.inPlace, v.srcOffset, v.dstOffset), got))
                    << "in place " << v.inPlace << ", offsets " << v.srcOffset << " and " << v.dstOffset;
        }
    }
}

TEST_P(Radix4, PassesOnBitReversedDataGiveTheCompleteTransformInEitherLayout) {
    for (int32_t c = 5; c <= 16; ++c) {
        for (const int sign : kDirections) {
            SCOPED_TRACE(testing::Message() << "n = " << (1 << c) << ", sign " << sign);
            const std::vector<float>& input = InputOf(c);
            const std::vector<float> interleaved = Passes(Index(), c, sign, input, 1, 0);
            EXPECT_TRUE(SameBits(interleaved, Complete(Index(), c, sign, input, true, 0, 0)));
            EXPECT_TRUE(SameBits(Passes(Index(), c, sign, input, 1, 2), interleaved))
                << "misaligned, interleaved";
            EXPECT_TRUE(SameBits(Passes(Index(), c, sign, input, 0, 0), interleaved)) << "split layout";
            EXPECT_TRUE(SameBits(Passes(Index(), c, sign, input, 2, 1), interleaved)) << "flag 2, misaligned";
        }
    }
}

TEST_P(Radix4, ForwardThenInverseReturnsNTimesTheInput) {
    for (const int32_t c : {6, 11, 12}) {
        const std::vector<float> input = fft_oracle::RandomSignal(size_t{2} << c, 7);
        const std::vector<float> spectrum = Complete(Index(), c, -1, input, true, 0, 0);
        const std::vector<float> back = Complete(Index(), c, +1, spectrum, true, 0, 0);
        std::vector<long double> want(input.begin(), input.end());
        EXPECT_LT(fft_oracle::RelativeError(back.data(), want, 1 << c), 2 * fft_oracle::Bound(c))
            << "n = " << (1 << c);
    }
}

TEST_P(Radix4, ImpulseGivesItsExactRootsOfUnity) {
    const int32_t c = 10;
    const int64_t n = 1 << c;
    for (const int sign : kDirections) {
        std::vector<float> impulse(2 * n, 0.0f);
        impulse[2 * 3] = 1.0f;
        const std::vector<float> got = Complete(Index(), c, sign, impulse, true, 0, 0);
        double worst = 0;
        for (int64_t k = 0; k < n; ++k) {
            const fft_oracle::Complex want = fft_oracle::Root(3 * k, n, sign);
            worst = std::max(
                worst, static_cast<double>(std::abs(fft_oracle::Complex(got[2 * k], got[2 * k + 1]) - want)));
        }
        EXPECT_LT(worst, 1e-6) << "sign " << sign;
    }
}

TEST_P(Radix4, EightPointTransformTakesItsBuiltInFactorOfAnEighthTurn) {
    std::vector<float> impulse(16, 0.0f);
    impulse[2] = 1.0f;
    for (const int sign : kDirections) {
        const std::vector<float> got = Complete(Index(), 3, sign, impulse, true, 0, 0);
        EXPECT_EQ(BitsOf(got[2]), 0x3F3504F4u)
            << "sign " << sign << ": 0.70710683, not the table's 0.70710677";
        EXPECT_EQ(BitsOf(got[3]), sign < 0 ? 0xBF3504F4u : 0x3F3504F4u) << "sign " << sign;
    }
}

INSTANTIATE_TEST_SUITE_P(VectorIndices, Radix4, ::testing::Range(1, vkIndexCount), IndexName);

/// Indices 2 to 5 chunk differently but run the same butterflies on the same operands; index 1 does too
/// for even orders and takes an odd order's radix-2 factor first. Index 5 gives those bits in both of its
/// vector forms, whichever the processor would choose.
TEST(Radix4Groups, IndicesTwoToFiveGiveTheSameBitsInEitherVectorFormAndIndexOneForEvenOrders) {
    if (vkSupportedCpuIndex() < 3)
        GTEST_SKIP() << "this processor does not run index 3";
    const bool chosenForm = vkUsesWideVectorForm();
    for (int32_t c = 3; c <= 16; ++c) {
        for (const int sign : kDirections) {
            const std::vector<float> reference = Complete(vkIndexSsse3, c, sign, InputOf(c), true, 0, 0);
            for (int32_t index = 1; index <= vkSupportedCpuIndex(); ++index) {
                if (index == 1 && c % 2 != 0 && c > 3)
                    continue;
                for (const bool wide : {false, true}) {
                    if (!wide && index != vkIndexAvx)
                        continue;
                    vkForceWideVectorForm(wide);
                    EXPECT_TRUE(SameBits(Complete(index, c, sign, InputOf(c), true, 0, 0), reference))
                        << "index " << index << (wide ? "" : " (16-byte form)") << ", n = " << (1 << c)
                        << ", sign " << sign;
                }
            }
        }
    }
    vkForceWideVectorForm(chosenForm);
}

} // namespace
