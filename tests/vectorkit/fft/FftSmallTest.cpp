// The fixed kernels of 1 to 32 points in both directions at every index, called through the kernel tables:
// each entry against the long-double DFT, in place and out of place, at any float alignment, the scaled
// forms against the plain ones, the vector indices against one another, and the special values the
// kernels' rounding rules imply.

#include "FftOracle.h"
#include "FftTestSupport.h"

#include "vectorkit/fft/vkFftSmall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace fft_oracle;
using namespace fft_test;

// Drives the kernel function pointers from a small description, Entry, which fixes the input
// length, the table slot, the trace label and the reference result together. Tests draw a random
// signal of FloatsOf floats, fetch a pointer with PlainOf or ScaledOf, run it through RunKernel or
// RunScaled, and compare either its bits with another run or its relative error with Oracle. The
// parameterized tests take the table index as their parameter and depend on SetUp to skip an index
// the processor cannot run. The vector fixture inherits that skip but is instantiated from index
// 1.
enum class Group { Real, Complex };

// The order is both log2 of the point count and the subscript into the table's arrays, so a wider
// range here needs table slots to match.
struct Entry {
    bool forward;
    Group group;
    int32_t order;
};

/// Every entry of both tables, with its floats: N = 2^order reals or 2^order complex points.
std::vector<Entry> Entries() {
    // Two directions, two groups and six orders make 24 entries.
    std::vector<Entry> entries;
    for (const bool forward : {true, false})
        for (const Group group : {Group::Real, Group::Complex})
            for (int32_t order = 0; order <= 5; ++order)
                entries.push_back({forward, group, order});
    return entries;
}

size_t FloatsOf(const Entry& e) {
    // A complex point takes two floats, so the shifted value starts at 2: order 5 gives 32 floats
    // for reals and 64 for complex points.
    return (e.group == Group::Real ? size_t{1} : size_t{2}) << e.order;
}

std::string Describe(const Entry& e) {
    return std::string(e.forward ? "forward " : "inverse ") +
           (e.group == Group::Real ? "real " : "complex ") + "order " + std::to_string(e.order);
}

const VkFftKernelTable& TableOf(int32_t index, bool forward) {
    // The index is chosen by the caller, so a test can run any index up to the highest one the
    // processor supports.
    return forward ? vkFftSmallTable[index]->forward() : vkFftSmallTable[index]->inverse();
}

VkFftKernel PlainOf(int32_t index, const Entry& e) {
    const VkFftKernelTable& table = TableOf(index, e.forward);
    return e.group == Group::Real ? table.real[e.order] : table.complex[e.order];
}

VkFftScaledKernel ScaledOf(int32_t index, const Entry& e) {
    const VkFftKernelTable& table = TableOf(index, e.forward);
    return e.group == Group::Real ? table.realScaled[e.order] : table.complexScaled[e.order];
}

/// What the entry computes, in long double.
std::vector<long double> Oracle(const Entry& e, const std::vector<float>& x) {
    // The real kernels use a packed spectrum of N floats: DC in slot 0, Nyquist in slot 1, then
    // the real and imaginary parts of bins 1 to N/2 - 1.
    if (e.group == Group::Real)
        return e.forward ? PackedSpectrum(x) : InverseOfPacked(x);
    std::vector<Complex> z(x.size() / 2);
    for (size_t k = 0; k < z.size(); ++k)
        z[k] = {x[2 * k], x[2 * k + 1]};
    // The sign is that of the exponent. Neither direction divides by N, so a forward run followed
    // by an inverse one returns the input times N.
    const std::vector<Complex> y = Dft(z, e.forward ? -1 : +1);
    std::vector<long double> out(x.size());
    for (size_t k = 0; k < y.size(); ++k) {
        out[2 * k] = y[k].real();
        out[2 * k + 1] = y[k].imag();
    }
    return out;
}

