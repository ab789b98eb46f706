/*
 * Checks the generator's lookup tables by computing their entries again from formulas in long
 * double, then renders step sequences and compares the samples with those tables. Standard shapes
 * have 8192 samples a period and step shapes 1024. Many shapes follow from others by mirroring,
 * and so do the references: a quarter wave is reflected into a full one, and a mirrored step is
 * its partner read backwards. The name and position helpers are checked at and beyond the ends of
 * their ranges.
 */
#include "dsp/siggen/NSignalGeneratorTables.h"
#include "dsp/siggen/NStepSequence.h"
#include "values/NUnitTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using Real = long double;
constexpr Real kPi = std::numbers::pi_v<long double>;

Real Theta(int i) {
    return 2 * kPi * i / 8192;
}

/// The quarter-wave construction from v over the first quarter, written as a function of the sample.
Real QuarterWave(int i, const std::function<Real(int)>& v) {
    // v is only called with 0 to 2048: sample 3000 reads v(1096), 5000 gives -v(904) and 7000
    // gives -v(1192). At 4096 the value is v(0) itself, with no rounding left over from a sine of
    // pi.
    if (i <= 2048)
        return v(i);
    if (i <= 4096)
        return v(4096 - i);
    if (i <= 6144)
        return -v(i - 4096);
    return -v(8192 - i);
}

// A fractional exponent needs a sine that isn't negative, or pow gives NaN. QuarterWave ensures
// this by asking only for the first quarter.
Real SinPower(int i, Real e) {
    return std::pow(std::sin(Theta(i)), e);
}

Real Partials(int i, std::initializer_list<std::pair<Real, Real>> partials) {
    Real sum = 0;
    for (const auto& [a, m] : partials)
        sum += a * std::sin(m * Theta(i));
    return sum;
}

/// Each standard shape from its definition, in long double.
Real ShapeOracle(int shape, int i) {
    switch (shape) {
    case 0:
        return QuarterWave(i, [](int k) { return std::pow(k / 2048.0L, 4.0L); });
    case 1:
        return QuarterWave(i, [](int k) { return k / 2048.0L; });
    case 2:
        return QuarterWave(i, [](int k) { return SinPower(k, 8); });
    case 3:
        return QuarterWave(i, [](int k) { return SinPower(k, 4); });
    case 4:
        return QuarterWave(i, [](int k) { return SinPower(k, 2); });
    case 5:
        return QuarterWave(i, [](int k) { return SinPower(k, 1); });
    case 6:
        return Partials(i, {{0.5L, 1}, {0.3L, 2}, {0.1L, 4}});
    case 7:
        return Partials(i, {{0.5L, 1}, {0.3L, 2}, {0.1L, 4}, {0.05L, 8}, {0.02L, 16}});
    case 8: {
        // Partials such as 1.1 don't finish a whole cycle within the period, so its ends wouldn't
        // meet. The fade brings both ends to 0 and is at full level from sample 1023 to 7168.
        const Real fade = i < 1024 ? i / 1023.0L : i > 8191 - 1024 ? (8191 - i) / 1023.0L : 1.0L;
        return fade * Partials(i, {{0.3L, 1}, {0.2L, 1.1L}, {0.2L, 1.2L}, {0.2L, 1.3L}, {0.1L, 1.4L}});
    }
    case 9:
        return QuarterWave(i, [](int k) { return SinPower(k, 0.5L); });
    case 10:
        return QuarterWave(i, [](int k) { return SinPower(k, 0.2L); });
    case 11: {
        // Ramps of 16 samples through 0 at every edge.
        if (i < 16)
            return i / 15.0L;
        // A ramp counts from 0 to 15: sample 4080 gives 15/15 and 4095 gives 0, and 4096 starts
        // the negative half from 0 again.
        if (i < 4096)
            return i > 4095 - 16 ? (4095 - i) / 15.0L : 1.0L;
        if (i < 4096 + 16)
            return -(i - 4096) / 15.0L;
        return i > 8191 - 16 ? -(8191 - i) / 15.0L : -1.0L;
    }
    case 12:
        return 1 - i / 8192.0L;
    case 13:
        return 1 - i / 4096.0L;
    case 14: {
        // Each state follows from the one before, so all are computed once in order and then read
        // by index. Bits 16 to 30 give 0 to 32767, scaled to -1 to 1.
        static const std::vector<uint32_t> states = [] {
            std::vector<uint32_t> x(8192);
            uint32_t state = 0;
            for (uint32_t& s : x)
                s = state = state * 214013u + 2531011u;
            return x;
        }();
        return ((states[i] >> 16) & 0x7fff) * 2.0L / 32767 - 1;
    }
    default: {
        const uint32_t h = (static_cast<uint32_t>(i) * 0x4246859Au) ^ 0xCCDD1122u;
        return (h % 1000000u) * 0.000002L - 1;
    }
    }
}

