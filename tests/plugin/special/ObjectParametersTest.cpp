/*
 * Checks the adapters that map the fields of an envelope generator and of a signal generator to
 * host parameters from 0 to 1, and the factory that creates them from a declaration. Most tests
 * set a value through an adapter, read the field behind it, and compare the text and its parsing.
 * Each adapter covers one group of fields and numbers its parameters from 0, and several can work
 * on the same generator. Changes reach the outside in two ways: the counting effect is notified,
 * and the generator's change flags are raised.
 */
#include "SpecialParameterTestSupport.h"
#include "dsp/envelope/NADSR.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "dsp/siggen/NSignalGeneratorTables.h"
#include "plugin/effect/NParameterDeclaration.h"
#include "plugin/special/NADSRParameters.h"
#include "plugin/special/NSignalGeneratorParameters.h"
#include "plugin/special/NSpecialParameterFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using specialtest::CountingPlugin;
using specialtest::Utf8;

TEST(ADSRParameters, StageTimesMapByTheFourthRootAndReadAsMilliseconds) {
    CountingPlugin plugin;
    NADSR adsr;
    ParameterADSR parameters("Envelope", plugin, adsr, nullptr);
    // Written straight into the object, this does not notify the effect; only the two sets further
    // down count as changes.
    adsr.SetValue(NADSR::Value::Attack, 0.5);
    const double x = parameters.GetParameter(1);
    // A stage time is 10 s times the fourth power of the position, so 0.5 s reads back as the
    // fourth root of 0.5 / 10 = 0.05. Short times get most of the travel: the middle of the range
    // is 10 · 0.0625 = 0.625 s.
    EXPECT_NEAR(x, std::pow(0.05, 0.25), 1e-12);
    EXPECT_NEAR(x, 0.4729, 1e-4);
    EXPECT_EQ(Utf8(parameters.GetParameterValueName(1)), "500 ms");
    EXPECT_NEAR(parameters.ParseParameterValueName(1, "500 ms"), x, 1e-12);

    parameters.SetParameter(3, 1.0, false);
    EXPECT_DOUBLE_EQ(adsr.GetValue(NADSR::Value::Decay), 10.0);
    parameters.SetParameter(8, 0.25, false);
    // Shapes run from −1 to 1 in a straight line: 0.25 · 2 − 1 = −0.5.
    EXPECT_DOUBLE_EQ(adsr.GetValue(NADSR::Value::DecayShape), -0.5);
    // Formats the position passed in, without setting it.
    EXPECT_EQ(Utf8(parameters.GetParameterValueNameFrom01(5, 0.5)), "50.0%");
    EXPECT_EQ(plugin.changes, 2);
    EXPECT_EQ(Utf8(parameters.GetParameterName(7)), "Attack shape");
}

TEST(ADSRParameters, TheReservedValueIsOnlyKept) {
    CountingPlugin plugin;
    NADSR adsr;
    ParameterADSR parameters("Envelope", plugin, adsr, nullptr);
    // The adapter answers 0.5 before anything has been set.
    EXPECT_EQ(parameters.GetParameter(ParameterADSR::kReservedIndex), 0.5);
    parameters.SetParameter(ParameterADSR::kReservedIndex, 0.125, false);
    EXPECT_EQ(parameters.GetParameter(ParameterADSR::kReservedIndex), 0.125);
    // The reserved value is stored and read back, but it reaches no field of the envelope and does
    // not count as a change.
    EXPECT_EQ(adsr.GetValue(NADSR::Value::Scale), 1.0);
    EXPECT_EQ(plugin.changes, 0);
    EXPECT_EQ(Utf8(parameters.GetParameterValueName(ParameterADSR::kReservedIndex)), "0.125000");
    // An ordinary stage ignores NaN: the hold time keeps its 0 and the effect hears nothing.
    parameters.SetParameter(2, std::numeric_limits<double>::quiet_NaN(), false);
    EXPECT_EQ(adsr.GetValue(NADSR::Value::Hold), 0.0);
    EXPECT_EQ(plugin.changes, 0);
}