/// Runs a kernel from a copy of `x` placed `offset` floats into a buffer, into another or the same buffer.
std::vector<float> RunKernel(VkFftKernel kernel, const std::vector<float>& x, bool inPlace, size_t offset) {
    // Four spare floats cover the largest offset in use, 3, and still leave one float past the
    // data.
    std::vector<float> src(x.size() + 4, -7.0f);
    std::copy(x.begin(), x.end(), src.begin() + offset);
    // NaN marks what the kernel has not written: an output it skips stays NaN and fails the later
    // comparison.
    std::vector<float> dst(x.size() + 4, std::numeric_limits<float>::quiet_NaN());
    float* out = inPlace ? src.data() + offset : dst.data() + offset;
    kernel(src.data() + offset, out);
    if (!inPlace) {
        EXPECT_TRUE(std::equal(x.begin(), x.end(), src.begin() + offset)) << "the source is only read";
        // Bits are compared because a NaN never equals itself. The check covers the one float
        // right after the result, and only for separate buffers.
        EXPECT_EQ(BitsOf(dst[offset + x.size()]), BitsOf(std::numeric_limits<float>::quiet_NaN()))
            << "nothing written past the result";
    }
    return std::vector<float>(out, out + x.size());
}

std::vector<float> RunScaled(VkFftScaledKernel kernel, const std::vector<float>& x, float scale) {
    // Unlike RunKernel, this has no guard floats and no choice of alignment; it covers the scaled
    // kernels out of place only.
    std::vector<float> y(x.size());
    kernel(x.data(), y.data(), scale);
    return y;
}

class FftSmallKernels : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so no kernel is called whose
        // instructions the processor lacks.
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
    }
};

TEST_P(FftSmallKernels, EveryEntryIsItsDftInPlaceOrNotAtAnyFloatAlignment) {
    const int32_t index = GetParam();
    for (const Entry& e : Entries()) {
        SCOPED_TRACE(Describe(e));
        const std::vector<float> x = RandomSignal(FloatsOf(e), 40 + e.order);
        // This run is the reference. Its accuracy is checked once against the DFT, and the six
        // runs below need only match its bits.
        const std::vector<float> y = RunKernel(PlainOf(index, e), x, false, 0);
        EXPECT_LE(RelativeError(y.data(), Oracle(e, x)), Bound(e.order));
        // Offsets of 1 and 3 floats shift the data by 4 and 12 bytes, which breaks any 16-byte
        // alignment the buffer has at offset 0.
        for (const size_t offset : {size_t{0}, size_t{1}, size_t{3}}) {
            EXPECT_TRUE(SameBits(RunKernel(PlainOf(index, e), x, true, offset), y))
                << "in place at " << offset;
            EXPECT_TRUE(SameBits(RunKernel(PlainOf(index, e), x, false, offset), y)) << "copy at " << offset;
        }
    }
}

TEST_P(FftSmallKernels, ScaledEntriesArePlainOnesTimesTheScale) {
    const int32_t index = GetParam();
    for (const Entry& e : Entries()) {
        SCOPED_TRACE(Describe(e));
        const std::vector<float> x = RandomSignal(FloatsOf(e), 60 + e.order);
        const std::vector<float> plain = RunKernel(PlainOf(index, e), x, false, 0);
        EXPECT_TRUE(SameBits(RunScaled(ScaledOf(index, e), x, 1.0f), plain)) << "a scale of 1";
        // A power of two scales every rounding alike: exactly the plain result times it.
        std::vector<float> quarter = plain;
        // Multiplying by 0.25 changes only the exponent, unless a value falls into the subnormal
        // range, so the expected values gain no rounding of their own.
        for (float& v : quarter)
            v *= 0.25f;
        EXPECT_TRUE(SameBits(RunScaled(ScaledOf(index, e), x, 0.25f), quarter)) << "a scale of 1/4";
        const float scale = 0.3f;
        const std::vector<float> scaled = RunScaled(ScaledOf(index, e), x, scale);
        // A scale of 0.3 adds a rounding that the plain bound does not cover. One float rounding
        // is at most about 6e-8 relative, which the extra 1e-7 allows for.
        EXPECT_LE(RelativeError(scaled.data(), Oracle(e, x), scale), Bound(e.order) + 1e-7);
        std::vector<float> inPlace = x;
        ScaledOf(index, e)(inPlace.data(), inPlace.data(), scale);
        EXPECT_TRUE(SameBits(inPlace, scaled)) << "in place";
    }
}