Real StepOracle(int type, int k) {
    const Real u = k / 1023.0L;
    // Several ramps run under a level that climbs from 0.8 to 1; a single ramp has no such level.
    // At k = 1023 the remainder is 0, so shapes with more than one ramp end at 0.
    const auto wobble = [&](int n, Real e) {
        return n == 1 ? std::pow(u, e) : (0.8L + 0.2L * u) * std::pow(std::fmod(n * k / 1023.0L, 1.0L), e);
    };
    // The order of these checks matters, as each relies on the ones before: 29 to 36 mirror 21 to
    // 28, and 21 to 28 are the wobbles. Further down, even types from 2 to 16 mirror the odd type
    // before them. A mirror points to a type that isn't one, so the recursion goes one level deep.
    if (type >= 29)
        return StepOracle(type - 8, 1023 - k);
    if (type >= 25)
        return wobble(type - 24, 0.625L);
    if (type >= 21)
        return wobble(type - 20, 1.6L);
    if (type >= 1 && type <= 16 && type % 2 == 0)
        return StepOracle(type - 1, 1023 - k);
    switch (type) {
    case 0:
        return 1;
    case 1:
        return u;
    case 3:
        return u * u;
    case 5:
        return u * u * u * u;
    case 7:
        return std::sqrt(u);
    case 9:
        return std::pow(u, 0.25L);
    case 11:
        return 0.5L + 0.5L * std::sin(kPi * u - kPi / 2);
    case 13:
        // The shifted cosine is 0 at both ends, where the value is 0.5^8 = 1/256, and 1 in the
        // middle.
        return std::pow(0.5L + 0.5L * std::cos(kPi * u - kPi / 2), 8.0L);
    case 15:
        return k < 512 ? 0 : 1;
    case 17:
        return 1 - std::fabs(2 * u - 1);
    case 18:
        return std::fabs(2 * u - 1);
    case 19:
        return 0.5L + 0.5L * std::sin(2 * kPi * u - kPi / 2);
    default:
        return 0.5L - 0.5L * std::sin(2 * kPi * u - kPi / 2);
    }
}

} // namespace

TEST(SignalGeneratorTables, StandardShapesMatchTheirDefinitions) {
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    for (int shape = 0; shape < kStandardShapeCount; ++shape) {
        SCOPED_TRACE(shape);
        for (int i = 0; i < kSignalTableSize; ++i) {
            const Real expected = ShapeOracle(shape, i);
            // One float rounding of a value of magnitude up to 1, and the partial sums' own.
            ASSERT_NEAR(tables.shapes[shape][i], expected, 2e-7L) << "sample " << i;
        }
    }
    EXPECT_EQ(NStandardShapeName(0), NString("Exponencial"));
    EXPECT_EQ(NStandardShapeName(5), NString("Sine"));
    EXPECT_EQ(NStandardShapeName(15), NString("Mess"));
    EXPECT_TRUE(NStandardShapeName(16).IsEmpty());
    // The table in the form the shape value's display text reads.
    EXPECT_EQ(NSignalGeneratorShapeToText(5.3, NStandardShapeNames()), NString("70% Sine, 30% Harmonics"));
    // Past the last shape the text names that shape alone. A position between two, as 5.3 above,
    // takes 70% of index 5 and 30% of index 6.
    EXPECT_EQ(NSignalGeneratorShapeToText(40.0, NStandardShapeNames()), NString("Mess"));
}

