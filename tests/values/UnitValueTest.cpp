/*
 * Tests values that carry a unit through their whole path: what they show, what they accept as
 * typed text, where they stand on a normalized scale and how far they step. Text typed into a
 * value is converted from its unit to the number held, which may be a gain, a fraction or an
 * exponent. The display does the reverse, so most tests set a value one way and observe it
 * another. Positions are checked separately, because some values map them logarithmically or show
 * them without a unit.
 */
#include "values/NValueUnits.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The named entries are the ones the shape test looks up; the others only fill the table.
const char* const kShapeNames[16] = {"Sine", "S1", "Saw", "Square", "S4",  "S5",  "S6",  "S7",
                                     "S8",   "S9", "S10", "S11",    "S12", "S13", "S14", "Noise"};

/// Reads the value's own display text back into a fresh value with the same range.
struct RoundTrip {
    const char* name;
    // Hides the concrete type and its range, so the loop needs only the base class and can build
    // two values with the same limits.
    std::function<std::unique_ptr<NValueDouble>(double)> make;
    double value;
    double tolerance;
};

} // namespace

// value -> text -> value over the unit values: what a value shows, typed back in, gives the value again.
TEST(UnitValue, DisplayTextsReadBackThroughTheValue) {
    auto volume = [](double v) { return std::make_unique<NValueVolume>(v, 0, 4); };
    auto pan = [](double v) { return std::make_unique<NValuePan>(v, -1, 1); };
    auto percents = [](double v) { return std::make_unique<NValuePercents>(v, -1, 1); };
    auto frequency = [](double v) { return std::make_unique<NValueFrequency>(v, 20, 20000); };
    auto linear = [](double v) { return std::make_unique<NValueFrequencyLinear>(v, 20, 20000); };
    // The limits are exponents of ten: 1.30103 stands for 20 Hz and 4.30103 for 20000 Hz.
    auto logarithm = [](double v) { return std::make_unique<NValueFrequencyLog>(v, 1.30103, 4.30103); };
    auto time = [](double v) { return std::make_unique<NValueTimeMS>(v, 0, 1); };
    auto degrees = [](double v) { return std::make_unique<NValueDegreesFrom01>(v, 0, 1); };
    auto gain = [](double v) { return std::make_unique<NValueGain>(v, -24, 24); };
    auto pitch = [](double v) { return std::make_unique<NValuePitch>(v, 0.25, 4); };
    auto stepped = [](double v) { return std::make_unique<NValueStepPercents>(v, 0.1, 0.8, 2); };
    // The tolerances allow for the decimals lost in display. The logarithm 4.1 is about 12589 Hz,
    // shown as "12.6 kHz", which reads back as about 4.1004.
    const RoundTrip cases[] = {
        {"volume", volume, 0.5, 0.0005},
        {"volume", volume, 0, 0},
        {"volume", volume, 2, 0.01},
        {"volume", volume, 0.001, 0.00001},
        {"pan", pan, -0.3, 1e-12},
        {"pan", pan, 0.75, 1e-12},
        {"pan", pan, 0, 0},
        {"pan", pan, -1, 1e-12},
        {"percents", percents, 0.333, 0.0005},
        {"percents", percents, -0.004, 1e-12},
        {"frequency", frequency, 440, 0},
        {"frequency", frequency, 12340, 50},
        {"frequency", frequency, 55.5, 0.05},
        {"linear", linear, 12340, 50},
        {"linear", linear, 1000, 0},
        {"log", logarithm, 2, 1e-12},
        {"log", logarithm, 4.1, 0.002},
        {"time", time, 0.25, 1e-12},
        {"time", time, 0.00005, 1e-12},
        {"degrees", degrees, 0.25, 1e-12},
        {"gain", gain, -4.5, 1e-12},
        {"gain", gain, 3.333, 0.005},
        {"pitch", pitch, 1.5, 1e-12},
        {"pitch", pitch, 0.333, 0.005},
        {"stepped percents", stepped, 1.2, 1e-12},
    };
    for (const RoundTrip& c : cases) {
        std::unique_ptr<NValueDouble> shown = c.make(c.value);
        NString text = shown->GetText();
        // The second value starts somewhere other than the shown one, so a refused text fails the
        // comparison. A start of 1 is below the frequency ranges and is clamped to their minimum.
        // Making a std::string compares the characters of the name, not its address.
        std::unique_ptr<NValueDouble> typed = c.make(c.name == std::string("volume") ? 4 : 1);
        typed->SetText(text);
        // The comparison uses what the first value holds, so clamping at construction is not
        // counted as a round-trip error.
        EXPECT_NEAR(typed->Get(), shown->Get(), c.tolerance) << c.name << ": " << Utf8(text);
    }
}

