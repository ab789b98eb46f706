/*
 * Checks the gain ramp computed for one block and its application to sample buffers. A ramp runs
 * from the factor of processingValue to that of value, and the new value then becomes the
 * processed one, so the next block continues where this one ended.
 */
#include "equalizer/effect/NOutputGain.h"
#include "plugin/effect/NParameterDeclaration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

NParameterDeclaration GainDeclaration(double processed, double value) {
    NParameterDeclaration declaration;
    NDeclareNumberParameter(declaration, "Gain", "gain", NString(), -24.0, 24.0, 0.0, NString(), nullptr);
    // Both values are set after the declaring call, so they replace whatever it put there.
    declaration.number.processingValue = processed;
    declaration.number.value = value;
    return declaration;
}

TEST(OutputGain, EachFormRampsFromTheProcessedToTheNewFactorOverTheBlock) {
    struct Case {
        NGainForm form;
        double processed;
        double value;
        double multiplier;
        double startFactor;
        double endFactor;
    };
    // 6 dB as an amplitude factor: 10^(6/20) = 10^0.3, about 1.995.
    const double db6 = std::pow(10.0, 0.3);
    // The multiplier scales both ends of the ramp. Linear 0.5 to 1.5 times 2 gives 1 to 3; squared
    // amplitude 0.5 to 1 times 4 gives 0.25 * 4 = 1 to 4.
    for (const Case c : {Case{NGainForm::Decibels, 0.0, 6.0, 1.0, 1.0, db6},
                         Case{NGainForm::Decibels, -6.0, -6.0, 2.0, 2.0 / db6, 2.0 / db6},
                         Case{NGainForm::Linear, 0.5, 1.5, 2.0, 1.0, 3.0},
                         Case{NGainForm::SquaredAmplitude, 0.5, 1.0, 4.0, 1.0, 4.0}}) {
        NParameterDeclaration declaration = GainDeclaration(c.processed, c.value);
        const int frames = 200;
        const NGainRamp ramp = NGetGainRamp(declaration, c.form, frames, c.multiplier);
        EXPECT_EQ(ramp.changed, c.processed != c.value);
        EXPECT_NEAR(ramp.start, c.startFactor, 1e-6);
        // The end factor is reached at frame 200, one past the last sample. Any rounding error in
        // the step is multiplied by 200 here, so the tolerance is wider.
        EXPECT_NEAR(ramp.start + ramp.step * frames, c.endFactor, 1e-5);
        EXPECT_EQ(declaration.number.processingValue, c.value) << "the new value is the processed one";
    }
}

TEST(OutputGain, AnUnchangedUnitGainLeavesTheSamplesAloneAndAChangeRampsThem) {
    std::vector<float> samples(100, 0.25f);
    // The second channel is null although two channels are passed, so the call has to skip it.
    float* buffers[] = {samples.data(), nullptr};
    NParameterDeclaration unit = GainDeclaration(0.0, 0.0);
    NApplyOutputGain(unit, NGainForm::Decibels, buffers, 2, 100, 1.0);
    for (const float s : samples)
        ASSERT_EQ(s, 0.25f);

    NParameterDeclaration moved = GainDeclaration(0.0, 20.0);
    NApplyOutputGain(moved, NGainForm::Decibels, buffers, 2, 100, 1.0);
    // From 0 to 20 dB the factor goes from 1 to 10. Sample 0 stays 0.25, sample 50 becomes 0.25 *
    // 5.5 = 1.375, and sample 99 uses 9.91, just short of 10.
    for (int i = 0; i < 100; ++i)
        ASSERT_NEAR(samples[i], 0.25 * (1.0 + 9.0 * i / 100.0), 1e-5) << i;
    // Held at +20 dB: a constant factor of 10.
    std::fill(samples.begin(), samples.end(), 0.25f);
    NApplyOutputGain(moved, NGainForm::Decibels, buffers, 2, 100, 1.0);
    EXPECT_NEAR(samples[0], 2.5f, 1e-5f);
    EXPECT_NEAR(samples[99], 2.5f, 1e-5f);
}

} // namespace