TEST(SignalGeneratorTables, ShapesHoldExactValuesWhereTheyCross) {
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    EXPECT_EQ(tables.shapes[5][2048], 1.0f);
    EXPECT_EQ(tables.shapes[5][6144], -1.0f);
    // These are the shapes built from a quarter wave, so sample 4096 must be exactly 0.
    for (const int shape : {0, 1, 2, 3, 4, 5, 9, 10}) {
        EXPECT_EQ(tables.shapes[shape][0], 0.0f) << shape;
        EXPECT_EQ(tables.shapes[shape][4096], 0.0f) << shape;
    }
    for (const int i : {0, 4095, 4096, 8191})
        EXPECT_EQ(tables.shapes[11][i], 0.0f) << i;
    EXPECT_EQ(tables.shapes[11][15], 1.0f);
    EXPECT_EQ(tables.shapes[11][4080], 1.0f);
    EXPECT_EQ(tables.shapes[11][4111], -1.0f);
    EXPECT_EQ(tables.shapes[11][8176], -1.0f);
    // The first state is 2531011, and 2531011 >> 16 is 38.
    EXPECT_EQ(tables.shapes[14][0], static_cast<float>(38 * 2.0 / 32767 - 1));
}

TEST(SignalGeneratorTables, StepShapesMatchTheirDefinitions) {
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    for (int type = 0; type < kStepTypeCount; ++type) {
        SCOPED_TRACE(type);
        for (int k = 0; k < kStepShapeSize; ++k)
            ASSERT_NEAR(tables.stepShapes[type][k], StepOracle(type, k), 2e-7L) << "sample " << k;
    }
    EXPECT_EQ(tables.stepShapes[13][0], 1.0f / 256);
    EXPECT_EQ(NStepTypeName(0), NString("Default"));
    EXPECT_EQ(NStepTypeName(25), NString("Wobble 1"));
    EXPECT_EQ(NStepTypeName(36), NString("Wobble 4 mirror"));
    EXPECT_TRUE(NStepTypeName(37).IsEmpty());
    EXPECT_TRUE(NStepTypeName(-1).IsEmpty());
}

TEST(SignalGeneratorTables, ShapePositionSplitsIntoNeighboursAndFraction) {
    struct Case {
        double x;
        int32_t index;
        double fraction;
    };
    // The index stops at 14 so that index + 1 is still one of the 16 shapes; the top is reached
    // with fraction 1. Values below 0 and NaN give the first shape.
    const Case cases[] = {{15.0, 14, 1.0}, {99.0, 14, 1.0}, {14.5, 14, 0.5}, {-3.0, 0, 0.0},
                          {5.0, 5, 0.0},   {2.25, 2, 0.25}, {NAN, 0, 0.0}};
    for (const Case& c : cases) {
        const NShapeSplit split = NSplitShapePosition(c.x);
        EXPECT_EQ(split.index, c.index) << c.x;
        EXPECT_EQ(split.fraction, c.fraction) << c.x;
    }
}

TEST(SignalGeneratorTables, ModeNamesRoundTripAndUnknownTextsAreNormal) {
    EXPECT_EQ(NSignalGeneratorModeToText(0), NString("Normal"));
    EXPECT_EQ(NSignalGeneratorModeToText(1), NString("Harmonics"));
    EXPECT_TRUE(NSignalGeneratorModeToText(2).IsEmpty());
    EXPECT_EQ(NSignalGeneratorModeFromText("Harmonics"), 1);
    EXPECT_EQ(NSignalGeneratorModeFromText("Normal"), 0);
    EXPECT_EQ(NSignalGeneratorModeFromText("Chaos"), 0);
    EXPECT_EQ(NSignalGeneratorModeFromText(""), 0);
}