TEST(UnitValue, VolumeStepsAreSinglePrecisionConstants) {
    NValueVolume volume(1, 0, 1);
    // 0.0004f widened to double is not the same number as 0.0004, so the exact comparison needs
    // the cast.
    EXPECT_EQ(volume.GetFineStep(), static_cast<double>(0.0004f));
    EXPECT_EQ(volume.GetCoarseStep(), static_cast<double>(0.1f));
    // In a range only 0.01 wide those constants would be too coarse, and the steps are a hundredth
    // and a tenth of the width.
    NValueVolume narrow(0.001, 0, 0.01);
    EXPECT_DOUBLE_EQ(narrow.GetFineStep(), 0.0001);
    EXPECT_DOUBLE_EQ(narrow.GetCoarseStep(), 0.001);
    EXPECT_EQ(Utf8(volume.GetTextAtPosition(0.5)), "-6.02 dB");
}

TEST(UnitValue, TypingSilenceMutesTheVolume) {
    NValueVolume volume(1, 0, 2);
    EXPECT_TRUE(volume.SetText("SILENCE"));
    EXPECT_EQ(volume.Get(), 0);
    EXPECT_EQ(Utf8(volume.GetText()), "silence");
    volume.SetText("-6.02 dB");
    // "-6.02 dB" is itself rounded and reads as about 0.50003, hence the tolerance.
    EXPECT_NEAR(volume.Get(), 0.5, 0.0001);
}

TEST(UnitValue, PanReadsTheSideItShows) {
    NValuePan pan(0, -1, 1);
    EXPECT_TRUE(pan.SetText("30% left"));
    EXPECT_DOUBLE_EQ(pan.Get(), -0.3);
    EXPECT_EQ(Utf8(pan.GetText()), "30% left");
    pan.SetText("20% right");
    EXPECT_DOUBLE_EQ(pan.Get(), 0.2);
    // Position 0 is the minimum of -1, all the way left, and the middle of the range is 0.
    EXPECT_EQ(Utf8(pan.GetTextAtPosition(0)), "100% left");
    EXPECT_EQ(Utf8(pan.GetTextAtPosition(0.5)), "center");
}

TEST(UnitValue, FrequencyPositionIsLogarithmic) {
    NValueFrequency frequency(1000, 20, 20000);
    frequency.SetNormalized(0.5);
    // Halfway on a logarithmic scale is the geometric mean of the limits, about 632 Hz, not their
    // average.
    EXPECT_NEAR(frequency.Get(), std::sqrt(20.0 * 20000), 1e-9);
    EXPECT_NEAR(frequency.GetNormalized(), 0.5, 1e-12);
    double before = frequency.Get();
    frequency.StepFine(10);
    // Ten fine steps move the position by 0.01. The limits are a factor of 1000 apart, so the
    // frequency grows by 1000 to the power of 0.01, about 7%, wherever it starts.
    EXPECT_NEAR(frequency.Get() / before, std::pow(1000.0, 0.01), 1e-12);
    EXPECT_EQ(Utf8(frequency.GetTextAtPosition(1)), "20.0 kHz");
    EXPECT_EQ(Utf8(frequency.GetTextAtPosition(0)), "20.0 Hz");
    EXPECT_TRUE(frequency.SetText("12.3 kHz"));
    EXPECT_DOUBLE_EQ(frequency.Get(), 12300);
}