TEST_P(FftSmallKernels, InverseRealKernelsGiveDcAndNyquistAloneExactly) {
    const VkFftKernelTable& inverse = TableOf(GetParam(), false);
    const float dc = 0.3f;
    const float nyquist = -1.7f;
    const float scale = 0.1f;
    // Order 0 has a single float and so no Nyquist slot; the loop starts at two points.
    for (int32_t order = 1; order <= 5; ++order) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        const size_t n = size_t{1} << order;
        for (const bool alone : {true, false}) {
            std::vector<float> spectrum(n, 0.0f);
            spectrum[alone ? 0 : 1] = alone ? dc : nyquist;
            std::vector<float> plain(n);
            std::vector<float> scaled(n);
            inverse.real[order](spectrum.data(), plain.data());
            inverse.realScaled[order](spectrum.data(), scaled.data(), scale);
            for (size_t t = 0; t < n; ++t) {
                // DC alone gives a constant and Nyquist alone an alternating sign: for n = 4 the
                // outputs are -1.7, 1.7, -1.7, 1.7. The other inputs are zero, so the sums do not
                // round and exact equality holds.
                const float want = alone ? dc : (t % 2 == 0 ? nyquist : -nyquist);
                EXPECT_EQ(plain[t], want) << t;
                EXPECT_EQ(scaled[t], want * scale) << t;
            }
        }
    }
}

// Range excludes its end, so the last index is vkIndexCount - 1. Every index is instantiated on
// every machine, and the fixture skips at run time.
INSTANTIATE_TEST_SUITE_P(EveryIndex, FftSmallKernels, ::testing::Range(0, vkIndexCount),
                         [](const auto& info) { return std::string(vkCpuIndexSuffix(info.param)); });

TEST(FftSmallKernelsAcrossIndices, VectorIndicesGiveTheSameBitsInEveryEntry) {
    for (const Entry& e : Entries()) {
        SCOPED_TRACE(Describe(e));
        const std::vector<float> x = RandomSignal(FloatsOf(e), 80 + e.order);
        const std::vector<float> first = RunKernel(PlainOf(vkIndexSse2, e), x, false, 0);
        const std::vector<float> firstScaled = RunScaled(ScaledOf(vkIndexSse2, e), x, 0.3f);
        // This test has no fixture to skip for it, so the loop itself must stop at the highest
        // index the processor runs.
        for (int32_t index = vkIndexSse3; index <= vkSupportedCpuIndex(); ++index) {
            EXPECT_TRUE(SameBits(RunKernel(PlainOf(index, e), x, false, 0), first)) << "index " << index;
            EXPECT_TRUE(SameBits(RunScaled(ScaledOf(index, e), x, 0.3f), firstScaled)) << "index " << index;
        }
    }
}

// The class adds nothing; a separate fixture type is what lets these tests be instantiated over a
// different index range.
class FftSmallVectorKernels : public FftSmallKernels {};