TEST(ADSRParameters, RandomizeDrawsStagesWithinTheirRangesAndKeepsTheDelay) {
    CountingPlugin plugin;
    NADSR adsr;
    adsr.SetValue(NADSR::Value::Delay, 0.3);
    ParameterADSR parameters("Envelope", plugin, adsr, nullptr);
    // The draws are random, so the limits are checked over several rounds.
    for (int round = 0; round < 20; ++round) {
        parameters.Randomize(0.5);
        EXPECT_EQ(adsr.GetValue(NADSR::Value::Delay), 0.3);
        // These limits are tighter than what a host set can reach: attack is drawn up to 0.1 s and
        // hold up to 0.01 s, while release may use the full 10 s.
        EXPECT_LE(adsr.GetValue(NADSR::Value::Attack), 0.1);
        EXPECT_LE(adsr.GetValue(NADSR::Value::Hold), 0.01);
        EXPECT_LE(adsr.GetValue(NADSR::Value::Release), 10.0);
        for (const NADSR::Value shape :
             {NADSR::Value::AttackShape, NADSR::Value::DecayShape, NADSR::Value::ReleaseShape})
            EXPECT_LE(std::fabs(adsr.GetValue(shape)), 1.0);
    }
    // One notice per call to `Randomize`, however many stages it draws.
    EXPECT_EQ(plugin.changes, 20);
}

// GoogleTest builds a new fixture for each test, so the generator's change flags start fresh every
// time.
class SignalGeneratorParameters : public ::testing::Test {
protected:
    CountingPlugin plugin;
    NSignalGenerator generator;
};

TEST_F(SignalGeneratorParameters, StepTypesRoundToTheNearestTypeAndParseTheirNames) {
    ParameterSignalGeneratorStepSequencerTypes types("Osc", plugin, generator, nullptr);
    // The position is multiplied by 37 and rounded, but the highest type is 36. A full-range set
    // therefore stores 36 and reads back as 36 / 37, not as 1.
    types.SetParameter(4, 1.0, false);
    EXPECT_EQ(generator.steps.types[4], 36);
    EXPECT_DOUBLE_EQ(types.GetParameter(4), 36.0 / 37.0);
    EXPECT_EQ(Utf8(types.GetParameterValueName(4)), "Wobble 4 mirror");
    types.SetParameter(4, 17.5 / 37.0, false);
    EXPECT_EQ(generator.steps.types[4], 18) << "halves round up";
    EXPECT_DOUBLE_EQ(types.ParseParameterValueName(0, "Saw"), 17.0 / 37.0);
    // Names are matched without regard to case.
    EXPECT_DOUBLE_EQ(types.ParseParameterValueName(0, "linear DOWN"), 2.0 / 37.0);
    EXPECT_DOUBLE_EQ(types.ParseParameterValueName(0, "5"), 5.0 / 37.0);
    // A bare number is taken as a type number and limited to position 1, which is not the 36 / 37
    // that reading the highest type gives.
    EXPECT_DOUBLE_EQ(types.ParseParameterValueName(0, "90"), 1.0);
    EXPECT_EQ(Utf8(types.GetParameterName(31)), "Shape 32");
    // A flag, not a counter: it is 1 after two sets. The second flag belongs to the harmonics and
    // stays down.
    EXPECT_EQ(generator.changeFlags[0], 1);
    EXPECT_EQ(generator.changeFlags[1], 0);
}

TEST_F(SignalGeneratorParameters, ShapeTextsParseBackToTheirPosition) {
    ParameterSignalGenerator main("Osc", plugin, generator, nullptr);
    // Whole positions are the shapes themselves; 3.3 and 7.75 lie between two shapes, and their
    // text must carry the fraction too.
    for (const double position : {0.0, 3.0, 3.3, 7.75, 15.0}) {
        main.SetParameter(0, position / 15.0, false);
        const NString text = main.GetParameterValueName(0);
        // The text rounds, so the tolerance of 0.006 allows for 0.006 · 15 = 0.09 of a shape.
        EXPECT_NEAR(main.ParseParameterValueName(0, text), position / 15.0, 0.006) << Utf8(text);
    }
    EXPECT_DOUBLE_EQ(main.ParseParameterValueName(0, "7.5"), 0.5);
    EXPECT_DOUBLE_EQ(main.ParseParameterValueName(0, NStandardShapeName(4)), 4.0 / 15.0);
}

