// Complex samples through complex float taps at the vector indices: the steps on both sides of their table
// paths, the 16-bit conversion part by part, the block kernels and the block procedures, against long-double
// filters.

#include "ComplexOracle.h"

#include "vectorkit/iir/vkIirComplex.h"
#include "vectorkit/iir/vkIirOperations.h"

#include <cstring>
#include <limits>

namespace {

using namespace iirtest;

// Runs the float-tap kernels of the CPU index under test. The tests share the table row but create
// their own states, so none depends on what another left in a delay line.
class ComplexFilter : public VectorIndex {
protected:
    const VkIirComplexRow& Kernels() const { return *vkIirComplexTable[GetParam()]; }
};

LComplex ValueOf(const VkComplex32& c) {
    return {c.re, c.im};
}
VkComplex32 FloatOf(LComplex v) {
    return {static_cast<float>(v.real()), static_cast<float>(v.imag())};
}
// The casts cut towards zero, so this expects whole values within 16 bits, as WholeNoise delivers
// for the amplitudes used here.
VkComplex16 Int16Of(LComplex v) {
    return {static_cast<int16_t>(v.real()), static_cast<int16_t>(v.imag())};
}

// count is the order of a direct form or the number of sections of a cascade. Beyond four sections
// the same four real sections come round again, each turned by a different angle.
std::vector<VkComplex32> FloatTapsOf(bool isBiquad, int32_t count) {
    return AsTaps<VkComplex32>(isBiquad ? ComplexBiquadTaps(count) : ComplexDirectTaps(count));
}

// The holder receives the release function of the complex float kinds, since others refuse such a
// state. Without a delay line the filter starts at rest, like the oracles.
VkStatus Create(StateHolder& holder, bool isBiquad, const std::vector<VkComplex32>& taps, int32_t count) {
    return isBiquad ? vkIirCreateComplexBiquad(holder.Out(&vkIirFreeComplex), taps.data(), count, nullptr)
                    : vkIirCreateComplexDirect(holder.Out(&vkIirFreeComplex), taps.data(), count, nullptr);
}

/// Whole-numbered complex samples within 16 bits.
std::vector<LComplex> WholeNoise(size_t n, unsigned seed, float amplitude) {
    std::vector<LComplex> x;
    for (const LComplex& v : ComplexNoise(n, seed, amplitude))
        x.emplace_back(std::round(v.real()), std::round(v.imag()));
    return x;
}

::testing::AssertionResult Near16(const VkComplex16& out, LComplex v, int32_t k, int32_t slack) {
    // NaN is expected as the lower limit, -32768, unlike the complex double kernels, which give
    // the upper one. k is the scale exponent: 1 halves the value and -1 doubles it.
    const int32_t re = RoundedOutput<int16_t>(v.real(), k, -32768),
                  im = RoundedOutput<int16_t>(v.imag(), k, -32768);
    // A slack of 0 fits where v is the filter's own float output. Against the oracle, a value
    // close to a tie may round to the neighbouring integer, so 1 is needed there.
    if (std::abs(out.re - re) <= slack && std::abs(out.im - im) <= slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << out.re << ", " << out.im << ") for (" << re << ", " << im << ")";
}

// The float step is compared with the oracle within a tolerance. The 16-bit steps must then run
// the same floats and convert them exactly, which separates filtering errors from conversion
// errors.
TEST_P(ComplexFilter, StepsFollowTheLongDoubleFiltersOnBothSidesOfTheirTables) {
    // Orders 3 and 4, cascades of 4 and 5 sections: the last from the taps, the first from the tables.
    for (const bool isBiquad : {false, true}) {
        // Direct forms start at order 0, a plain gain, while a cascade has at least one section.
        for (int32_t count = isBiquad ? 1 : 0; count <= 6; ++count) {
            const std::vector<VkComplex32> taps = FloatTapsOf(isBiquad, count);
            const std::vector<LComplex> exactTaps = Exactly(taps);
            // Each kernel advances the delay line of the state it is given, so the three run on
            // separate states created from the same taps.
            StateHolder asFloat, as16, as16AndFloat;
            ASSERT_EQ(Create(asFloat, isBiquad, taps, count), vkOk);
            ASSERT_EQ(Create(as16, isBiquad, taps, count), vkOk);
            ASSERT_EQ(Create(as16AndFloat, isBiquad, taps, count), vkOk);
            ComplexDirectOracle direct(isBiquad ? std::vector<LComplex>{1, 1} : exactTaps);
            ComplexCascadeOracle cascade(isBiquad ? exactTaps : std::vector<LComplex>{});
            const std::vector<LComplex> x = WholeNoise(120, 11 + count, 400.0f);
            long double size = 1;
            for (size_t i = 0; i < x.size(); ++i) {
                const LComplex exact = isBiquad ? cascade.Next(x[i]) : direct.Next(x[i]);
                // The bound follows the largest output so far, not the current one. The rounding
                // error of a large output stays in the recursion and can outweigh a small output
                // that comes later.
                size = std::max(size, std::abs(exact));
                VkComplex32 y{}, yf{};
                VkComplex16 y16{}, y16b{};
                if (isBiquad) {
                    Kernels().biquadStepComplex(FloatOf(x[i]), &y, asFloat.get());
                    Kernels().biquadStepComplexInt16(Int16Of(x[i]), &y16, as16.get(), 1);
                } else {
                    Kernels().directStepComplex(FloatOf(x[i]), &y, asFloat.get());
                    Kernels().directStepComplexInt16(Int16Of(x[i]), &y16, as16.get(), 1);
                    Kernels().directStepComplexInt16AndFloat(Int16Of(x[i]), &y16b, &yf, as16AndFloat.get(),
                                                             1);
                    // The 16-bit samples run the same floats.
                    ASSERT_EQ(std::memcmp(&yf, &y, sizeof y), 0) << count << " at " << i;
                    ASSERT_EQ(std::memcmp(&y16b, &y16, sizeof y16), 0) << count << " at " << i;
                }
                ASSERT_LE(std::abs(ValueOf(y) - exact), 1e-5L * size)
                    << (isBiquad ? "biquad " : "direct ") << count << " at " << i;
                // The conversion of the float output itself, exactly.
                ASSERT_TRUE(Near16(y16, ValueOf(y), 1, 0))
                    << (isBiquad ? "biquad " : "direct ") << count << " at " << i;
            }
        }
    }
}

TEST_P(ComplexFilter, SixteenBitOutputsConvertPartByPart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float b0;
        VkComplex16 x;
        int32_t k;
        VkComplex16 expected;
    };
    // 2 * 20000 = 40000 is limited to 32767 while the other part stays 6, so the parts are limited
    // independently. Ties go to even: 2.5 gives 2 and 3.5 gives 4. k = 1 turns 5 and -5 into 2.5
    // and -2.5, hence 2 and -2. k = -1 doubles: 20000 reaches the limit and 1 becomes 2.
    const Case cases[] = {
        {2.0f, {20000, 3}, 0, {32767, 6}},  {2.0f, {-20000, -3}, 0, {-32768, -6}},
        {0.5f, {5, 7}, 0, {2, 4}},          {1.0f, {5, -5}, 1, {2, -2}},
        {1.0f, {20000, 1}, -1, {32767, 2}}, {nan, {1, 1}, 0, {-32768, -32768}},
    };
    for (const Case& c : cases) {
        // An order of 0 takes just b0 and a0, so the output before scaling is b0 times the sample,
        // with no history involved.
        const VkComplex32 taps[2] = {{c.b0, 0}, {1, 0}};
        StateHolder state;
        ASSERT_EQ(vkIirCreateComplexDirect(state.Out(&vkIirFreeComplex), taps, 0, nullptr), vkOk);
        VkComplex16 out{};
        VkComplex32 unscaled{};
        Kernels().directStepComplexInt16AndFloat(c.x, &out, &unscaled, state.get(), c.k);
        EXPECT_EQ(out.re, c.expected.re) << c.b0 << " k " << c.k;
        EXPECT_EQ(out.im, c.expected.im) << c.b0 << " k " << c.k;
        // The float output is taken before scaling and limiting: for b0 = 2 and x = 20000 it is
        // 40000, although the 16-bit output is 32767. NaN is skipped because it never compares
        // equal.
        if (!std::isnan(c.b0)) {
            EXPECT_EQ(unscaled.re, c.b0 * c.x.re);
            EXPECT_EQ(unscaled.im, c.b0 * c.x.im);
        }
    }
}

// Tests the sums b0 x[i + m] + ... + bm x[i] without any recursion. The float kernel is measured
// against long double, and the 16-bit kernel and a shifted source must then reproduce its bytes.
TEST_P(ComplexFilter, FeedForwardSumsEveryOrderAlikeForBothSampleTypesAndAddresses) {
    for (int32_t m = 0; m <= 5; ++m) {
        const std::vector<VkComplex32> taps = FloatTapsOf(false, m);
        StateHolder state;
        ASSERT_EQ(vkIirCreateComplexDirect(state.Out(&vkIirFreeComplex), taps.data(), m, nullptr), vkOk);
        const float* table = state.get()->f.feedForward;
        const float* t = state.get()->f.taps;
        for (int32_t count = 0; count <= 9; ++count) {
            // The first m samples are history for the first output. With m = 0 and count = 0 there
            // are no samples at all.
            const std::vector<LComplex> x = WholeNoise(count + m, 80 + count, 30000.0f);
            std::vector<VkComplex32> xf;
            std::vector<VkComplex16> x16;
            for (const LComplex& v : x) {
                xf.push_back(FloatOf(v));
                x16.push_back(Int16Of(v));
            }
            alignas(16) VkComplex32 w[12], other[12];
            std::fill(w, w + 12, VkComplex32{5, 5});
            Kernels().feedForwardComplex(xf.data(), w, count, table, m);
            for (int32_t i = 0; i < count; ++i) {
                LComplex sum = 0;
                long double size = 0;
                for (int32_t k = 0; k <= m; ++k) {
                    const LComplex product = LComplex(t[2 * k], t[2 * k + 1]) * x[i + m - k];
                    sum += product;
                    // Adding up the magnitudes keeps the tolerance meaningful when the products
                    // cancel: the rounding error depends on their size, not on that of the sum.
                    size += std::abs(product);
                }
                ASSERT_LE(std::abs(ValueOf(w[i]) - sum), 2e-6L * size) << m << " " << count << " " << i;
            }
            EXPECT_EQ(w[count].re, 5.0f) << "wrote past the end";
            const size_t bytes = count * sizeof(VkComplex32);
            // Whole values up to 30000 convert to float without loss, so the 16-bit kernel has the
            // same operands and can be held to identical bytes.
            Kernels().feedForwardComplexInt16(x16.data(), other, count, table, m);
            EXPECT_EQ(std::memcmp(other, w, bytes), 0) << m << " " << count;
            alignas(16) unsigned char at8[8 * 16 + 8];
            // An empty vector may return a null data(), which memcpy must not be given even for a
            // length of zero.
            if (!xf.empty())
                std::memcpy(at8 + 8, xf.data(), xf.size() * sizeof(VkComplex32));
            // The source lies one complex float past a 16-byte boundary, an address that any
            // element of a caller's array may have. The largest case, 14 samples, ends at byte 120
            // of the 136.
            Kernels().feedForwardComplex(reinterpret_cast<const VkComplex32*>(at8 + 8), other, count, table,
                                         m);
            EXPECT_EQ(std::memcmp(other, w, bytes), 0) << m << " " << count << " from 8 bytes past";
        }
    }
}

TEST_P(ComplexFilter, FeedbackContinuesTheRecursionAndConvertsEveryOutput) {
    for (int32_t m = 1; m <= 5; ++m) {
        const std::vector<VkComplex32> taps = FloatTapsOf(false, m);
        StateHolder state;
        ASSERT_EQ(vkIirCreateComplexDirect(state.Out(&vkIirFreeComplex), taps.data(), m, nullptr), vkOk);
        const float* table = state.get()->f.feedback[0];
        const float* t = state.get()->f.taps;
        // The feedback table holds weights for groups of four outputs, so counts up to 13 cover no
        // group, up to three whole groups, and every remainder.
        for (int32_t count = 0; count <= 13; ++count) {
            const std::vector<LComplex> noise = ComplexNoise(m + count, 90 + count, 3000.0f);
            alignas(16) VkComplex32 w[14];
            std::vector<VkComplex32> y(m + count + 1, VkComplex32{9, 9});
            // The first m values are earlier outputs in y and the rest the feed-forward results in
            // w. With m = 2 and count = 3, noise[2] becomes w[0], from which y[2] is computed.
            for (int32_t i = 0; i < m + count; ++i)
                (i < m ? y[i] : w[i - m]) = FloatOf(noise[i]);
            std::vector<VkComplex32> yf = y;
            std::vector<VkComplex16> out(m + count + 1, VkComplex16{7, 7});
            Kernels().feedbackComplex(w, y.data(), count, table, m);
            Kernels().feedbackComplexInt16(w, yf.data(), count, table, m, out.data(), 2);
            std::vector<LComplex> exact;
            for (int32_t i = 0; i < m; ++i)
                exact.push_back(ValueOf(y[i]));
            for (int32_t i = 0; i < count; ++i) {
                LComplex v = ValueOf(w[i]);
                // The stored taps are b0 ... bm followed by a1 ... am, so complex tap m + k is ak.
                // The sum uses the oracle's own outputs, not those of the kernel.
                for (int32_t k = 1; k <= m; ++k)
                    v -= LComplex(t[2 * (m + k)], t[2 * (m + k) + 1]) * exact[m + i - k];
                exact.push_back(v);
                // The bound is absolute, 1e-5 * 3000 * 10 = 0.3, set from the noise amplitude and
                // not from the single output.
                ASSERT_LE(std::abs(ValueOf(y[m + i]) - v), 1e-5L * 3000 * 10)
                    << m << " " << count << " " << i;
                ASSERT_EQ(std::memcmp(&yf[m + i], &y[m + i], sizeof y[0]), 0)
                    << m << " " << count << " " << i;
                ASSERT_TRUE(Near16(out[m + i], ValueOf(y[m + i]), 2, 0)) << m << " " << count << " " << i;
            }
            EXPECT_EQ(y[m + count].re, 9.0f) << "wrote past the end";
            EXPECT_EQ(out[m + count].re, 7) << "wrote past the end";
            // The 16-bit outputs use the same index as y and start at m. The place just before
            // them belongs to an earlier output and must keep its value.
            EXPECT_EQ(out[m - 1].im, 7) << "wrote the caller's outputs";
        }
    }
}

TEST_P(ComplexFilter, BlockProceduresFollowTheLongDoubleFilters) {
    for (const int32_t m : {1, 2, 3, 5}) {
        const std::vector<VkComplex32> taps = FloatTapsOf(false, m);
        const std::vector<LComplex> exactTaps = Exactly(taps);
        // The short lengths follow the order: for m = 3 they are 1, 12, 13 and 15. A length of 1
        // is shorter than the history of the higher orders, so the delay line must carry over
        // correctly from very short calls too.
        for (const int32_t len : {1, 4 * m, 4 * m + 1, 4 * m + 3, 1025, 2100}) {
            StateHolder asFloat, as16;
            ASSERT_EQ(Create(asFloat, false, taps, m), vkOk);
            ASSERT_EQ(Create(as16, false, taps, m), vkOk);
            // The oracles live outside the call loop, as the states do, so the second call is only
            // right if the first left a complete delay line.
            ComplexDirectOracle oracle(exactTaps), oracle16(exactTaps);
            // The second call goes on from the first, in place.
            for (unsigned call = 0; call < 2; ++call) {
                const std::vector<LComplex> x = WholeNoise(len, 3 * len + call, 500.0f);
                std::vector<VkComplex32> xf, yf(len + 1, VkComplex32{9, 9});
                std::vector<VkComplex16> x16, y16(len + 1, VkComplex16{7, 7});
                for (const LComplex& v : x) {
                    xf.push_back(FloatOf(v));
                    x16.push_back(Int16Of(v));
                }
                // The second call writes over its own input. The oracle reads x, which is kept
                // apart, and the procedure must not need a source sample again once its place has
                // been written.
                VkComplex32* dst = call == 0 ? yf.data() : xf.data();
                VkComplex16* dst16 = call == 0 ? y16.data() : x16.data();
                Kernels().filterDirectComplex(xf.data(), dst, len, asFloat.get());
                Kernels().filterDirectComplexInt16(x16.data(), dst16, len, as16.get(), -1);
                long double size = 1;
                for (int32_t i = 0; i < len; ++i) {
                    const LComplex exact = oracle.Next(x[i]);
                    oracle16.Next(x[i]);
                    size = std::max(size, std::abs(exact));
                    ASSERT_LE(std::abs(ValueOf(dst[i]) - exact), 1e-5L * size)
                        << m << " length " << len << " call " << call << " at " << i;
                    // Here the reference is the exact value, not the filter's float output, so the
                    // two may round to neighbouring integers. k = -1 doubles the output before it
                    // is limited.
                    ASSERT_TRUE(Near16(dst16[i], exact, -1, 1)) << m << " length " << len << " at " << i;
                }
                EXPECT_EQ(yf[len].re, 9.0f) << "wrote past the end";
                EXPECT_EQ(y16[len].re, 7) << "wrote past the end";
            }
        }
    }
}

IIR_ON_VECTOR_INDICES(ComplexFilter);

/// Indices 1 and 2 and indices 3 to 5 have bodies of their own, which compute alike.
TEST(ComplexFilterGroups, EveryVectorIndexComputesAlike) {
    const std::vector<VkComplex32> direct = FloatTapsOf(false, 5), biquad = FloatTapsOf(true, 6);
    const std::vector<LComplex> x = WholeNoise(700, 5, 1000.0f);
    std::vector<VkComplex32> xf;
    for (const LComplex& v : x)
        xf.push_back(FloatOf(v));
    std::vector<std::vector<float>> results;
    // The loop ends at the highest index this CPU supports, since a later row may use instructions
    // it lacks.
    for (int32_t index = 1; index <= vkSupportedCpuIndex(); ++index) {
        const VkIirComplexRow& kernels = *vkIirComplexTable[index];
        // Fresh states for each index: a delay line left by the previous one would change the
        // first outputs.
        StateHolder a, b;
        ASSERT_EQ(Create(a, false, direct, 5), vkOk);
        ASSERT_EQ(Create(b, true, biquad, 6), vkOk);
        std::vector<VkComplex32> y(700), z(700);
        kernels.filterDirectComplex(xf.data(), y.data(), 700, a.get());
        for (int32_t i = 0; i < 700; ++i)
            kernels.biquadStepComplex(xf[i], &z[i], b.get());
        // Treats 700 complex values as 1400 consecutive floats, which relies on re and im being
        // adjacent with no padding. Outputs of both filters go into one vector, so a single
        // comparison covers them.
        std::vector<float> result(&y[0].re, &y[0].re + 1400);
        result.insert(result.end(), &z[0].re, &z[0].re + 1400);
        results.push_back(result);
    }
    // Equality is exact, without a tolerance, so a body must keep the order of its floating-point
    // operations the same as the others. results[0] belongs to index 1, hence the i + 1 in the
    // message.
    for (size_t i = 1; i < results.size(); ++i)
        EXPECT_EQ(results[i], results[0]) << "index " << i + 1;
}

} // namespace
