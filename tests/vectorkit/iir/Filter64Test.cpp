// Double-tap filters over float samples (vkIirFilter64) on every processor index, against long-double
// cascades and direct forms; the kernels of their block procedures at the vector indices.

#include "WideOracle.h"

#include "vectorkit/iir/vkIirFilter64.h"
#include "vectorkit/iir/vkIirOperations.h"

#include <cstring>

namespace {

using namespace iirtest;

/// Double arithmetic leaves the float rounding of the outputs; order 0 at the vector indices is a float
/// product of the input and the gain rounded to float.
double Tolerance(int32_t order) {
    // Rounding to float costs at most 2^-24, about 6e-8, relative. Order 0 can round the gain and
    // then the product, about 1.2e-7 together, so its bound is twice as wide.
    return order == 0 ? 2.5e-7 : 1.2e-7;
}

/// Allpass sections (|H| = 1), so that hundreds of them keep the signal's size.
std::vector<Biquad> Allpasses(int32_t count) {
    std::vector<Biquad> sections;
    for (int32_t s = 0; s < count; ++s) {
        // The values are binary fractions, exact in double. The poles stay inside the unit circle
        // because |a2| < 1 and |a1| < 1 + a2 hold for the four combinations; the tightest is 0.75
        // < 1.25.
        const double a1 = s % 2 == 0 ? -0.5 : 0.75, a2 = s % 3 == 0 ? 0.25 : 0.5;
        // The numerator is the denominator reversed, {a2, a1, 1} over {1, a1, a2}, which is what
        // makes the gain 1 at each frequency.
        sections.push_back({a2, a1, 1.0, 1.0, a1, a2});
    }
    return sections;
}

class Filter64 : public EveryIndex {};

TEST_P(Filter64, BiquadMatchesTheCascadeAroundEveryPathAndBlock) {
    const std::vector<Biquad> sections = FourSections();
    const std::vector<double> taps = Taps64Of(sections);
    // Up to 16 samples sample by sample; 17 to 21 one block with 0 to 3 single outputs after the steps of
    // four; 2500 in blocks of 1024, 1024 and 452.
    for (const int32_t len : {1, 2, 3, 4, 5, 16, 17, 18, 19, 20, 21, 26, 31, 33, 1000, 2500}) {
        StateHolder state;
        ASSERT_EQ(vkIirCreateBiquad64(state.Out(&vkIirFree64), taps.data(), 4, nullptr), vkOk);
        WideCascadeOracle oracle(sections);
        // The second call goes on from the first one's memory.
        for (unsigned call = 0; call < 2; ++call) {
            const std::vector<float> x = Noise(len, len + 100 * call);
            std::vector<float> y(len + 1, 777.0f);
            ASSERT_EQ(vkIirFilter64(x.data(), y.data(), len, state.get()), vkOk);
            EXPECT_LE(WideRelativeError(y.data(), oracle.Run(x)), Tolerance(2)) << len << " call " << call;
            EXPECT_EQ(y[len], 777.0f) << "wrote past the end";
        }
    }
}

TEST_P(Filter64, HundredsOfSectionsRunSampleBySample) {
    // 4 x 300 sections exceed a block: every sample goes through the one-step tables.
    const std::vector<Biquad> sections = Allpasses(300);
    const std::vector<double> taps = Taps64Of(sections);
    StateHolder state;
    ASSERT_EQ(vkIirCreateBiquad64(state.Out(&vkIirFree64), taps.data(), 300, nullptr), vkOk);
    WideCascadeOracle oracle(sections);
    const std::vector<float> x = Noise(2100, 4);
    std::vector<float> y(2100);
    ASSERT_EQ(vkIirFilter64(x.data(), y.data(), 2100, state.get()), vkOk);
    EXPECT_LE(WideRelativeError(y.data(), oracle.Run(x)), Tolerance(2));
}

TEST_P(Filter64, DirectFormMatchesTheRecursionOnEveryPath) {
    for (const int32_t m : {0, 1, 2, 3, 4, 5, 8}) {
        std::vector<double> taps = StableDirectTaps(m);
        // a0 = 1.3 makes the gain 0.7 / 1.3, about 0.538, so a filter that left out the division
        // by a0 would fail.
        if (m == 0)
            taps = {0.7, 1.3};
        // Up to 4m samples sample by sample, then the block path; 1025 and 2100 in several blocks.
        for (const int32_t len : {1, 4 * m, 4 * m + 1, 4 * m + 2, 4 * m + 7, 1025, 2100}) {
            // For order 0 the list holds 4m = 0, a length that vkIirFilter64 refuses with
            // vkErrSize.
            if (len < 1)
                continue;
            StateHolder state;
            ASSERT_EQ(vkIirCreateDirect64(state.Out(&vkIirFree64), taps.data(), m, nullptr), vkOk);
            WideDirectOracle oracle(taps);
            for (unsigned call = 0; call < 2; ++call) {
                const std::vector<float> x = Noise(len, len + 10 * m + 100 * call);
                std::vector<float> y(len + 1, 777.0f);
                ASSERT_EQ(vkIirFilter64(x.data(), y.data(), len, state.get()), vkOk);
                EXPECT_LE(WideRelativeError(y.data(), oracle.Run(x)), Tolerance(m))
                    << "order " << m << " length " << len << " call " << call;
                EXPECT_EQ(y[len], 777.0f) << "wrote past the end";
            }
        }
    }
}

TEST_P(Filter64, CallsOfAnyLengthContinueOneSignalWithTheSameMemory) {
    const std::vector<float> x = Noise(1000, 5);
    const std::vector<double> biquad = Taps64Of(FourSections()), direct = StableDirectTaps(3);
    for (const bool isBiquad : {true, false}) {
        StateHolder whole, pieces;
        const auto create = [&](StateHolder& holder) {
            return isBiquad ? vkIirCreateBiquad64(holder.Out(&vkIirFree64), biquad.data(), 4, nullptr)
                            : vkIirCreateDirect64(holder.Out(&vkIirFree64), direct.data(), 3, nullptr);
        };
        ASSERT_EQ(create(whole), vkOk);
        ASSERT_EQ(create(pieces), vkOk);
        std::vector<float> a(1000), b(1000);
        ASSERT_EQ(vkIirFilter64(x.data(), a.data(), 1000, whole.get()), vkOk);
        int32_t at = 0;
        // The lengths add up to 1000 and change paths between calls: four sections go to the block
        // path from 17 samples, order 3 from 13. Memory written by one path is therefore read by
        // the other.
        for (const int32_t len : {1, 2, 3, 16, 17, 4, 13, 944}) {
            ASSERT_EQ(vkIirFilter64(x.data() + at, b.data() + at, len, pieces.get()), vkOk);
            at += len;
        }
        ASSERT_EQ(at, 1000);
        // The block and step paths sum in other orders: at most a unit in the last place apart.
        for (int32_t i = 0; i < 1000; ++i)
            ASSERT_LE(std::fabs(a[i] - b[i]), 1.2e-7f * std::max(1.0f, std::fabs(a[i])))
                << isBiquad << " at " << i;
        // The delay lines hold doubles, so 1e-12 shows a drift of the memory that the float
        // outputs would round away.
        const int32_t delay = whole.get()->delayLength;
        for (int32_t i = 0; i < delay; ++i)
            EXPECT_NEAR(whole.get()->d.delayLine[i], pieces.get()->d.delayLine[i], 1e-12)
                << isBiquad << " " << i;
    }
}

TEST_P(Filter64, InPlaceAndMisalignedArraysGiveTheResultsOfSeparateAlignedOnes) {
    const std::vector<double> biquad = Taps64Of(FourSections()), direct = StableDirectTaps(5);
    const std::vector<float> x = Noise(301, 8);
    for (const bool isBiquad : {true, false}) {
        const auto create = [&](StateHolder& holder) {
            return isBiquad ? vkIirCreateBiquad64(holder.Out(&vkIirFree64), biquad.data(), 4, nullptr)
                            : vkIirCreateDirect64(holder.Out(&vkIirFree64), direct.data(), 5, nullptr);
        };
        StateHolder reference;
        ASSERT_EQ(create(reference), vkOk);
        // Only 301 floats are used; the three spare ones are taken off in the memcmp below: 1216 -
        // 12 = 1204 = 301 * 4 bytes.
        alignas(32) float expected[304];
        ASSERT_EQ(vkIirFilter64(x.data(), expected, 301, reference.get()), vkOk);
        for (const size_t offset : {0u, 4u, 8u, 12u, 1u, 6u}) {
            for (const bool inPlace : {false, true}) {
                StateHolder state;
                ASSERT_EQ(create(state), vkOk);
                alignas(32) unsigned char source[1300], destination[1300];
                // In place, the input lies where the output goes. Otherwise the source is shifted
                // the other way: offset 4 pairs with 12, 1 with 15 and 6 with 10, so the two
                // alignments differ except at 0 and 8. The furthest end is 15 + 1204 = 1219 bytes,
                // inside the 1300.
                unsigned char* from = inPlace ? destination + offset : source + (16 - offset) % 16;
                std::memcpy(from, x.data(), 301 * sizeof(float));
                auto* dst = reinterpret_cast<float*>(destination + offset);
                ASSERT_EQ(vkIirFilter64(reinterpret_cast<const float*>(from), dst, 301, state.get()), vkOk);
                EXPECT_EQ(std::memcmp(dst, expected, sizeof expected - 3 * sizeof(float)), 0)
                    << isBiquad << " offset " << offset << " in place " << inPlace;
            }
        }
    }
}

TEST_P(Filter64, OrderZeroIsTheGain) {
    const std::vector<float> x = Noise(37, 9, 100.0f);
    for (const double b0 : {0.7 / 1.3, 1.0, 0.0}) {
        const double taps[2] = {b0, 1.0};
        StateHolder state;
        ASSERT_EQ(vkIirCreateDirect64(state.Out(&vkIirFree64), taps, 0, nullptr), vkOk);
        std::vector<float> y(37);
        ASSERT_EQ(vkIirFilter64(x.data(), y.data(), 37, state.get()), vkOk);
        // Index 0 rounds once, the double product; the vector indices round the gain and then the
        // product. For 0.7 / 1.3 the results can differ in the last place, so the expected value
        // depends on the index.
        for (int32_t i = 0; i < 37; ++i) {
            // The vector indices multiply in float by the gain rounded to float, index 0 in double.
            const float expected =
                GetParam() == vkIndexX87 ? static_cast<float>(x[i] * b0) : x[i] * static_cast<float>(b0);
            ASSERT_EQ(y[i], expected) << b0 << " at " << i;
        }
        // Order 0 has no past to keep, yet the delay line has an element to read, and it must
        // still be 0.
        EXPECT_EQ(state.get()->d.delayLine[0], 0.0);
    }
}

TEST_P(Filter64, UnitSectionsPassEveryValueUnchangedDenormalsIncluded) {
    const double unit[12] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    std::vector<float> x = Noise(700, 3, 1000.0f);
    // Values up to 1000, under 2^10, times 2^-140 fall below 2^-130 and so below 2^-126, the
    // smallest normal float. In double they are normal numbers and pass without loss; flushing
    // them to zero would break the equality below.
    for (size_t i = 0; i < x.size(); i += 7)
        x[i] = std::ldexp(x[i], -140);
    StateHolder state;
    ASSERT_EQ(vkIirCreateBiquad64(state.Out(&vkIirFree64), unit, 2, nullptr), vkOk);
    std::vector<float> y(700);
    ASSERT_EQ(vkIirFilter64(x.data(), y.data(), 700, state.get()), vkOk);
    EXPECT_EQ(y, x);
}

TEST_P(Filter64, RefusesNullPointersLengthsAndOtherKinds) {
    const double taps[6] = {1, 0, 0, 1, 0, 0};
    StateHolder state;
    ASSERT_EQ(vkIirCreateBiquad64(state.Out(&vkIirFree64), taps, 1, nullptr), vkOk);
    float x[4] = {1, 2, 3, 4}, y[4] = {9, 9, 9, 9};
    EXPECT_EQ(vkIirFilter64(x, y, 4, nullptr), vkErrNullPointer);
    EXPECT_EQ(vkIirFilter64(nullptr, y, 4, state.get()), vkErrNullPointer);
    EXPECT_EQ(vkIirFilter64(x, nullptr, 4, state.get()), vkErrNullPointer);
    EXPECT_EQ(vkIirFilter64(x, y, 0, state.get()), vkErrSize);
    EXPECT_EQ(vkIirFilter64(x, y, -1, state.get()), vkErrSize);
    const float floatTaps[6] = {1, 0, 0, 1, 0, 0};
    StateHolder other;
    ASSERT_EQ(vkIirCreateBiquad(other.Out(), floatTaps, 1, nullptr), vkOk);
    EXPECT_EQ(vkIirFilter64(x, y, 4, other.get()), vkErrContextMismatch);
    // A bad length on a state of the wrong kind reports the length: the size is checked before the
    // kind.
    EXPECT_EQ(vkIirFilter64(x, y, 0, other.get()), vkErrSize);
    StateHolder alt;
    // Double taps alone are not enough: a state of IirKindOther64A is refused as well, because its
    // kind differs.
    ASSERT_EQ(vkIirCreateBiquad64OfKind(alt.Out(&vkIirFree64Alt), taps, 1, nullptr, IirKindOther64A), vkOk);
    EXPECT_EQ(vkIirFilter64(x, y, 4, alt.get()), vkErrContextMismatch);
    EXPECT_EQ(y[0], 9.0f);
}

IIR_ON_EVERY_INDEX(Filter64);

/// Index 0 and the vector indices. The double arithmetic shows in the delay line left behind: rounded
/// to float, the outputs of the two groups seldom differ.
TEST(Filter64Groups, VectorIndicesAgreeBitForBitAndIndexZeroDiffers) {
    // Order 8 takes the section with a2 = 0.81: taps that are no short binary fractions, whose products
    // round at once.
    const std::vector<double> biquad = Taps64Of(FourSections()), direct = StableDirectTaps(8);
    const std::vector<float> x = Noise(3000, 21);
    for (const bool isBiquad : {true, false}) {
        std::vector<std::vector<float>> results;
        std::vector<std::vector<double>> delays;
        for (int32_t index = 0; index <= vkSupportedCpuIndex(); ++index) {
            VkForcedCpuIndex forced(index);
            StateHolder state;
            ASSERT_EQ(isBiquad ? vkIirCreateBiquad64(state.Out(&vkIirFree64), biquad.data(), 4, nullptr)
                               : vkIirCreateDirect64(state.Out(&vkIirFree64), direct.data(), 8, nullptr),
                      vkOk);
            std::vector<float> y(3000);
            ASSERT_EQ(vkIirFilter64(x.data(), y.data(), 3000, state.get()), vkOk);
            results.push_back(y);
            const double* d = state.get()->d.delayLine;
            delays.emplace_back(d, d + state.get()->delayLength);
        }
        // Index 0 is the odd one out and index 1 the reference for the vector indices. Between the
        // groups only the delay lines have to differ; outputs are compared among the vector
        // indices alone. Where index 0 is the only one supported, the loop does nothing.
        for (size_t i = 1; i < results.size(); ++i) {
            EXPECT_NE(delays[i], delays[0]) << isBiquad << ": index " << i << " and 0";
            EXPECT_EQ(delays[i], delays[1]) << isBiquad << ": index " << i << " and 1";
            EXPECT_EQ(results[i], results[1]) << isBiquad << ": index " << i << " and 1";
        }
    }
}

class Filter64Kernels : public VectorIndex {};

/// The block procedure of a cascade as the kernels compose it, section after section: feed-forward sums,
/// the first two outputs from the delay pair, the recursion, the delay pair from the last inputs and outputs.
void ComposedBlock(const float* x, float* out, int32_t n, VkIirState* state,
                   const VkIirFilter64KernelRow& k) {
    // Handles a single block: n must be at least 2, since the first two outputs are computed one
    // by one, and no more than the work arrays hold.
    const VkIirRegions<double>& r = state->d;
    // u holds the outputs of one section and, on the next round, the inputs of the following one.
    // The cascade runs in place in work2, in double, with no rounding to float between sections.
    double* u = r.work2;
    for (int32_t s = 0; s < state->sectionCount; ++s) {
        // Each section has 5 taps in the order b0, b1, b2, a1, a2, without a0; 6 feed-forward
        // values, with b1 at ff[2] and b2 at ff[4]; 20 feedback values; and a delay pair.
        const double* taps = r.taps + 5 * s;
        const double* ff = r.feedForward + 6 * s;
        const double* fb = r.feedback[1] + 20 * s;
        double* d = r.delayLine + 2 * s;
        double u0, u1, last2, last;
        if (s == 0) {
            // Makes the sums for outputs 2 to n - 1, which need only inputs of this block. The end
            // inputs go to locals because, from the second section on, u is overwritten with
            // outputs before the delay pair is computed from them.
            k.feedForward64(x, r.work, n - 2, ff, 2);
            u0 = x[0], u1 = x[1], last2 = x[n - 2], last = x[n - 1];
        } else {
            k.feedForward64Double(u, r.work, n - 2, ff, 2);
            u0 = u[0], u1 = u[1], last2 = u[n - 2], last = u[n - 1];
        }
        // d[0] and d[1] are what the previous block adds to the first and second output; y1 also
        // needs a1 * y0 and b1 * u0 from this block. The brackets fix the order of rounding: the
        // results are compared for exact equality, so regrouping the sum could break the test.
        const double y0 = taps[0] * u0 + d[0];
        const double y1 = ((d[1] - taps[3] * y0) + taps[0] * u1) + taps[1] * u0;
        u[0] = y0;
        u[1] = y1;
        const double s1 = ff[4] * last2 + ff[2] * last, s2 = ff[4] * last;
        // Only the last section rounds to float. feedback64 writes its float outputs from index 2
        // on, so out[0] and out[1] are stored here.
        if (s + 1 < state->sectionCount) {
            k.feedback64Double(r.work, u, n - 2, fb, 2);
        } else {
            out[0] = static_cast<float>(y0);
            out[1] = static_cast<float>(y1);
            k.feedback64(r.work, u, n - 2, fb, 2, out);
        }
        // fb[0] is -a1 and fb[4] is -a2, so the products are added. Take b1 = 0.25, b2 = 0.5, a1 =
        // -0.5, a2 = 0.25, last inputs 2 and 4, last outputs 1 and 3: s1 = 0.5 * 2 + 0.25 * 4 = 2
        // and s2 = 0.5 * 4 = 2, so d[0] = (-0.25 + 1.5) + 2 = 3.25 and d[1] = -0.75 + 2 = 1.25.
        d[0] = (fb[4] * u[n - 2] + fb[0] * u[n - 1]) + s1;
        d[1] = fb[4] * u[n - 1] + s2;
    }
}

TEST_P(Filter64Kernels, InterleavedSectionsComputeTheBlockProcedureOfTheKernelsBitForBit) {
    const std::vector<Biquad> four = FourSections();
    const std::vector<double> taps = Taps64Of({four[0], four[1], four[3]});
    // Two values per section, none of them zero, so that the first two outputs of each section
    // depend on the initial memory.
    const double delay[6] = {0.125, -0.25, 0.5, 0.375, -0.0625, 0.75};
    const VkIirFilter64KernelRow& kernels = *vkIirFilter64KernelTable[GetParam()];
    // 13 is 4 * 3 + 1, the first length at which three sections take the block path, and 1024
    // fills one block. A longer call would be split, while ComposedBlock does just one block.
    for (const int32_t len : {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 29, 30, 1024}) {
        StateHolder filtered, composed;
        ASSERT_EQ(vkIirCreateBiquad64(filtered.Out(&vkIirFree64), taps.data(), 3, delay), vkOk);
        ASSERT_EQ(vkIirCreateBiquad64(composed.Out(&vkIirFree64), taps.data(), 3, delay), vkOk);
        const std::vector<float> x = Noise(len, len);
        std::vector<float> a(len), b(len);
        ASSERT_EQ(vkIirFilter64(x.data(), a.data(), len, filtered.get()), vkOk);
        ComposedBlock(x.data(), b.data(), len, composed.get(), kernels);
        EXPECT_EQ(a, b) << len;
        EXPECT_EQ(std::memcmp(filtered.get()->d.delayLine, composed.get()->d.delayLine, 6 * sizeof(double)),
                  0)
            << len;
    }
}

TEST_P(Filter64Kernels, FeedForwardSumsEveryOrderAlikeForEverySampleTypeAndAddress) {
    const VkIirFilter64KernelRow& kernels = *vkIirFilter64KernelTable[GetParam()];
    for (int32_t m = 0; m <= 7; ++m) {
        const std::vector<double> taps = StableDirectTaps(m);
        StateHolder state;
        ASSERT_EQ(vkIirCreateDirect64(state.Out(&vkIirFree64), taps.data(), m, nullptr), vkOk);
        const double* table = state.get()->d.feedForward;
        for (int32_t count = 0; count <= 19; ++count) {
            // Output j reads src[j] to src[j + m], the newest with b0: for m = 2, w[0] = b0 src[2]
            // + b1 src[1] + b2 src[0]. So count outputs need count + m samples.
            const std::vector<float> src = Noise(count + m, 30 + count);
            alignas(16) double w[24], wd[24];
            std::fill(w, w + 24, 5.0);
            kernels.feedForward64(src.data(), w, count, table, m);
            for (int32_t j = 0; j < count; ++j) {
                long double sum = 0, size = 0;
                for (int32_t k = 0; k <= m; ++k) {
                    sum += static_cast<long double>(taps[k]) * src[j + m - k];
                    // The sum of the magnitudes scales the bound below. Terms of opposite sign may
                    // cancel, and a bound relative to the small sum itself would then be too
                    // strict for double arithmetic.
                    size += std::fabs(static_cast<long double>(taps[k]) * src[j + m - k]);
                }
                ASSERT_LE(std::fabs(w[j] - sum), 1e-15L * size) << m << " " << count << " " << j;
            }
            EXPECT_EQ(w[count], 5.0) << "wrote past the end";
            // Double samples at any address take the same sums.
            alignas(16) unsigned char bytes[8 * 32];
            // Offsets in bytes: 0 is aligned to 16, 8 only to a double, 1 to neither. At most 26
            // samples are stored, 208 bytes plus the offset, within the 256.
            for (const size_t offset : {0u, 8u, 1u}) {
                for (size_t i = 0; i < src.size(); ++i) {
                    // Widening a float to double is exact, so these sums must match those of the
                    // float samples bit for bit.
                    const double v = src[i];
                    std::memcpy(bytes + offset + 8 * i, &v, 8);
                }
                kernels.feedForward64Double(reinterpret_cast<const double*>(bytes + offset), wd, count, table,
                                            m);
                EXPECT_EQ(std::memcmp(w, wd, count * sizeof(double)), 0)
                    << m << " " << count << " " << offset;
            }
        }
    }
}

TEST_P(Filter64Kernels, FeedbackContinuesTheRecursionFromTheHistory) {
    const VkIirFilter64KernelRow& kernels = *vkIirFilter64KernelTable[GetParam()];
    for (int32_t m = 1; m <= 7; ++m) {
        const std::vector<double> taps = StableDirectTaps(m);
        StateHolder state;
        ASSERT_EQ(vkIirCreateDirect64(state.Out(&vkIirFree64), taps.data(), m, nullptr), vkOk);
        const double* table = state.get()->d.feedback[1];
        for (int32_t count = 0; count <= 19; ++count) {
            alignas(16) double w[20];
            const std::vector<float> noise = Noise(count + m, 50 + count);
            for (int32_t j = 0; j < count; ++j)
                w[j] = noise[m + j];
            // The layout is m earlier outputs, count new ones, then one guard. y and y2 start
            // alike, so both kernels run from the same history.
            std::vector<double> y(m + count + 1, 3.0), y2(m + count + 1, 3.0);
            std::vector<float> dst(m + count + 1, 7.0f);
            for (int32_t i = 0; i < m; ++i)
                y[i] = y2[i] = noise[i];
            kernels.feedback64Double(w, y.data(), count, table, m);
            kernels.feedback64(w, y2.data(), count, table, m, dst.data());
            std::vector<long double> exact(y.begin(), y.begin() + m);
            for (int32_t j = 0; j < count; ++j) {
                long double v = w[j];
                // Subtracts a_i / a0 times the output i places back: for m = 2 and j = 0, a1 meets
                // exact[1] and a2 meets exact[0]. exact goes on from its own values, not from the
                // kernel's, so accumulated errors count too.
                for (int32_t i = 1; i <= m; ++i)
                    v -= static_cast<long double>(taps[m + 1 + i]) / taps[m + 1] * exact[m + j - i];
                exact.push_back(v);
                ASSERT_NEAR(y[m + j], v, 1e-13L) << m << " " << count << " " << j;
                ASSERT_EQ(y2[m + j], y[m + j]) << m << " " << count << " " << j;
                ASSERT_EQ(dst[m + j], static_cast<float>(y[m + j])) << m << " " << count << " " << j;
            }
            EXPECT_EQ(y[m + count], 3.0) << "wrote past the end";
            EXPECT_EQ(dst[m + count], 7.0f) << "wrote past the end";
            // The kernel starts writing dst at index m. The m places before it belong to the
            // caller, as in ComposedBlock, which stores the first two outputs itself.
            for (int32_t i = 0; i < m; ++i)
                EXPECT_EQ(dst[i], 7.0f) << "wrote the caller's outputs";
        }
    }
}

TEST_P(Filter64Kernels, TwoOutputStepStoresTheUnroundedOutputAtOrderZeroToo) {
    const VkIirFilter64KernelRow& kernels = *vkIirFilter64KernelTable[GetParam()];
    for (const int32_t m : {0, 1, 3}) {
        std::vector<double> taps = StableDirectTaps(m);
        // 0.3 is no binary fraction: as a float it is off by about 1.2e-8, so an output that had
        // gone through float would miss the 1e-15 bound on yd.
        taps[0] = 0.3;
        // Two states, because a step advances the memory; with a shared one the second kernel
        // would start from a different past.
        StateHolder a, b;
        ASSERT_EQ(vkIirCreateDirect64(a.Out(&vkIirFree64), taps.data(), m, nullptr), vkOk);
        ASSERT_EQ(vkIirCreateDirect64(b.Out(&vkIirFree64), taps.data(), m, nullptr), vkOk);
        WideDirectOracle oracle(taps);
        for (const float x : {1.0f, -0.5f, 0.25f}) {
            float y = 0, y2 = 0;
            double yd = 0;
            kernels.directStep64AndDouble(x, &y, &yd, a.get());
            kernels.directStep64(x, &y2, b.get());
            EXPECT_NEAR(yd, static_cast<double>(oracle.Next(x)), 1e-15) << m;
            EXPECT_EQ(y, static_cast<float>(yd)) << m;
            EXPECT_EQ(y2, y) << m;
        }
        if (m == 0) {
            EXPECT_EQ(a.get()->d.delayLine[0], 0.0);
        }
    }
}

IIR_ON_VECTOR_INDICES(Filter64Kernels);

} // namespace