TEST_F(SignalGeneratorParameters, ValuesMapByTheirRange) {
    ParameterSignalGeneratorStepSequencer steps("Osc", plugin, generator, nullptr);
    steps.SetParameter(2, 0.25, false);
    EXPECT_EQ(generator.steps.values[2], -0.5f);
    EXPECT_EQ(Utf8(steps.GetParameterValueName(2)), "-50.0%");
    EXPECT_DOUBLE_EQ(steps.ParseParameterValueName(2, "50%"), 0.75);

    ParameterSignalGeneratorShapeHarmonics added("Osc", plugin, generator, nullptr);
    added.SetParameter(3, 0.1, false);
    // 0.1 is not exact in binary, and its single-precision value differs from the double. The
    // expected value has to go through `float` as well or the exact comparison would fail.
    EXPECT_EQ(generator.operations.harmonicPhases[1], static_cast<double>(0.1f))
        << "kept in single precision";
    EXPECT_EQ(Utf8(added.GetParameterName(3)), "Phase 2");

    ParameterSignalGeneratorHarmonics harmonics("Osc", plugin, generator, nullptr);
    // Ten settings come first, then a level and a phase for each of 64 harmonics: 10 + 2 · 64 =
    // 138. The phase of harmonic 64 is at 10 + 2 · 63 + 1 = 137, the last index.
    EXPECT_EQ(harmonics.GetParameterCount(), 138);
    EXPECT_EQ(Utf8(harmonics.GetParameterName(137)), "Harmonics - Phase 64");
    EXPECT_EQ(Utf8(harmonics.GetParameterName(10)), "Harmonics - Level 1");
    EXPECT_EQ(harmonics.GetParameter(138), 0.0);
    EXPECT_TRUE(harmonics.GetParameterValueName(138).IsEmpty());
    // Index 12 is 10 + 2 · 1, the level of the second harmonic. Editing one harmonic leaves the
    // second flag down; this has to be checked before the slope is set, which raises it.
    harmonics.SetParameter(12, 0.5, false);
    EXPECT_EQ(generator.harmonics.magnitudes[1], 0.5f);
    EXPECT_EQ(generator.changeFlags[1], 0);
    harmonics.SetParameter(1, 1.0, false);
    EXPECT_EQ(generator.harmonics.slope, 1.0);
    EXPECT_EQ(generator.changeFlags[1], 1) << "the generator's own settings regenerate the harmonics";
}

TEST_F(SignalGeneratorParameters, APartialRandomizationKeepsTheStepDepthWithinItsRange) {
    ParameterSignalGenerator main("Osc", plugin, generator, nullptr);
    for (const double start : {0.0, 1.0}) {
        for (int round = 0; round < 40; ++round) {
            // Every round starts again from an end of the range, where a partial move is most
            // likely to step outside it.
            generator.steps.depth = start;
            main.Randomize(0.9);
            ASSERT_GE(generator.steps.depth, 0.0);
            ASSERT_LE(generator.steps.depth, 1.0);
            ASSERT_GE(generator.shapePosition, 0.0);
            ASSERT_LE(generator.shapePosition, 15.0);
        }
    }
}

TEST(SpecialParameterFactory, EachKindMakesItsAdaptersInOrder) {
    CountingPlugin plugin;
    NSignalGenerator generator;
    NADSR adsr;
    NEnvelope envelope;
    struct Case {
        NSpecialParameterKind kind;
        // The type is lost here, so each kind must be paired with the object it expects.
        void* object;
        std::vector<int> counts;
    };
    // The variant with harmonics adds one adapter at the end and leaves the others in place. A
    // custom parameter, or a kind without an object, gives an empty list rather than an error.
    const std::vector<Case> cases = {
        {NSpecialParameterKind::SignalGenerator, &generator, {4, 32, 32, 4, 14}},
        {NSpecialParameterKind::SignalGeneratorWithHarmonics, &generator, {4, 32, 32, 4, 14, 138}},
        {NSpecialParameterKind::ADSR, &adsr, {11}},
        {NSpecialParameterKind::Envelope, &envelope, {20}},
        {NSpecialParameterKind::CustomParameter, &envelope, {}},
        {NSpecialParameterKind::ADSR, nullptr, {}},
    };
    for (const Case& c : cases) {
        NSpecialParameterDeclaration declaration;
        declaration.kind = c.kind;
        declaration.name = "Object";
        declaration.object = c.object;
        const auto wrappers = NCreateSpecialParameterWrappers(plugin, declaration);
        std::vector<int> counts;
        for (const auto& wrapper : wrappers)
            counts.push_back(wrapper->GetParameterCount());
        // Comparing whole lists checks the number of adapters and their order together; the order
        // matters because it decides the host's indices.
        EXPECT_EQ(counts, c.counts) << static_cast<int>(c.kind);
    }
}

TEST(SpecialParameterFactory, GroupsJoinTheGroupTextTheNameAndTheSuffix) {
    CountingPlugin plugin;
    NSignalGenerator generator;
    ParameterSignalGeneratorTransformations transformations("LFO", plugin, generator, nullptr);
    transformations.SetGroupText("Modulation");
    // The parts are joined by " - ". The second adapter was given no group text and adds no
    // suffix, so its group is the bare name without stray separators.
    EXPECT_EQ(Utf8(transformations.GetParameterGroup(0)), "Modulation - LFO - Transformations");
    ParameterSignalGenerator main("LFO", plugin, generator, nullptr);
    EXPECT_EQ(Utf8(main.GetParameterGroup(0)), "LFO");
}

} // namespace