TEST(StepSequence, StepsDivideThePeriodAndFlatStepsHoldTheirScaledValue) {
    NStepSequence steps;
    steps.count = 3;
    steps.values = {0.5f, -1.0f, 0.25f};
    std::vector<float> out(kSignalTableSize, 9.0f);
    // 8192 / 3 isn't whole. Each end is rounded down, so the steps have 2730, 2731 and 2731
    // samples and leave no gap.
    NRenderStepSequence(steps, out.data(), 0.5);
    // Ends at 2730, 5461 and 8192.
    for (int i = 0; i < kSignalTableSize; ++i) {
        const float expected = i < 2730 ? 0.25f : i < 5461 ? -0.5f : 0.125f;
        ASSERT_EQ(out[i], expected) << i;
    }
}

TEST(StepSequence, ShapedStepsRiseFromTheirBaseTowardsTheirValue) {
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    NStepSequence steps;
    steps.count = 4; // 2048 samples each: every shape entry twice.
    steps.values = {1.0f, 0.0f, 0.5f, 1.0f};
    steps.types = {1, 1, 3, 100};
    std::vector<float> out(kSignalTableSize);
    for (const bool lowest : {true, false}) {
        steps.baseLowest = lowest;
        NRenderStepSequence(steps, out.data(), 1.0);
        for (int k = 0; k < 2048; ++k) {
            const float t1 = tables.stepShapes[1][k / 2];
            const float t3 = tables.stepShapes[3][k / 2];
            // With baseLowest a step starts from -1, not from the smallest value in use, and
            // covers value + 1: 2, 1 and 1.5 for the first three. Otherwise it starts from 0 and
            // covers the value itself.
            if (lowest) {
                ASSERT_EQ(out[k], static_cast<float>(t1 * 2.0) - 1.0f) << k;
                ASSERT_EQ(out[2048 + k], t1 - 1.0f) << k;
                ASSERT_EQ(out[4096 + k], static_cast<float>(t3 * 1.5) - 1.0f) << k;
            } else {
                ASSERT_EQ(out[k], t1) << k;
                ASSERT_EQ(out[2048 + k], 0.0f) << k;
                ASSERT_EQ(out[4096 + k], static_cast<float>(t3 * 0.5)) << k;
            }
            // A type without a shape renders flat, as type 0.
            ASSERT_EQ(out[6144 + k], 1.0f) << k;
        }
    }
}

TEST(StepSequence, ShortStepsSkipShapeEntriesAndOneSampleStepsTakeTheFirst) {
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    NStepSequence steps;
    steps.count = 32; // 256 samples each.
    steps.values.fill(1.0f);
    steps.types.fill(7);
    steps.baseLowest = false;
    std::vector<float> out(kSignalTableSize);
    NRenderStepSequence(steps, out.data(), 1.0);
    // A step of 256 samples takes every fourth of the 1024 entries, 0 to 1020, so it ends just
    // short of the last one. The last of the 32 steps is the one compared.
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(out[31 * 256 + k], tables.stepShapes[7][4 * k]) << k;
}

TEST(StepSequence, NoStepsRenderSilenceOverWhatTheBufferHeld) {
    NStepSequence steps;
    std::vector<float> out(kSignalTableSize, 0.75f);
    for (const int32_t count : {0, -5}) {
        steps.count = count;
        NRenderStepSequence(steps, out.data(), 1.0);
        for (int i = 0; i < kSignalTableSize; ++i)
            ASSERT_EQ(out[i], 0.0f) << i;
    }
    steps.count = 1000; // Taken as 32.
    // The values are still the defaults here. Steps are 256 samples long at this count, so sample
    // 256 is the first of the second step.
    NRenderStepSequence(steps, out.data(), 1.0);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[256], -1.0f);
    EXPECT_EQ(out[8191], -1.0f);
}