TEST_P(FftSmallVectorKernels, OrderZeroMovesTheWordAndOneAndTwoPointsAreTheirOwnInverse) {
    const int32_t index = GetParam();
    // Arithmetic on a signaling NaN sets its quiet bit, so unchanged bits show that the value was
    // moved and not computed with.
    const float nan = std::numeric_limits<float>::signaling_NaN();
    for (const bool forward : {true, false}) {
        const VkFftKernelTable& table = TableOf(index, forward);
        float word = nan;
        table.real[0](&word, &word);
        EXPECT_EQ(BitsOf(word), BitsOf(nan));
        // Negative zero catches an added +0, which would turn it into +0.
        float pair[2] = {-0.0f, nan};
        table.complex[0](pair, pair);
        EXPECT_EQ(BitsOf(pair[0]), BitsOf(-0.0f));
        EXPECT_EQ(BitsOf(pair[1]), BitsOf(nan));
        // Two points need only a sum and a difference, with no rotation whose sign depends on
        // direction, so both tables must hold the same function pointer.
        EXPECT_EQ(table.real[1], TableOf(index, !forward).real[1]);
        EXPECT_EQ(table.complex[1], TableOf(index, !forward).complex[1]);
        EXPECT_EQ(table.complexScaled[1], TableOf(index, !forward).complexScaled[1]);
    }
}

TEST_P(FftSmallVectorKernels, RealKernelsScaleTheirFirstStageAndComplexKernelsTheirOutputs) {
    const VkFftKernelTable& forward = TableOf(GetParam(), true);
    const float inf = std::numeric_limits<float>::infinity();
    for (int32_t order = 2; order <= 5; ++order) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        const size_t n = size_t{1} << order;
        // x[0] + x[N/2] overflows before the scale could bring it back.
        std::vector<float> x(n, 0.0f);
        // The sum 4e38 exceeds the float maximum of about 3.4e38, and infinity times 0.001 is
        // still infinity. Scaling the inputs first would give a finite 4e35.
        x[0] = x[n / 2] = 2e38f;
        std::vector<float> y(n);
        forward.realScaled[order](x.data(), y.data(), 0.001f);
        EXPECT_EQ(y[0], inf);
        // Scaled first-stage values of 1e38 stay finite: N·1e35 at DC.
        std::fill(x.begin(), x.end(), 1e38f);
        forward.realScaled[order](x.data(), y.data(), 0.001f);
        // The ratio is tested because an absolute tolerance means nothing near 1e35. With 32
        // points, an unscaled sum would reach 3.2e39 and overflow.
        EXPECT_NEAR(y[0] / (static_cast<float>(n) * 1e35f), 1.0f, 1e-6f);
        // The complex kernels overflow first and scale afterwards.
        std::vector<float> z(2 * n, 1e38f);
        std::vector<float> w(2 * n);
        forward.complexScaled[order](z.data(), w.data(), 0.001f);
        // Four points of 1e38 already sum to 4e38, so the smallest order here overflows too.
        EXPECT_FALSE(std::isfinite(w[0]));
    }
}

TEST_P(FftSmallVectorKernels, EightPointsGiveTheClosedFormsOfTheirConstants) {
    const int32_t index = GetParam();
    const float h = 0.70710677f;
    // Forward: an impulse at x1 gives the factors of e^(-2πi·k/8) as the kernel holds them.
    float x[8] = {0, 1, 0, 0, 0, 0, 0, 0};
    float y[8];
    TableOf(index, true).real[3](x, y);
    // In packed order these are X[0], X[4], then the pairs of X[1], X[2] and X[3]; for example
    // X[3] = e^(-6πi/8) = (-h, -h).
    const float forward[8] = {1, -1, h, -h, 0, -1, -h, -h};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(y[i], forward[i]) << i;
    // Inverse: Re X[1] = 1 alone gives 2·cos(2πn/8), Im X[1] = 1 alone gives -2·sin(2πn/8).
    const float root2 = 1.4142135f;
    float re[8] = {0, 0, 1, 0, 0, 0, 0, 0};
    TableOf(index, false).real[3](re, y);
    // The factor 2 comes from bin 7, the implied conjugate of bin 1. At n = 1, 2·cos(45°) is
    // root2.
    const float cosine[8] = {2, root2, 0, -root2, -2, -root2, 0, root2};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(y[i], cosine[i]) << i;
    float im[8] = {0, 0, 0, 1, 0, 0, 0, 0};
    TableOf(index, false).real[3](im, y);
    const float sine[8] = {0, -root2, -2, -root2, 0, root2, 2, root2};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(y[i], sine[i]) << i;
    // Complex: z[1] = 1 alone gives the positive rotation.
    float z[8] = {0, 0, 1, 0, 0, 0, 0, 0};
    float w[8];
    TableOf(index, false).complex[2](z, w);
    // Four interleaved points holding i^k: 1, i, -1, -i.
    const float rotation[8] = {1, 0, 0, 1, -1, 0, 0, -1};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(w[i], rotation[i]) << i;
}