TEST(UnitValue, LogFrequencyRefusesFrequenciesOfZeroOrLess) {
    NValueFrequencyLog exponent(2, 1.3010299956639813, 4.301029995663981);
    EXPECT_EQ(Utf8(exponent.GetText()), "100 Hz");
    // The value holds a base-ten logarithm, which does not exist for zero or negative frequencies,
    // so such text is refused and the 2 stays.
    EXPECT_FALSE(exponent.SetText("0 Hz"));
    EXPECT_FALSE(exponent.SetText("-5"));
    EXPECT_EQ(exponent.Get(), 2);
    EXPECT_TRUE(exponent.SetText("1 kHz"));
    EXPECT_DOUBLE_EQ(exponent.Get(), 3);
}

TEST(UnitValue, LinearFrequencyShowsUnitsButPositionsAsNumbers) {
    NValueFrequencyLinear frequency(1000, 0, 20000);
    EXPECT_EQ(Utf8(frequency.GetText()), "1000 Hz");
    // Position text falls back to the plain number with four decimals, even though the current
    // value is shown in Hz.
    EXPECT_EQ(Utf8(frequency.GetTextAtPosition(0.5)), "10000.0000");
}

TEST(UnitValue, FormattedUnitsUseTheirFormat) {
    NValueGain gain(3, -24, 24);
    EXPECT_EQ(Utf8(gain.GetText()), "+3.00 dB");
    EXPECT_TRUE(gain.SetText("-4.5 dB"));
    EXPECT_EQ(gain.Get(), -4.5);
    NValuePitch pitch(0.5, -2, 2);
    EXPECT_EQ(Utf8(pitch.GetText()), "+0.50");
    // The width of 4 gives a fine step of 4 / 100. For the wider range below that rule would give
    // 0.48, but the step stays at 0.1f.
    EXPECT_DOUBLE_EQ(pitch.GetFineStep(), 0.04);
    NValuePitch widePitch(0, -24, 24);
    EXPECT_EQ(widePitch.GetFineStep(), static_cast<double>(0.1f));
    EXPECT_EQ(widePitch.GetCoarseStep(), 1);
}

TEST(UnitValue, ShapeValueShowsTheBlend) {
    NValueSignalGeneratorShape shape(2.3, 0, 15, kShapeNames);
    EXPECT_EQ(Utf8(shape.GetText()), "70% Saw, 30% Square");
    EXPECT_EQ(Utf8(shape.GetTextAtPosition(1)), "Noise");
    // 0.2 * 15 is exactly shape 3, so one name appears without percentages.
    EXPECT_EQ(Utf8(shape.GetTextAtPosition(0.2)), "Square");
}

TEST(UnitValue, MidiNoteNamesItsSteps) {
    NValueMIDINote note(60, 0, 127);
    EXPECT_EQ(Utf8(note.GetText()), "C5");
    EXPECT_EQ(Utf8(note.GetStepText(69)), "A5");
    // Steps outside 0 to 127 give empty text, on either side.
    EXPECT_TRUE(note.GetStepText(128).IsEmpty());
    EXPECT_TRUE(note.GetStepText(-1).IsEmpty());
}

TEST(UnitValue, PowerOfTwoReadsTheNumberOfHalvings) {
    struct Case {
        const char* text;
        int exponent;
    };
    // The exponent is how often the number can be halved, dropping remainders, until it reaches 1:
    // 1000 takes nine halvings, as 512 would. Numbers below 1 give 0, and words after the number
    // are ignored.
    const Case cases[] = {{"1024", 10}, {"1000", 9}, {"1", 0}, {"-8", 0}, {"4096 samples", 12}};
    for (const Case& c : cases) {
        // The start of 5 is not the answer to any case, so a text that was not read would show.
        NValue2Pow power(5, 0, 16);
        power.SetText(c.text);
        EXPECT_EQ(power.Get(), c.exponent) << c.text;
    }
    NValue2Pow power(10, 0, 16);
    EXPECT_EQ(Utf8(power.GetText()), "1024");
    power.SetFormat("{0} samples");
    EXPECT_EQ(Utf8(power.GetText()), "1024 samples");
    // The position runs over the exponent, not the power: half of 16 is 8, and 2 to the 8th is
    // 256.
    EXPECT_EQ(Utf8(power.GetTextAtPosition(0.5)), "256 samples");
}
