// Float-tap states over 16-bit samples at the vector indices: the conversion of the outputs, the block
// procedures against long-double filters, the kernels on their own, and the two groups of recursions.

#include "WideOracle.h"

#include "vectorkit/iir/vkIirInt16.h"
#include "vectorkit/iir/vkIirOperations.h"

#include <cstring>
#include <limits>

namespace {

using namespace iirtest;

/// The taps as float states hold them (a0 = 1 keeps them unscaled).
std::vector<Biquad> FloatTaps(std::vector<Biquad> sections) {
    // The sections arrive by value, so the caller's taps stay as they are. Rounding to float and
    // back leaves each double equal to the tap a float state works with, so a difference from the
    // long-double filter comes from the arithmetic and not from the tap itself.
    for (Biquad& s : sections)
        for (double* t : {&s.b0, &s.b1, &s.b2, &s.a0, &s.a1, &s.a2})
            *t = static_cast<float>(*t);
    return sections;
}

// The same narrowing for direct-form taps, laid out as b0..bm followed by a0..am. It has to happen
// before the taps go to both the state and the long-double filter, or the two would run slightly
// different recursions.
std::vector<double> FloatTaps(std::vector<double> taps) {
    for (double& t : taps)
        t = static_cast<float>(t);
    return taps;
}

// Scales the noise and cuts it toward zero, so 2.9 becomes 2 and -2.9 becomes -2. The amplitude
// has to keep each product inside int16_t, because converting an out-of-range float is undefined.
// Equal n and seed are meant to reproduce a sequence.
std::vector<int16_t> Samples(size_t n, unsigned seed, float amplitude) {
    std::vector<int16_t> x;
    for (const float v : Noise(n, seed))
        x.push_back(static_cast<int16_t>(v * amplitude));
    return x;
}

class Int16 : public VectorIndex {
protected:
    // The row is taken straight from the table by the test parameter, so each case exercises the
    // kernels of that index and not the ones a dispatcher would choose.
    const VkIirInt16Row& Kernels() const { return *vkIirInt16Table[GetParam()]; }
};

// One step of an order 0 filter: b0 * x is scaled by 2^-k, rounded and limited to 16 bits. For
// example 1.0 * 5 with k = 1 is 2.5, which gives 2, and 1.0 * 20000 with k = -1 is 40000, which
// gives 32767.
struct Conversion {
    float b0;
    int16_t x;
    int32_t k;
    int16_t expected;
};

// Ties separate rounding to even from rounding away from zero: 2.5 must give 2 and 3.5 must give
// 4. The products of 1e10 do not fit even in 32 bits, so they show that the limit holds for values
// an intermediate int32_t could not carry. NaN has a fixed result too, -32768.
TEST_P(Int16, OutputsRoundToEvenAndSaturate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Conversion cases[] = {
        {0.5f, 5, 0, 2},
        {0.5f, 7, 0, 4},
        {0.5f, -5, 0, -2},
        {1.0f + 0x1p-17f, 32767, 0, 32767},   // 32767.25
        {1.25f, 26214, 0, 32767},             // 32767.5 rounds to 32768 and saturates
        {1.0f + 0x1p-16f, -32768, 0, -32768}, // -32768.5
        {1e6f, 10000, 0, 32767},
        {1e6f, -10000, 0, -32768},
        {nan, 1, 0, -32768},
        {1.0f, 5, 1, 2},
        {1.0f, 20000, -1, 32767},
    };
    for (const Conversion& c : cases) {
        // Order 0 needs just b0 and a0, and a0 = 1 leaves the gain unscaled.
        const float taps[2] = {c.b0, 1.0f};
        StateHolder state;
        ASSERT_EQ(vkIirCreateDirect(state.Out(), taps, 0, nullptr), vkOk);
        int16_t out = 0, plain = 0;
        float y = 0;
        // Both forms of the step get the same input. The first also hands out the float from
        // before scaling, which must therefore not depend on k.
        Kernels().directStepInt16AndFloat(c.x, &out, &y, state.get(), c.k);
        Kernels().directStepInt16(c.x, &plain, state.get(), c.k);
        EXPECT_EQ(out, c.expected) << c.b0 << " x " << c.x << " k " << c.k;
        EXPECT_EQ(plain, c.expected) << c.b0 << " x " << c.x << " k " << c.k;
        // NaN compares unequal to itself, so the equality below can be asked only of the other
        // gains.
        if (!std::isnan(c.b0)) {
            EXPECT_EQ(y, c.x * c.b0) << "the unscaled output";
        }
        // With order 0 there is nothing to remember, so the delay line must still be zero even
        // after a NaN or a huge product.
        EXPECT_EQ(state.get()->f.delayLine[0], 0.0f);
    }
}

TEST_P(Int16, BlockProceduresFollowTheLongDoubleFilters) {
    const std::vector<Biquad> four = FloatTaps(FourSections());
    for (const int32_t k : {2, -1}) {
        for (const int32_t count : {1, 2, 3, 5}) {
            for (const bool isBiquad : {true, false}) {
                // Only four sections exist, so a cascade of 5 would read past the end of the
                // vector; that count is run for the direct form alone.
                if (isBiquad && count > 3)
                    continue;
                const std::vector<Biquad> sections(four.begin(), four.begin() + (isBiquad ? count : 0));
                const std::vector<double> direct = FloatTaps(StableDirectTaps(count));
                // The lengths below sit at and just above this multiple of the order, besides one
                // sample and two long runs. For count = 3 they are 1, 12, 13, 14, 17, 1025 and
                // 2500.
                const int32_t perSample = 4 * count;
                for (const int32_t len :
                     {1, perSample, perSample + 1, perSample + 2, perSample + 5, 1025, 2500}) {
                    StateHolder state;
                    if (isBiquad) {
                        const std::vector<float> taps = TapsOf(sections);
                        ASSERT_EQ(vkIirCreateBiquad(state.Out(), taps.data(), count, nullptr), vkOk);
                    } else {
                        const std::vector<float> taps(direct.begin(), direct.end());
                        ASSERT_EQ(vkIirCreateDirect(state.Out(), taps.data(), count, nullptr), vkOk);
                    }
                    WideCascadeOracle cascade(sections);
                    // The state and the long-double filters are created outside the call loop, so
                    // the second call is correct only if the first one left the right memory
                    // behind.
                    WideDirectOracle recursion(direct);
                    // The second call goes on from the first, in place.
                    for (unsigned call = 0; call < 2; ++call) {
                        std::vector<int16_t> x = Samples(len, 7 * len + call, 6000.0f);
                        // The exact outputs must be computed before the kernel runs, since the
                        // second call writes its results over x.
                        const std::vector<long double> exact = isBiquad ? cascade.Run(x) : recursion.Run(x);
                        // One element more than the kernel may write, holding 77 as a marker for
                        // the check after the loop.
                        std::vector<int16_t> out(len + 1, 77);
                        int16_t* dst = call == 0 ? out.data() : x.data();
                        if (isBiquad)
                            Kernels().filterBiquad(x.data(), dst, len, state.get(), k);
                        else
                            Kernels().filterDirect(x.data(), dst, len, state.get(), k);
                        // A difference of 1 is allowed because float rounding can push a value
                        // near a half to the other side: 2.4999 and 2.5001 become 2 and 3.
                        for (int32_t i = 0; i < len; ++i)
                            ASSERT_LE(std::abs(dst[i] - RoundedOutput<int16_t>(exact[i], k, -32768)), 1)
                                << (isBiquad ? "biquad " : "direct ") << count << " length " << len << " k "
                                << k << " call " << call << " at " << i;
                        EXPECT_EQ(out[len], 77) << "wrote past the end";
                    }
                }
            }
        }
    }
}

// Runs the same 1000 samples through two equal states, once in a single call and once in pieces,
// then compares both the outputs and the delay lines. This catches a path for short lengths that
// stores its memory differently from the path for long ones.
TEST_P(Int16, CallsOfAnyLengthLeaveTheMemoryOfOneCall) {
    const std::vector<int16_t> x = Samples(1000, 5, 8000.0f);
    const std::vector<float> biquad = TapsOf(FourSections());
    const std::vector<double> direct64 = FloatTaps(StableDirectTaps(3));
    const std::vector<float> direct(direct64.begin(), direct64.end());
    for (const bool isBiquad : {true, false}) {
        StateHolder whole, pieces;
        for (StateHolder* holder : {&whole, &pieces})
            ASSERT_EQ(isBiquad ? vkIirCreateBiquad(holder->Out(), biquad.data(), 4, nullptr)
                               : vkIirCreateDirect(holder->Out(), direct.data(), 3, nullptr),
                      vkOk);
        const auto run = isBiquad ? Kernels().filterBiquad : Kernels().filterDirect;
        std::vector<int16_t> a(1000), b(1000);
        run(x.data(), a.data(), 1000, whole.get(), 0);
        int32_t at = 0;
        // The pieces add up to exactly 1000. They mix very short lengths with ones at and next to
        // 16, so later pieces start at odd positions in the data.
        for (const int32_t len : {1, 2, 3, 16, 17, 4, 13, 944}) {
            run(x.data() + at, b.data() + at, len, pieces.get(), 0);
            at += len;
        }
        for (int32_t i = 0; i < 1000; ++i)
            ASSERT_LE(std::abs(a[i] - b[i]), 1) << isBiquad << " at " << i;
        // The two runs may group their float operations differently, so the memories need not
        // match bit for bit. The bound is relative above 1 and absolute below: a value of 500 may
        // differ by 0.01, a value of 0.1 by 0.00002.
        for (int32_t i = 0; i < whole.get()->delayLength; ++i)
            EXPECT_NEAR(whole.get()->f.delayLine[i], pieces.get()->f.delayLine[i],
                        2e-5f * std::max(1.0f, std::fabs(whole.get()->f.delayLine[i])))
                << isBiquad << " " << i;
    }
}

// The kernel computes w[i] as the sum of b[j] * x[i + m - j] for j = 0..m. The input thus starts
// with m earlier samples and holds count + m in all; with m = 2, w[0] is b0 * x[2] + b1 * x[1] +
// b2 * x[0].
TEST_P(Int16, FeedForwardSumsEveryOrderAsTheFloatSectionKernelDoes) {
    for (int32_t m = 0; m <= 6; ++m) {
        const std::vector<double> taps64 = FloatTaps(StableDirectTaps(m));
        const std::vector<float> taps(taps64.begin(), taps64.end());
        StateHolder state;
        ASSERT_EQ(vkIirCreateDirect(state.Out(), taps.data(), m, nullptr), vkOk);
        const float* table = state.get()->f.feedForward;
        for (int32_t count = 0; count <= 20; ++count) {
            const std::vector<int16_t> x = Samples(count + m, 40 + count, 30000.0f);
            alignas(16) float w[24];
            // The fill marks the slots past the outputs; count reaches 20, so w[count] still lies
            // inside the 24 elements.
            std::fill(w, w + 24, 5.0f);
            Kernels().feedForwardInt16(x.data(), w, count, table, m);
            for (int32_t i = 0; i < count; ++i) {
                long double sum = 0, size = 0;
                for (int32_t j = 0; j <= m; ++j) {
                    sum += static_cast<long double>(taps[j]) * x[i + m - j];
                    // The error is measured against the sum of the magnitudes and not against the
                    // sum itself, which can come close to zero when terms cancel although each
                    // term carries its own rounding.
                    size += std::fabs(static_cast<long double>(taps[j]) * x[i + m - j]);
                }
                ASSERT_LE(std::fabs(w[i] - sum), 1e-6L * size) << m << " " << count << " " << i;
            }
            EXPECT_EQ(w[count], 5.0f) << "wrote past the end";
        }
    }
    // A section's sums from 16-bit samples and from the same samples as floats.
    const std::vector<float> section = TapsOf(FloatTaps({FourSections()[3]}));
    StateHolder biquad;
    ASSERT_EQ(vkIirCreateBiquad(biquad.Out(), section.data(), 1, nullptr), vkOk);
    const std::vector<int16_t> x = Samples(40, 3, 30000.0f);
    const std::vector<float> xf(x.begin(), x.end());
    alignas(16) float w16[40], wf[40];
    Kernels().biquadFeedForwardInt16(x.data(), w16, 38, biquad.get()->f.feedForward);
    Kernels().biquadFeedForward(xf.data(), wf, 38, biquad.get()->f.feedForward);
    // 40 samples give 38 sums, so the last two floats of both arrays are unwritten and stay out of
    // the comparison. Every 16-bit integer is exact as a float, which is why the results can be
    // asked to agree bit for bit.
    EXPECT_EQ(std::memcmp(w16, wf, sizeof w16 - 2 * sizeof(float)), 0);
}

TEST_P(Int16, FeedbackConvertsEveryOutputOfTheRecursion) {
    // The table form must match the kernel's body. With the wrong form the feed-forward value
    // would be counted twice or left out.
    const bool zeroDiagonal = GetParam() >= vkIndexSsse3;
    for (int32_t m = 1; m <= 5; ++m) {
        const std::vector<double> taps64 = FloatTaps(StableDirectTaps(m));
        const std::vector<float> taps(taps64.begin(), taps64.end());
        StateHolder state;
        ASSERT_EQ(vkIirCreateDirect(state.Out(), taps.data(), m, nullptr), vkOk);
        const float* table = state.get()->f.feedback[zeroDiagonal ? 0 : 1];
        for (const int32_t count : {0, 1, 3, 4, 7, 8, 13}) {
            const std::vector<float> noise = Noise(m + count, 60 + count, 3000.0f);
            alignas(16) float w[16];
            // The first m elements are the earlier outputs the recursion starts from, the next
            // count elements receive the new ones, and the last is a marker.
            std::vector<float> yf(noise.begin(), noise.begin() + m);
            yf.resize(m + count + 1, 9.0f);
            for (int32_t j = 0; j < count; ++j)
                w[j] = noise[m + j];
            std::vector<int16_t> out(m + count + 1, 7);
            Kernels().feedbackInt16(w, yf.data(), count, table, m, out.data(), 1);
            std::vector<long double> exact(yf.begin(), yf.begin() + m);
            for (int32_t j = 0; j < count; ++j) {
                // The reference recursion: w[j] minus a[i] times the output i steps back. a0 sits
                // at taps[m + 1], so for m = 2 the factors a1 and a2 are taps[4] and taps[5].
                long double v = w[j];
                for (int32_t i = 1; i <= m; ++i)
                    v -= static_cast<long double>(taps[m + 1 + i]) * exact[m + j - i];
                exact.push_back(v);
                ASSERT_NEAR(yf[m + j], v, 1e-5L * 3000 * 20) << m << " " << count << " " << j;
                // The expected integer comes from the kernel's own float output, so the conversion
                // is checked exactly, apart from the recursion error allowed above.
                ASSERT_EQ(out[m + j], RoundedOutput<int16_t>(yf[m + j], 1, -32768)) << m << " " << count;
            }
            EXPECT_EQ(yf[m + count], 9.0f) << "wrote past the end";
            EXPECT_EQ(out[m + count], 7) << "wrote past the end";
            EXPECT_EQ(out[m - 1], 7) << "wrote the caller's outputs";
        }
    }
}

IIR_ON_VECTOR_INDICES(Int16);

/// The recursions of indices 1 and 2 read the look-ahead tables with the unit diagonal, those of indices 3
/// to 5 the ones with the zero diagonal and add the feed-forward values themselves: each from its own
/// form, both give the same sums, so every vector index computes alike.
TEST(Int16Groups, BothBodiesComputeAlikeFromTheirOwnTableForms) {
    const std::vector<float> taps = TapsOf(FourSections());
    StateHolder state;
    ASSERT_EQ(vkIirCreateBiquad(state.Out(), taps.data(), 4, nullptr), vkOk);
    const VkIirRegions<float>& r = state.get()->f;
    const std::vector<float> x = Noise(400, 31, 1000.0f);
    const std::vector<int16_t> x16 = Samples(400, 31, 1000.0f);
    std::vector<std::vector<float>> recursions;
    std::vector<std::vector<int16_t>> filtered;
    // All supported vector indices run within one test, because their results are compared with
    // each other and not with a reference.
    for (int32_t index = 1; index <= vkSupportedCpuIndex(); ++index) {
        const VkIirInt16Row& kernels = *vkIirInt16Table[index];
        const float* table = r.feedback[index >= vkIndexSsse3 ? 0 : 1] + 60;
        alignas(16) float w[400];
        kernels.biquadFeedForward(x.data(), w, 398, r.feedForward + 36);
        // The first two values act as the earlier outputs. Both vectors start alike, so they can
        // be compared whole after the two feedback kernels have run.
        std::vector<float> y(x.begin(), x.begin() + 2), yf(x.begin(), x.begin() + 2);
        y.resize(400);
        yf.resize(400);
        kernels.biquadFeedback(w, y.data(), 398, table);
        std::vector<int16_t> out(400);
        kernels.biquadFeedbackInt16(w, yf.data(), 398, table, out.data(), 0);
        EXPECT_EQ(yf, y) << index;
        recursions.push_back(y);
        // Each index needs a new state, since a used one would carry the delay line of the index
        // before.
        StateHolder fresh;
        ASSERT_EQ(vkIirCreateBiquad(fresh.Out(), taps.data(), 4, nullptr), vkOk);
        filtered.emplace_back(400);
        kernels.filterBiquad(x16.data(), filtered.back().data(), 400, fresh.get(), -3);
    }
    // Entry i belongs to index i + 1 and is held against index 1, with exact equality. If index 1
    // is the only one supported, there is nothing to compare.
    for (size_t i = 1; i < recursions.size(); ++i) {
        EXPECT_EQ(recursions[i], recursions[0]) << "index " << i + 1;
        EXPECT_EQ(filtered[i], filtered[0]) << "index " << i + 1;
    }
}

} // namespace