/// The inverse real kernels of 4 and 8 points written out in their input words, each operation rounded to
/// float in this grouping, 2·v as v + v; g multiplies the values formed straight from the input.
std::vector<float> InverseRealWrittenOut(const std::vector<float>& p, float g) {
    // Doubling is exact short of overflow, so the only rounding in twice(v) * g is that of the
    // multiplication.
    const auto twice = [](float v) { return v + v; };
    // The sum is rounded before g is applied. p[0] * g + p[1] * g can differ in the last bit, and
    // the caller compares bits.
    const float sum = (p[0] + p[1]) * g;
    const float difference = (p[0] - p[1]) * g;
    if (p.size() == 4) {
        const float u = twice(p[2]) * g;
        const float v = twice(p[3]) * g;
        // With p = {0, 0, 0, 1} and g = 1, v is 2 and the result is {0, -2, 0, 2}, which is
        // -2·sin(2πn/4).
        return {sum + u, difference - v, sum - u, difference + v};
    }
    const float root2 = 1.4142135f;
    const float u = twice(p[4]) * g;
    const float v = twice(p[5]) * g;
    // Slots 2 and 3 hold bin 1, and slots 6 and 7 hold bin 3; these are the sums and differences
    // of their parts.
    const float sr = (p[2] + p[6]) * g;
    const float dr = (p[2] - p[6]) * g;
    const float si = (p[3] + p[7]) * g;
    const float di = (p[3] - p[7]) * g;
    const float odd[4] = {twice(sr), root2 * (dr - si), twice(di), root2 * (dr + si)};
    // Bins 0, 2 and 4 repeat after four outputs while bins 1 and 3 change sign, so output t + 4
    // reuses the terms of output t with the odd one negated.
    const float even[4] = {sum + u, difference - v, sum - u, difference + v};
    // The odd terms of outputs 2 and 3 enter with a minus sign, those of 6 and 7 with a plus sign.
    return {even[0] + odd[0], even[1] + odd[1], even[2] - odd[2], even[3] - odd[3],
            even[0] - odd[0], even[1] - odd[1], even[2] + odd[2], even[3] + odd[3]};
}

TEST_P(FftSmallVectorKernels, InverseRealKernelsOfFourAndEightPointsRoundInTheirWrittenOutGrouping) {
    const VkFftKernelTable& inverse = TableOf(GetParam(), false);
    for (const int32_t order : {2, 3}) {
        // Two groupings can round alike on a single input; twenty signals make such a coincidence
        // unlikely to hide a difference.
        for (uint32_t seed = 0; seed < 20; ++seed) {
            SCOPED_TRACE(testing::Message() << "order " << order << " seed " << seed);
            const std::vector<float> p = RandomSignal(size_t{1} << order, 1000 + seed);
            std::vector<float> y(p.size());
            inverse.real[order](p.data(), y.data());
            // Multiplying by 1 is exact, so the same formula with g = 1 describes the plain
            // kernel.
            EXPECT_TRUE(SameBits(y, InverseRealWrittenOut(p, 1.0f)));
            inverse.realScaled[order](p.data(), y.data(), 0.3f);
            EXPECT_TRUE(SameBits(y, InverseRealWrittenOut(p, 0.3f))) << "scaled";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VectorIndices, FftSmallVectorKernels, ::testing::Range(1, vkIndexCount),
                         [](const auto& info) { return std::string(vkCpuIndexSuffix(info.param)); });

} // namespace
