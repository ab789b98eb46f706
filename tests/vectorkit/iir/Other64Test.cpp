// The double-tap kernels for double, 32-bit and 16-bit samples at the vector indices: the conversion of
// their outputs, the steps against the long-double filters, and the block kernels against the double ones.

#include "WideOracle.h"

#include "vectorkit/iir/vkIirOperations.h"
#include "vectorkit/iir/vkIirOther64.h"

#include <cstring>
#include <limits>

namespace {

using namespace iirtest;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
// Besides being the limits of saturation, the maximum is what a NaN becomes in the 32-bit outputs
// of these kernels.
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max(),
                  kInt32Min = std::numeric_limits<int32_t>::min();

// Gives access to two tables at the same index: the kernels under test, and the kernels whose
// double results serve as the reference for the block tests.
class Other64 : public VectorIndex {
protected:
    const VkIirOther64Row& Kernels() const { return *vkIirOther64Table[GetParam()]; }
    const VkIirFilter64KernelRow& FloatKernels() const { return *vkIirFilter64KernelTable[GetParam()]; }
};

/// A gain b0 (direct form of order 0) through a step: y = b0 x, then the conversion with k.
struct Conversion {
    double b0;
    // Wide enough for both conversion tests. The 16-bit test casts it down, so its cases must keep
    // x within int16_t.
    int32_t x;
    // The output is multiplied by 2^-k, so a positive k makes it smaller and a negative one
    // larger.
    int32_t k;
    int32_t expected;
};

// The limits are tested from both sides of the scale: 2.0 * 20000 exceeds 16 bits by itself, while
// 10000 does so only after k = -2 has made it 40000. A NaN gives 32767 here, unlike the float-tap
// kernels, which give -32768.
TEST_P(Other64, SixteenBitOutputsRoundToEvenAndSaturate) {
    const Conversion cases[] = {
        {0.5, 5, 0, 2},
        {0.5, 7, 0, 4},
        {0.5, -5, 0, -2},
        {2.0, 20000, 0, 32767},
        {2.0, -20000, 0, -32768},
        // k = 15 takes 16384 to 0.5 and 49152 to 1.5; k = -2 multiplies by 4.
        {1.0, 16384, 15, 0},
        {3.0, 16384, 15, 2},
        {1.0, 3, -2, 12},
        {1.0, 10000, -2, 32767},
        {kNan, 1, 0, 32767},
    };
    for (const Conversion& c : cases) {
        const double taps[2] = {c.b0, 1.0};
        StateHolder state;
        // These are double-tap states, so the holder is handed the free routine that belongs to
        // vkIirCreateDirect64.
        ASSERT_EQ(vkIirCreateDirect64(state.Out(&vkIirFree64), taps, 0, nullptr), vkOk);
        int16_t out = 0, plain = 0;
        double yd = 0;
        // The 0 before k is the low half of the multiplier's bit pattern, which makes the
        // multiplier exactly 2^-k. The unscaled product comes back through yd.
        Kernels().directStep64Int16AndDouble(static_cast<int16_t>(c.x), &out, &yd, state.get(), 0, c.k);
        Kernels().directStep64Int16(static_cast<int16_t>(c.x), &plain, state.get(), 0, c.k);
        EXPECT_EQ(out, c.expected) << c.b0 << " x " << c.x << " k " << c.k;
        EXPECT_EQ(plain, c.expected) << c.b0 << " x " << c.x << " k " << c.k;
        if (!std::isnan(c.b0)) {
            EXPECT_EQ(yd, c.b0 * c.x) << "the unscaled output";
        }
    }
}

// The last case needs the limit to come first. (1 + 2^-32) * 2147483647 is 2147483647.5 once
// rounded to a double, and rounding that to even would give 2^31, which no int32_t can hold.
TEST_P(Other64, ThirtyTwoBitOutputsAreLimitedBeforeTheyAreRounded) {
    const Conversion cases[] = {
        {2.0, 1500000000, 0, kInt32Max},
        {2.0, -1500000000, 0, kInt32Min},
        {0.5, 5, 0, 2},
        {0.5, 7, 0, 4},
        {1.0, 5, 1, 2},
        {kNan, 1, 0, kInt32Max},
        // Just below 2^31: limited to 2147483647 first, so it cannot round up out of range.
        {1.0 + 1.0 / 4294967296.0, kInt32Max, 0, kInt32Max},
    };
    for (const Conversion& c : cases) {
        const double taps[2] = {c.b0, 1.0};
        StateHolder state;
        ASSERT_EQ(vkIirCreateDirect64(state.Out(&vkIirFree64), taps, 0, nullptr), vkOk);
        int32_t out = 0, plain = 0;
        double yd = 0;
        Kernels().directStep64Int32AndDouble(c.x, &out, &yd, state.get(), 0, c.k);
        Kernels().directStep64Int32(c.x, &plain, state.get(), 0, c.k);
        EXPECT_EQ(out, c.expected) << c.b0 << " x " << c.x << " k " << c.k;
        EXPECT_EQ(plain, c.expected) << c.b0 << " x " << c.x << " k " << c.k;
    }
    // The low half of the multiplier's pattern: all ones make 2^-1 a little larger, so 2.5 rounds up.
    const double unit[6] = {1, 0, 0, 1, 0, 0};
    // With b0 = a0 = 1 and the other taps zero the section passes its input through and keeps no
    // influence from earlier samples, so one state can serve both steps below.
    StateHolder biquad;
    ASSERT_EQ(vkIirCreateBiquad64(biquad.Out(&vkIirFree64), unit, 1, nullptr), vkOk);
    int32_t exact = 0, larger = 0;
    // With k = 1 the input 5 becomes 2.5, a tie that goes to 2. All ones in the low half raise the
    // multiplier from 0.5 by about 2^-21, so the product is about 2.5000024 and rounds to 3.
    Kernels().biquadStep64Int32(5, &exact, biquad.get(), 0, 1);
    Kernels().biquadStep64Int32(5, &larger, biquad.get(), 0xFFFFFFFFu, 1);
    EXPECT_EQ(exact, 2);
    EXPECT_EQ(larger, 3);
}

// Feeds one sequence, sample by sample, to four equal states, each driven by its own output type
// or scale, and compares every output with the long-double filter. At the end the four delay lines
// must be identical.
TEST_P(Other64, StepsFollowTheLongDoubleFilterInEverySampleType) {
    const std::vector<Biquad> four = FourSections();
    const std::vector<Biquad> sections = {four[0], four[3]};
    const std::vector<double> biquad = Taps64Of(sections), direct = StableDirectTaps(3);
    std::vector<int32_t> x;
    // The amplitude of 8000 keeps the samples within 16 bits, so the cast for the 16-bit step
    // further down loses nothing.
    for (const float v : Noise(200, 12))
        x.push_back(static_cast<int32_t>(v * 8000.0f));
    for (const bool isBiquad : {true, false}) {
        const auto create = [&](StateHolder& holder) {
            return isBiquad ? vkIirCreateBiquad64(holder.Out(&vkIirFree64), biquad.data(), 2, nullptr)
                            : vkIirCreateDirect64(holder.Out(&vkIirFree64), direct.data(), 3, nullptr);
        };
        // Each step advances its state by one sample, so every kernel needs a state of its own; a
        // shared one would see each sample several times.
        StateHolder asDouble, as32, as16, scaled;
        ASSERT_EQ(create(asDouble), vkOk);
        ASSERT_EQ(create(as32), vkOk);
        ASSERT_EQ(create(as16), vkOk);
        ASSERT_EQ(create(scaled), vkOk);
        WideCascadeOracle cascade(sections);
        WideDirectOracle recursion(direct);
        for (size_t i = 0; i < x.size(); ++i) {
            // Only the filter of the current form is advanced, once per sample and in step with
            // the states.
            const long double exact = isBiquad ? cascade.Next(x[i]) : recursion.Next(x[i]);
            double y = 0;
            int32_t y32 = 0, y32Scaled = 0;
            int16_t y16 = 0;
            const int16_t x16 = static_cast<int16_t>(x[i]);
            if (isBiquad) {
                Kernels().biquadStep64Double(x[i], &y, asDouble.get());
                Kernels().biquadStep64Int32(x[i], &y32, as32.get(), 0, 0);
                // k = 2 divides the output by 4 and the -2 of the next call multiplies it by 4: a
                // filter value of 10 gives 2.5, hence 2, in the one and 40 in the other.
                Kernels().biquadStep64Int16(x16, &y16, as16.get(), 0, 2);
                Kernels().biquadStep64Int32(x[i], &y32Scaled, scaled.get(), 0, -2);
            } else {
                Kernels().directStep64Double(x[i], &y, asDouble.get());
                Kernels().directStep64Int32(x[i], &y32, as32.get(), 0, 0);
                Kernels().directStep64Int16(x16, &y16, as16.get(), 0, 2);
                Kernels().directStep64Int32(x[i], &y32Scaled, scaled.get(), 0, -2);
            }
            ASSERT_NEAR(y, exact, 1e-9L) << isBiquad << " at " << i;
            // A value within rounding of a half may go either way.
            ASSERT_LE(std::abs(y32 - RoundedOutput<int32_t>(exact, 0, kInt32Max)), 1)
                << isBiquad << " at " << i;
            ASSERT_LE(std::abs(y16 - RoundedOutput<int16_t>(exact, 2, 32767)), 1) << isBiquad << " at " << i;
            ASSERT_LE(std::abs(y32Scaled - RoundedOutput<int32_t>(exact, -2, kInt32Max)), 1)
                << isBiquad << " at " << i;
        }
        // The scale touches only the outputs: every sample type leaves the same delay line.
        const size_t bytes = static_cast<size_t>(asDouble.get()->delayLength) * sizeof(double);
        // Integers of 16 and 32 bits are exact as doubles, so the same arithmetic must leave the
        // same bits. A kernel that stored its scaled or rounded output in the delay line would
        // fail here.
        EXPECT_EQ(std::memcmp(asDouble.get()->d.delayLine, as32.get()->d.delayLine, bytes), 0) << isBiquad;
        EXPECT_EQ(std::memcmp(as32.get()->d.delayLine, scaled.get()->d.delayLine, bytes), 0) << isBiquad;
        // (The 16-bit state saw the inputs cut to 16 bits; they fit, so it is the same filter.)
        EXPECT_EQ(std::memcmp(as32.get()->d.delayLine, as16.get()->d.delayLine, bytes), 0) << isBiquad;
    }
}

// Compares the integer kernels with the double kernel on the same numbers, for orders 0 to 6 and
// every count up to 19, so that each remainder left by a vector loop is met.
TEST_P(Other64, IntegerFeedForwardSumsAsTheDoubleKernelDoes) {
    for (int32_t m = 0; m <= 6; ++m) {
        const std::vector<double> taps = StableDirectTaps(m);
        StateHolder state;
        ASSERT_EQ(vkIirCreateDirect64(state.Out(&vkIirFree64), taps.data(), m, nullptr), vkOk);
        const double* pairs = state.get()->d.feedForward;
        for (int32_t count = 0; count <= 19; ++count) {
            std::vector<int32_t> x32;
            std::vector<int16_t> x16;
            std::vector<float> xf;
            std::vector<double> d32, d16;
            // Every kernel reads m earlier samples ahead of the count it produces, hence count + m
            // values.
            for (const float v : Noise(count + m, 70 + count)) {
                x32.push_back(static_cast<int32_t>(v * 2e9f));
                x16.push_back(static_cast<int16_t>(v * 32000.0f));
                xf.push_back(v);
                // The doubles are taken from the integers after they were cut, not from the noise,
                // so that both kernels sum exactly the same inputs.
                d32.push_back(x32.back());
                d16.push_back(x16.back());
            }
            alignas(16) double expected32[20], expected16[20], w[20];
            FloatKernels().feedForward64Double(d32.data(), expected32, count, pairs, m);
            FloatKernels().feedForward64Double(d16.data(), expected16, count, pairs, m);
            // Only the outputs are compared, as the rest of the arrays is never set. With count =
            // 0 the comparison covers no bytes and just the calls themselves are exercised.
            const size_t bytes = count * sizeof(double);
            Kernels().feedForward64Int32(x32.data(), w, count, pairs, m);
            EXPECT_EQ(std::memcmp(w, expected32, bytes), 0) << m << " " << count;
            Kernels().feedForward64Int16(x16.data(), w, count, pairs, m);
            EXPECT_EQ(std::memcmp(w, expected16, bytes), 0) << m << " " << count;
            // The section kernels take no order argument, so they can only be compared when the
            // table was built for order 2.
            if (m != 2)
                continue;
            // The section forms are order 2 of the same kernels.
            Kernels().biquadFeedForward64Int32(x32.data(), w, count, pairs);
            EXPECT_EQ(std::memcmp(w, expected32, bytes), 0) << count;
            Kernels().biquadFeedForward64Int16(x16.data(), w, count, pairs);
            EXPECT_EQ(std::memcmp(w, expected16, bytes), 0) << count;
            alignas(16) double expectedFloat[20];
            // This pair reads the uncut float samples, so it needs a reference of its own.
            FloatKernels().feedForward64(xf.data(), expectedFloat, count, pairs, 2);
            Kernels().biquadFeedForward64(xf.data(), w, count, pairs);
            EXPECT_EQ(std::memcmp(w, expectedFloat, bytes), 0) << count;
        }
    }
}

// The integer kernels must run the same double recursion as the reference and write rounded copies
// beside it. The scale k may affect the copies but not the values fed back.
TEST_P(Other64, IntegerFeedbackRoundsTheDoubleRecursion) {
    for (int32_t m = 1; m <= 6; ++m) {
        const std::vector<double> taps = StableDirectTaps(m);
        StateHolder state;
        ASSERT_EQ(vkIirCreateDirect64(state.Out(&vkIirFree64), taps.data(), m, nullptr), vkOk);
        // Every index gets the same table form here, and the reference kernel reads it too, so the
        // results can be compared exactly.
        const double* table = state.get()->d.feedback[1];
        for (const int32_t count : {0, 1, 3, 4, 5, 8, 11, 19}) {
            for (const int32_t k : {0, 3, -2}) {
                const std::vector<float> noise = Noise(count + m, 90 + count);
                alignas(16) double w[20];
                std::vector<double> yRef(m + count), y32(m + count), y16(m + count);
                for (int32_t i = 0; i < m + count; ++i) {
                    // One noise sequence supplies both inputs. With m = 2 and count = 3, values 0
                    // and 1 become the earlier outputs and values 2 to 4 become w[0] to w[2].
                    const double v = noise[i] * 30000.0;
                    (i < m ? yRef[i] : w[i - m]) = v;
                    if (i < m)
                        y32[i] = y16[i] = v;
                }
                // The outputs sit at the same positions as in the double arrays, from m on. The
                // first m slots and the extra last one keep the 7 that is checked below.
                std::vector<int32_t> dst32(m + count + 1, 7);
                std::vector<int16_t> dst16(m + count + 1, 7);
                FloatKernels().feedback64Double(w, yRef.data(), count, table, m);
                Kernels().feedback64Int32(w, y32.data(), count, table, m, dst32.data(), k);
                Kernels().feedback64Int16(w, y16.data(), count, table, m, dst16.data(), k);
                // The whole vectors are compared, so this also shows that the earlier outputs in
                // the first m places were not changed.
                EXPECT_EQ(y32, yRef) << m << " " << count;
                EXPECT_EQ(y16, yRef) << m << " " << count;
                for (int32_t j = m; j < m + count; ++j) {
                    // No tolerance is needed, since the expected integer is rounded from the very
                    // double the kernel had to convert.
                    ASSERT_EQ(dst32[j], RoundedOutput<int32_t>(yRef[j], k, kInt32Max)) << m << " " << count;
                    ASSERT_EQ(dst16[j], RoundedOutput<int16_t>(yRef[j], k, 32767)) << m << " " << count;
                }
                // The first and last slot before the outputs and the one just after them; for m =
                // 1 the first two are the same slot.
                for (const int32_t j : {0, m - 1, m + count}) {
                    EXPECT_EQ(dst32[j], 7) << "wrote outside its outputs";
                    EXPECT_EQ(dst16[j], 7) << "wrote outside its outputs";
                }
            }
        }
    }
}

// Runs four kernels from the same sums and the same two earlier outputs. The double form is
// checked against a long-double recursion, and the other three must then repeat its doubles
// exactly and convert them correctly.
TEST_P(Other64, SectionFeedbackRunsTheOrderTwoRecursionIntoEveryType) {
    const Biquad section = FourSections()[3];
    const std::vector<double> taps = Taps64Of({section});
    StateHolder state;
    ASSERT_EQ(vkIirCreateBiquad64(state.Out(&vkIirFree64), taps.data(), 1, nullptr), vkOk);
    const double* table = state.get()->d.feedback[1];
    for (int32_t count = 0; count <= 13; ++count) {
        const std::vector<float> noise = Noise(count + 2, 110 + count);
        alignas(16) double w[16];
        for (int32_t j = 0; j < count; ++j)
            w[j] = noise[j + 2] * 1000.0;
        // The double form at an address 8 bytes past a 16-byte boundary.
        alignas(16) double storage[20];
        double* y = storage + 1;
        alignas(16) double yf[16], y32[16], y16[16];
        // All four arrays start from the same two outputs, since the order 2 recursion reads two
        // values back from its first step.
        y[0] = yf[0] = y32[0] = y16[0] = noise[0] * 1000.0;
        y[1] = yf[1] = y32[1] = y16[1] = noise[1] * 1000.0;
        std::vector<float> dst(count + 2, 7.0f);
        std::vector<int32_t> dst32(count + 2, 7);
        std::vector<int16_t> dst16(count + 2, 7);
        Kernels().biquadFeedback64Double(w, y, count, table);
        Kernels().biquadFeedback64(w, yf, count, table, dst.data());
        Kernels().biquadFeedback64Int32(w, y32, count, table, dst32.data(), 1);
        Kernels().biquadFeedback64Int16(w, y16, count, table, dst16.data(), 1);
        std::vector<long double> exact{y[0], y[1]};
        for (int32_t j = 0; j < count; ++j) {
            // exact[j + 1] is the output one step back and exact[j] the one two steps back,
            // because the two starting values shift every index by 2. For j = 0 they are y[1] and
            // y[0].
            exact.push_back(w[j] - section.a1 * exact[j + 1] - section.a2 * exact[j]);
            ASSERT_NEAR(y[j + 2], exact[j + 2], 1e-9L) << count << " " << j;
            ASSERT_EQ(yf[j + 2], y[j + 2]) << count << " " << j;
            ASSERT_EQ(y32[j + 2], y[j + 2]) << count << " " << j;
            ASSERT_EQ(y16[j + 2], y[j + 2]) << count << " " << j;
            // The float copy is a plain narrowing without a scale, while the integer copies below
            // are halved by k = 1 first, so 5.0 becomes 2.5 and then 2.
            ASSERT_EQ(dst[j + 2], static_cast<float>(y[j + 2]));
            ASSERT_EQ(dst32[j + 2], RoundedOutput<int32_t>(y[j + 2], 1, kInt32Max));
            ASSERT_EQ(dst16[j + 2], RoundedOutput<int16_t>(y[j + 2], 1, 32767));
        }
        // Slots 0 and 1 line up with the earlier outputs, which belong to the caller, so no kernel
        // may write there.
        EXPECT_EQ(dst[0], 7.0f);
        EXPECT_EQ(dst32[1], 7);
        EXPECT_EQ(dst16[1], 7);
    }
}

IIR_ON_VECTOR_INDICES(Other64);

} // namespace
