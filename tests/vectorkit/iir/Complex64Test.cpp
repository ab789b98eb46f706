// Complex samples through complex double taps at the vector indices: the steps of every sample type against
// long-double filters, the conversion of integer outputs, and the block kernels.

#include "ComplexOracle.h"

#include "vectorkit/iir/vkIirComplex64.h"
#include "vectorkit/iir/vkIirOperations.h"

#include <cstring>
#include <limits>

namespace {

using namespace iirtest;

// Used as a feed-forward tap, so that NaN reaches the integer conversions through the filter
// arithmetic itself.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max(),
                  kInt32Min = std::numeric_limits<int32_t>::min();

// The test parameter is a CPU index, and every kernel is reached through Kernels(), so one test
// body checks each implementation against the same references.
class Complex64 : public VectorIndex {
protected:
    const VkIirComplex64Row& Kernels() const { return *vkIirComplex64Table[GetParam()]; }

    // No delay line is passed, which matches the oracles: their histories start at zero. The
    // release function is bound to the holder here because a state is released only by the
    // function of its own kind.
    static VkStatus Create(StateHolder& holder, bool isBiquad, const std::vector<VkComplex64>& taps,
                           int32_t count) {
        return isBiquad
                   ? vkIirCreateComplexBiquad64(holder.Out(&vkIirFreeComplex64), taps.data(), count, nullptr)
                   : vkIirCreateComplexDirect64(holder.Out(&vkIirFreeComplex64), taps.data(), count, nullptr);
    }
};

// For integer types the casts cut towards zero, so callers round first and keep the parts within
// the range of C. A value outside that range would make the cast undefined.
template <class C> C SampleOf(LComplex v) {
    return {static_cast<decltype(C::re)>(v.real()), static_cast<decltype(C::im)>(v.imag())};
}

template <class C> LComplex ValueOf(const C& c) {
    return {static_cast<long double>(c.re), static_cast<long double>(c.im)};
}

/// Both parts of an integer output against the conversion of a value.
template <class I, class C>
::testing::AssertionResult Converted(const C& out, LComplex v, int32_t k, int32_t slack) {
    // NaN is expected to become the upper limit of the type here, while the float-tap kernels in
    // ComplexTest.cpp give -32768.
    const I nan = std::numeric_limits<I>::max();
    const int32_t re = RoundedOutput<I>(v.real(), k, nan), im = RoundedOutput<I>(v.imag(), k, nan);
    if (std::abs(out.re - re) <= slack && std::abs(out.im - im) <= slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << out.re << ", " << out.im << ") for (" << re << ", " << im << ")";
}

// Runs each step kernel sample by sample next to a long-double oracle. Only the double output is
// held to a tolerance. The other outputs must match that double output exactly, so a failure shows
// whether the filtering or the conversion went wrong.
TEST_P(Complex64, StepsFollowTheLongDoubleFiltersInEverySampleType) {
    for (const bool isBiquad : {false, true}) {
        for (const int32_t count : {0, 1, 2, 3, 5}) {
            // A cascade needs at least one section, so count 0 is left to the direct form, where
            // it means a single b0 / a0 gain.
            if (isBiquad && (count == 0 || count == 5))
                continue;
            const std::vector<VkComplex64> taps =
                AsTaps<VkComplex64>(isBiquad ? ComplexBiquadTaps(count) : ComplexDirectTaps(count));
            const std::vector<LComplex> exactTaps = Exactly(taps);
            // Whole-numbered inputs, the same for every sample type.
            std::vector<LComplex> x;
            // Parts below 8000 fit in 16 bits and are exact in float, so rounding them once gives
            // all four sample types identical input.
            for (const LComplex& v : ComplexNoise(80, 3 + count, 8000.0f))
                x.emplace_back(std::round(v.real()), std::round(v.imag()));
            // A step advances the delay line of its state, so each kernel needs its own. Two
            // kernels sharing one would each see the other's samples in their history. The cascade
            // branch uses the first four.
            StateHolder states[7];
            for (StateHolder& s : states)
                ASSERT_EQ(Create(s, isBiquad, taps, count), vkOk);
            // The oracle that is not in use must still be constructible. Taps {1, 1} give order 2
            // / 2 - 1 = 0 with b0 = a0 = 1, whereas an empty vector would make the unsigned order
            // wrap around. The cascade oracle accepts an empty vector and then has no sections.
            ComplexDirectOracle direct(isBiquad ? std::vector<LComplex>{1, 1} : exactTaps);
            ComplexCascadeOracle cascade(isBiquad ? exactTaps : std::vector<LComplex>{});
            for (size_t i = 0; i < x.size(); ++i) {
                const LComplex exact = isBiquad ? cascade.Next(x[i]) : direct.Next(x[i]);
                // The tolerance scales with the output but never falls below that for 1: an output
                // of magnitude 8000 may be off by 8e-9, one near zero by 1e-12.
                const long double size = std::max(1.0L, std::abs(exact));
                VkComplex64 yd{}, d32{}, d16{}, df{};
                VkComplexI32 y32{}, y32b{};
                VkComplex16 y16{}, y16b{};
                VkComplex32 yf{}, yfb{};
                const auto& k = Kernels();
                if (isBiquad) {
                    k.biquadStep64ComplexDouble(SampleOf<VkComplex64>(x[i]), &yd, states[0].get());
                    k.biquadStep64ComplexInt32(SampleOf<VkComplexI32>(x[i]), &y32, states[1].get(), 0, 0);
                    // The last argument is the scale exponent: 2 divides the 16-bit output by 4
                    // before rounding. The delay line is not scaled, as the comparisons with yd
                    // over the following samples show.
                    k.biquadStep64ComplexInt16(SampleOf<VkComplex16>(x[i]), &y16, states[2].get(), 0, 2);
                    k.biquadStep64Complex(SampleOf<VkComplex32>(x[i]), &yf, states[3].get());
                    // These cascade steps hand back no unscaled doubles, so copies of yd let the
                    // shared comparison below hold for them.
                    d32 = d16 = df = yd;
                } else {
                    k.directStep64ComplexDouble(SampleOf<VkComplex64>(x[i]), &yd, states[0].get());
                    k.directStep64ComplexInt32AndDouble(SampleOf<VkComplexI32>(x[i]), &y32, &d32,
                                                        states[1].get(), 0, 0);
                    k.directStep64ComplexInt16AndDouble(SampleOf<VkComplex16>(x[i]), &y16, &d16,
                                                        states[2].get(), 0, 2);
                    k.directStep64ComplexAndDouble(SampleOf<VkComplex32>(x[i]), &yf, &df, states[3].get());
                    k.directStep64ComplexInt32(SampleOf<VkComplexI32>(x[i]), &y32b, states[4].get(), 0, 0);
                    k.directStep64ComplexInt16(SampleOf<VkComplex16>(x[i]), &y16b, states[5].get(), 0, 2);
                    k.directStep64Complex(SampleOf<VkComplex32>(x[i]), &yfb, states[6].get());
                    // The kernels with and without the extra double output must agree bit for bit.
                    // Each pair has run on separate states since the first sample, so a difference
                    // in the delay lines would also surface here.
                    ASSERT_EQ(std::memcmp(&y32b, &y32, sizeof y32), 0) << i;
                    ASSERT_EQ(std::memcmp(&y16b, &y16, sizeof y16), 0) << i;
                    ASSERT_EQ(std::memcmp(&yfb, &yf, sizeof yf), 0) << i;
                }
                ASSERT_LE(std::abs(ValueOf(yd) - exact), 1e-12L * size)
                    << isBiquad << " " << count << " at " << i;
                // Every sample type filters the same doubles; only the output differs.
                for (const VkComplex64& d : {d32, d16, df})
                    ASSERT_EQ(std::memcmp(&d, &yd, sizeof d), 0) << isBiquad << " " << count << " at " << i;
                // The expected value is the conversion of yd rather than of the oracle's output.
                // That allows a slack of 0 even where the filter's rounding error would move a
                // value across a rounding boundary.
                ASSERT_TRUE(Converted<int32_t>(y32, ValueOf(yd), 0, 0))
                    << isBiquad << " " << count << " at " << i;
                ASSERT_TRUE(Converted<int16_t>(y16, ValueOf(yd), 2, 0))
                    << isBiquad << " " << count << " at " << i;
                ASSERT_EQ(yf.re, static_cast<float>(yd.re)) << i;
                ASSERT_EQ(yf.im, static_cast<float>(yd.im)) << i;
            }
        }
    }
}

// One case for a filter of order 0, whose output before scaling is simply b0 times x. The input is
// stored as 32-bit parts for both tables, and the 16-bit test narrows it.
struct Conversion {
    double b0;
    VkComplexI32 x;
    int32_t k;
    VkComplexI32 expected;
};

TEST_P(Complex64, IntegerOutputsAreLimitedThenRoundedPartByPart) {
    // Ties go to the even number: 0.5 * 5 = 2.5 gives 2 and 0.5 * 7 = 3.5 gives 4. In the second
    // case the real part is about 2147483647.6, which would round to 2^31 and no longer fit, so
    // the limit must be applied before the rounding. With k = 1, 5 and -5 become 2.5 and -2.5,
    // then 2 and -2.
    const Conversion to32[] = {
        {0.5, {5, 7}, 0, {2, 4}},
        {1.0 + 0.6 / 2147483647.0, {kInt32Max, kInt32Min}, 0, {kInt32Max, kInt32Min}},
        {1.0, {5, -5}, 1, {2, -2}},
        {kNan, {1, 1}, 0, {kInt32Max, kInt32Max}},
    };
    for (const Conversion& c : to32) {
        // Order 0 takes two taps, b0 and a0. With a0 = 1 the normalisation leaves b0 as written.
        const VkComplex64 taps[2] = {{c.b0, 0.0}, {1.0, 0.0}};
        StateHolder state;
        ASSERT_EQ(vkIirCreateComplexDirect64(state.Out(&vkIirFreeComplex64), taps, 0, nullptr), vkOk);
        VkComplexI32 out{};
        // The starting value -1 is not the expected product in any case, so an output that was
        // never stored is noticed.
        VkComplex64 unscaled{-1, -1};
        Kernels().directStep64ComplexInt32AndDouble(c.x, &out, &unscaled, state.get(), 0, c.k);
        EXPECT_EQ(out.re, c.expected.re) << c.b0 << " k " << c.k;
        EXPECT_EQ(out.im, c.expected.im) << c.b0 << " k " << c.k;
        // Order 0 too stores the value before the conversion.
        if (!std::isnan(c.b0)) {
            // The stored double comes before the scaling as well: for b0 = 1, x = 5 and k = 1 it
            // is 5, while the integer output is 2. NaN is left out because it does not compare
            // equal to itself.
            EXPECT_EQ(unscaled.re, c.b0 * c.x.re);
            EXPECT_EQ(unscaled.im, c.b0 * c.x.im);
        }
    }
    // 2 * 20000 = 40000 is cut to 32767 and -40000 to -32768. In the second case only the real
    // part is limited and the imaginary part stays 2 * 3 = 6, so one part must not affect the
    // other.
    const Conversion to16[] = {
        {2.0, {20000, -20000}, 0, {32767, -32768}},
        {2.0, {20000, 3}, 0, {32767, 6}},
        {0.5, {5, -5}, 0, {2, -2}},
        {kNan, {1, 1}, 0, {32767, 32767}},
    };
    for (const Conversion& c : to16) {
        const VkComplex64 taps[2] = {{c.b0, 0.0}, {1.0, 0.0}};
        StateHolder state;
        ASSERT_EQ(vkIirCreateComplexDirect64(state.Out(&vkIirFreeComplex64), taps, 0, nullptr), vkOk);
        VkComplex16 out{};
        const VkComplex16 x{static_cast<int16_t>(c.x.re), static_cast<int16_t>(c.x.im)};
        Kernels().directStep64ComplexInt16(x, &out, state.get(), 0, c.k);
        EXPECT_EQ(out.re, c.expected.re) << c.b0;
        EXPECT_EQ(out.im, c.expected.im) << c.b0;
    }
}

// One step from a zero delay line makes its contents easy to predict: each element holds its
// feed-forward product minus its feedback product with the new output. This pins the stored form
// of the state, which comparing outputs alone would not.
TEST_P(Complex64, AFirstStepLeavesTheDelayLineOfItsTaps) {
    const LComplex x(0.75L, -0.5L);
    {
        const std::vector<VkComplex64> taps = AsTaps<VkComplex64>(ComplexDirectTaps(1));
        StateHolder state;
        ASSERT_EQ(vkIirCreateComplexDirect64(state.Out(&vkIirFreeComplex64), taps.data(), 1, nullptr), vkOk);
        const double* t = state.get()->d.taps;
        // The normalised taps are stored as pairs of real and imaginary part in the order b0, b1,
        // a1. a0 has been divided out and takes no place.
        const LComplex b0(t[0], t[1]), b1(t[2], t[3]), a1(t[4], t[5]);
        VkComplex64 y{};
        Kernels().directStep64ComplexDouble(SampleOf<VkComplex64>(x), &y, state.get());
        const double* d = state.get()->d.delayLine;
        EXPECT_LE(std::abs(ValueOf(y) - b0 * x), 1e-15L);
        EXPECT_LE(std::abs(LComplex(d[0], d[1]) - (b1 * x - a1 * b0 * x)), 1e-15L);
        // Order 1 uses one complex element. The one after it starts at zero and must still be zero
        // after the step.
        EXPECT_EQ(d[2], 0.0);
        EXPECT_EQ(d[3], 0.0);
    }
    {
        const std::vector<VkComplex64> taps = AsTaps<VkComplex64>(ComplexBiquadTaps(1));
        StateHolder state;
        ASSERT_EQ(vkIirCreateComplexBiquad64(state.Out(&vkIirFreeComplex64), taps.data(), 1, nullptr), vkOk);
        const double* t = state.get()->d.taps;
        // A section keeps five complex taps, b0, b1, b2, a1, a2, so a1 starts at double 6 and a2
        // at double 8.
        const LComplex b0(t[0], t[1]), b1(t[2], t[3]), b2(t[4], t[5]), a1(t[6], t[7]), a2(t[8], t[9]);
        VkComplex64 y{};
        Kernels().biquadStep64ComplexDouble(SampleOf<VkComplex64>(x), &y, state.get());
        const double* d = state.get()->d.delayLine;
        const LComplex expected = b0 * x;
        EXPECT_LE(std::abs(ValueOf(y) - expected), 1e-15L);
        EXPECT_LE(std::abs(LComplex(d[0], d[1]) - (b1 * x - a1 * expected)), 1e-15L);
        EXPECT_LE(std::abs(LComplex(d[2], d[3]) - (b2 * x - a2 * expected)), 1e-15L);
    }
}

// Checks the non-recursive half of the block filter alone. The double kernel is compared with a
// long-double sum, and the other sample types and an offset source must then give the same bytes.
TEST_P(Complex64, FeedForwardSumsAlikeForEverySampleTypeAndAddress) {
    for (int32_t n = 1; n <= 6; ++n) {
        const std::vector<VkComplex64> taps = AsTaps<VkComplex64>(ComplexDirectTaps(n));
        StateHolder state;
        ASSERT_EQ(vkIirCreateComplexDirect64(state.Out(&vkIirFreeComplex64), taps.data(), n, nullptr), vkOk);
        const double* table = state.get()->d.feedForward;
        const double* t = state.get()->d.taps;
        for (int32_t count = 0; count <= 9; ++count) {
            std::vector<LComplex> x;
            // The source begins with n samples of history, so count outputs need count + n inputs.
            // With n = 2, w[0] is b0 x[2] + b1 x[1] + b2 x[0].
            for (const LComplex& v : ComplexNoise(count + n, 20 + count, 30000.0f))
                x.emplace_back(std::round(v.real()), std::round(v.imag()));
            std::vector<VkComplex64> xd;
            std::vector<VkComplexI32> x32;
            std::vector<VkComplex16> x16;
            std::vector<VkComplex32> xf;
            for (const LComplex& v : x) {
                xd.push_back(SampleOf<VkComplex64>(v));
                x32.push_back(SampleOf<VkComplexI32>(v));
                x16.push_back(SampleOf<VkComplex16>(v));
                xf.push_back(SampleOf<VkComplex32>(v));
            }
            alignas(16) VkComplex64 w[11], other[11];
            // The fill serves as a guard: w[count] must still be 5 afterwards, also when count is
            // 0 and nothing may be written.
            std::fill(w, w + 11, VkComplex64{5, 5});
            Kernels().feedForward64ComplexDouble(xd.data(), w, count, table, n);
            for (int32_t i = 0; i < count; ++i) {
                LComplex sum = 0;
                long double size = 0;
                for (int32_t k = 0; k <= n; ++k) {
                    sum += LComplex(t[2 * k], t[2 * k + 1]) * x[i + n - k];
                    // The tolerance is relative to the sum of the product magnitudes. Products may
                    // cancel, and the rounding error then stays as large as the products were, not
                    // as small as their sum.
                    size += std::abs(LComplex(t[2 * k], t[2 * k + 1]) * x[i + n - k]);
                }
                ASSERT_LE(std::abs(ValueOf(w[i]) - sum), 1e-15L * size) << n << " " << count << " " << i;
            }
            EXPECT_EQ(w[count].re, 5.0) << "wrote past the end";
            const size_t bytes = count * sizeof(VkComplex64);
            Kernels().feedForward64ComplexInt32(x32.data(), other, count, table, n);
            EXPECT_EQ(std::memcmp(other, w, bytes), 0) << n << " " << count;
            Kernels().feedForward64ComplexInt16(x16.data(), other, count, table, n);
            EXPECT_EQ(std::memcmp(other, w, bytes), 0) << n << " " << count;
            Kernels().feedForward64Complex(xf.data(), other, count, table, n);
            EXPECT_EQ(std::memcmp(other, w, bytes), 0) << n << " " << count;
            // Complex doubles 8 bytes past a 16-byte boundary.
            alignas(16) unsigned char bytesAt[16 * 16 + 8];
            // At most 9 + 6 = 15 samples of 16 bytes are copied, which end at byte 248 of the 264.
            // The address still suits a double but not an aligned 16-byte load.
            std::memcpy(bytesAt + 8, xd.data(), xd.size() * sizeof(VkComplex64));
            Kernels().feedForward64ComplexDouble(reinterpret_cast<const VkComplex64*>(bytesAt + 8), other,
                                                 count, table, n);
            EXPECT_EQ(std::memcmp(other, w, bytes), 0) << n << " " << count;
        }
    }
}

// Checks the recursive half alone: y[n + i] = w[i] - a1 y[n + i - 1] - ... - an y[i]. The buffer y
// therefore has to start with n earlier outputs.
TEST_P(Complex64, FeedbackContinuesTheRecursionIntoEveryType) {
    for (int32_t n = 1; n <= 6; ++n) {
        const std::vector<VkComplex64> taps = AsTaps<VkComplex64>(ComplexDirectTaps(n));
        StateHolder state;
        ASSERT_EQ(vkIirCreateComplexDirect64(state.Out(&vkIirFreeComplex64), taps.data(), n, nullptr), vkOk);
        const double* table = state.get()->d.feedback[0];
        const double* t = state.get()->d.taps;
        for (int32_t count = 0; count <= 9; ++count) {
            const std::vector<LComplex> noise = ComplexNoise(count + n, 40 + count, 20000.0f);
            alignas(16) VkComplex64 w[10];
            std::vector<VkComplex64> y(n + count + 1, VkComplex64{3, 3});
            // The first n noise values become the earlier outputs and the rest the feed-forward
            // results. With n = 2 and count = 3, noise[0..1] goes to y[0..1] and noise[2..4] to
            // w[0..2].
            for (int32_t i = 0; i < n + count; ++i)
                (i < n ? y[i] : w[i - n]) = SampleOf<VkComplex64>(noise[i]);
            // The copies are taken after y has been seeded, so all four kernels continue from the
            // same earlier outputs.
            std::vector<VkComplex64> y32 = y, y16 = y, yf = y;
            std::vector<VkComplexI32> dst32(n + count + 1, VkComplexI32{7, 7});
            std::vector<VkComplex16> dst16(n + count + 1, VkComplex16{7, 7});
            std::vector<VkComplex32> dstf(n + count + 1, VkComplex32{7, 7});
            Kernels().feedback64ComplexDouble(w, y.data(), count, table, n);
            Kernels().feedback64ComplexInt32(w, y32.data(), count, table, n, dst32.data(), 0);
            Kernels().feedback64ComplexInt16(w, y16.data(), count, table, n, dst16.data(), 3);
            Kernels().feedback64Complex(w, yf.data(), count, table, n, dstf.data());
            std::vector<LComplex> exact(noise.begin(), noise.begin() + n);
            for (int32_t i = 0; i < count; ++i) {
                LComplex v = ValueOf(w[i]);
                // The taps hold b0 ... bn first and then a1 ... an, so complex tap n + m is am.
                // The oracle feeds back its own outputs, so errors the kernel accumulates count
                // against it.
                for (int32_t m = 1; m <= n; ++m)
                    v -= LComplex(t[2 * (n + m)], t[2 * (n + m) + 1]) * exact[n + i - m];
                exact.push_back(v);
                const int32_t k = n + i;
                ASSERT_LE(std::abs(ValueOf(y[k]) - v), 1e-9L) << n << " " << count << " " << i;
                ASSERT_EQ(std::memcmp(&y32[k], &y[k], sizeof y[k]), 0);
                ASSERT_EQ(std::memcmp(&y16[k], &y[k], sizeof y[k]), 0);
                ASSERT_EQ(std::memcmp(&yf[k], &y[k], sizeof y[k]), 0);
                ASSERT_TRUE(Converted<int32_t>(dst32[k], ValueOf(y[k]), 0, 0)) << n << " " << count;
                ASSERT_TRUE(Converted<int16_t>(dst16[k], ValueOf(y[k]), 3, 0)) << n << " " << count;
                ASSERT_EQ(dstf[k].re, static_cast<float>(y[k].re));
                ASSERT_EQ(dstf[k].im, static_cast<float>(y[k].im));
            }
            EXPECT_EQ(y[n + count].re, 3.0) << "wrote past the end";
            EXPECT_EQ(dst32[n + count].re, 7) << "wrote past the end";
            // The converted outputs start at index n, in step with y. The n places before them
            // belong to outputs already delivered and must not be touched.
            EXPECT_EQ(dst16[n - 1].re, 7) << "wrote the caller's outputs";
            EXPECT_EQ(dstf[0].im, 7.0f) << "wrote the caller's outputs";
        }
    }
}

IIR_ON_VECTOR_INDICES(Complex64);

} // namespace
