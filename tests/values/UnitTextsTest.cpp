/*
 * Checks the conversions between plain numbers and texts with units, in both directions, and the
 * callbacks that join the two directions around one parameter. Most results are compared with
 * fixed tables, while decibels are also worked out afresh in long double. Numbers are held as
 * gains, fractions, hertz or seconds, and the text carries the scaling, as in 0.25 shown as "250
 * ms". Since a display text is rounded, reading it back gives the value only within the precision
 * shown.
 */
#include "values/NUnitTexts.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The names carry their own index, so a wrong lookup shows at once which entry was taken.
const char* const kShapeNames[16] = {"S0", "S1", "S2",  "S3",  "S4",  "S5",  "S6",  "S7",
                                     "S8", "S9", "S10", "S11", "S12", "S13", "S14", "S15"};

} // namespace

TEST(UnitTexts, DisplayTextsFollowTheirThresholds) {
    struct Case {
        NString (*format)(double);
        double value;
        const char* text;
    };
    // The rows lie on both sides of the points where the decimals change. Decibels have two below
    // a magnitude of 10 and one above, so 0.5 gives "-6.02 dB" and 0.1 gives "-20.0 dB". Cents are
    // 1200 * log2(f / note): 446 Hz against 440 Hz is 23.4 and shows as +23. Frequencies of zero
    // or less have no note and give empty text.
    const Case cases[] = {
        {NVolumeToText, 1, "0.00 dB"},
        {NVolumeToText, 0.5, "-6.02 dB"},
        {NVolumeToText, 0.1, "-20.0 dB"},
        {NVolumeToText, 0, "silence"},
        {NFrequencyToText, 999.5, "1000 Hz"},
        {NFrequencyToText, 12340, "12.3 kHz"},
        {NFrequencyToText, 10000, "10.0 kHz"},
        {NFrequencyToText, 0.000001, "0 Hz"},
        {NFrequencyToText, 0.5, "0.5000 Hz"},
        {NFrequencyToText, 5.5, "5.50 Hz"},
        {NFrequencyToText, 55, "55.0 Hz"},
        {NFrequencyToText, -440, "-440 Hz"},
        {NLog10FrequencyToText, 2, "100 Hz"},
        {NPanToText, -0.255, "25% left"},
        {NPanToText, 0.3, "30% right"},
        {NPanToText, 0, "center"},
        {NPercentsToText, 0.005, "0.50%"},
        {NPercentsToText, 0.01, "1.0%"},
        {NPercentsToText, 0.5, "50.0%"},
        {NTimeToMillisecondsText, 0.00005, "0.050 ms"},
        {NTimeToMillisecondsText, 0.0005, "0.50 ms"},
        {NTimeToMillisecondsText, 0.005, "5.0 ms"},
        {NTimeToMillisecondsText, 0.25, "250 ms"},
        {NTimeToMillisecondsText, 0, "0 ms"},
        {NDegreesToText, 0.25, "90\u00B0 (25.0%)"},
        {NDegreesToText, 0, "0\u00B0 (0%)"},
        {NFrequencyToNoteText, 440, "A4 (0 cents)"},
        {NFrequencyToNoteText, 523.25, "C5 (0 cents)"},
        {NFrequencyToNoteText, 446, "A4 (+23 cents)"},
        {NFrequencyToNoteText, 434, "A4 (-24 cents)"},
        {NFrequencyToNoteText, 0, ""},
        {NFrequencyToNoteText, -5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(c.format(c.value)), c.text) << "value " << c.value;
}

TEST(UnitTexts, MidiNotesCountOneOctaveAboveTheFrequencyNotes) {
    EXPECT_EQ(Utf8(NMidiNoteToText(60)), "C5");
    // MIDI note 69 is the 440 Hz pitch, so the same tone reads A5 here and A4 below; mixing the
    // two functions in one display would shift it by an octave.
    EXPECT_EQ(Utf8(NMidiNoteToText(69)), "A5");
    EXPECT_EQ(Utf8(NFrequencyToNoteText(440)), "A4 (0 cents)");
}

TEST(UnitTexts, PowerOfTwoUsesTheLowFiveBitsAndTheFormat) {
    EXPECT_EQ(Utf8(NPowerOfTwoToText(10, "")), "1024");
    EXPECT_EQ(Utf8(NPowerOfTwoToText(3, "{0} samples")), "8 samples");
    // 33 & 31 is 1, so the result is 2 and no shift exceeds the width of an int.
    EXPECT_EQ(Utf8(NPowerOfTwoToText(33, "")), "2");
    // The highest shift lands on the sign bit of a 32-bit int, hence the negative number.
    EXPECT_EQ(Utf8(NPowerOfTwoToText(31, "")), "-2147483648");
}

TEST(UnitTexts, ShapeTextBlendsNeighbouringShapes) {
    // The fraction is the share of the upper shape: 0.3 gives 30% to S3 and the rest to S2.
    EXPECT_EQ(Utf8(NSignalGeneratorShapeToText(2.3, kShapeNames)), "70% S2, 30% S3");
    // Shares are whole percents, and one that rounds to 0% is left out together with its partner's
    // percentage: 0.1% of S3 leaves "S2", and 99.6% leaves "S3".
    EXPECT_EQ(Utf8(NSignalGeneratorShapeToText(2.001, kShapeNames)), "S2");
    EXPECT_EQ(Utf8(NSignalGeneratorShapeToText(2.996, kShapeNames)), "S3");
    // The last shape has no upper neighbour, and positions beyond either end are held at that end.
    EXPECT_EQ(Utf8(NSignalGeneratorShapeToText(15, kShapeNames)), "S15");
    EXPECT_EQ(Utf8(NSignalGeneratorShapeToText(40, kShapeNames)), "S15");
    EXPECT_EQ(Utf8(NSignalGeneratorShapeToText(-1, kShapeNames)), "S0");
    // A table without the upper name shows an empty name rather than reading past its end.
    EXPECT_EQ(Utf8(NSignalGeneratorShapeToText(0.5, std::span(kShapeNames, 1))), "50% S0, 50% ");
}

// Decibel texts against long double maths, over gains from far below to above unity.
TEST(UnitTexts, DecibelsAgreeWithLongDoubleMaths) {
    // The gains near 1 test the sign: 0.9999 is about -0.0009 dB and must print as "-0.00 dB".
    const double gains[] = {1e-6,   0.001,  0.0316, 0.1, 0.25, 0.5,  0.708,
                            0.9999, 1.0001, 1.5,    2,   3,    31.6, 1000};
    for (double gain : gains) {
        long double decibels = 20 * std::log10(static_cast<long double>(gain));
        char expected[64];
        // The number of decimals is chosen from the unrounded decibels, and the sign is ignored in
        // that choice.
        std::snprintf(expected, sizeof expected,
                      std::fabs(static_cast<double>(decibels)) < 10 ? "%.2f dB" : "%.1f dB",
                      static_cast<double>(decibels));
        EXPECT_EQ(Utf8(NVolumeToText(gain)), expected) << "gain " << gain;
    }
    const double readings[] = {-60, -20, -6.02, -0.5, 0, 0.25, 6, 12.5, 24};
    for (double decibels : readings) {
        char text[64];
        std::snprintf(text, sizeof text, "%g dB", decibels);
        long double expected = std::pow(10.0L, static_cast<long double>(decibels) / 20);
        // The tolerance is relative because the gains run from 0.001 at -60 dB to about 15.8 at 24
        // dB.
        EXPECT_NEAR(NVolumeFromText(NString::FromNarrow(text)), static_cast<double>(expected),
                    static_cast<double>(expected) * 1e-14)
            << text;
    }
}

TEST(UnitTexts, SilenceReadsAsNoGainInAnyCase) {
    for (const char* text : {"silence", "SILENCE", "Silence", "  silence "})
        EXPECT_EQ(NVolumeFromText(text), 0.0) << text;
    // A gain of 0 has no finite decibel number, so the word is what carries it through the round
    // trip.
    EXPECT_EQ(NVolumeToText(NVolumeFromText(NVolumeToText(0))), NString("silence"));
}

TEST(UnitTexts, ReadingsHonourTheUnitWordsTheTextsWrite) {
    // The unit word scales the number, and its case does not matter: "kHz" multiplies by 1000.
    EXPECT_DOUBLE_EQ(NFrequencyFromText("12.3 kHz"), 12300);
    EXPECT_DOUBLE_EQ(NFrequencyFromText("12.3 KHZ"), 12300);
    EXPECT_DOUBLE_EQ(NFrequencyFromText("440 Hz"), 440);
    // The text has no minus sign; the word "left" makes the reading negative.
    EXPECT_DOUBLE_EQ(NPanFromText("30% left"), -0.3);
    EXPECT_DOUBLE_EQ(NPanFromText("30% LEFT"), -0.3);
    EXPECT_DOUBLE_EQ(NPanFromText("30% right"), 0.3);
    EXPECT_DOUBLE_EQ(NPanFromText("center"), 0);
    EXPECT_DOUBLE_EQ(NPercentsFromText("50.0%"), 0.5);
    EXPECT_DOUBLE_EQ(NMillisecondsFromText("250 ms"), 0.25);
    EXPECT_DOUBLE_EQ(NDegreesFromText("90\u00B0 (25.0%)"), 0.25);
}

// Every display text reads back as (nearly) the value it shows.
TEST(UnitTexts, DisplayTextsReadBackAsTheirValues) {
    // A writer paired with its reader, plus the error that the shown decimals allow.
    struct Case {
        NString (*format)(double);
        double (*read)(const NString&);
        double value;
        double tolerance;
    };
    // Tolerances follow what rounding removes: 12340 shows as "12.3 kHz" and reads as 12300, which
    // is 40 off. A gain of 4 shows as "12.0 dB" and comes back as about 3.98. Rows with a
    // tolerance of 0 must come back exactly.
    const Case cases[] = {
        {NPercentsToText, NPercentsFromText, 0.005, 1e-12},
        {NPercentsToText, NPercentsFromText, 0.333, 0.0005},
        {NPercentsToText, NPercentsFromText, -1, 1e-12},
        {NPanToText, NPanFromText, -0.3, 1e-12},
        {NPanToText, NPanFromText, -1, 1e-12},
        {NPanToText, NPanFromText, 0.75, 1e-12},
        {NPanToText, NPanFromText, 0, 0},
        {NFrequencyToText, NFrequencyFromText, 0.25, 1e-12},
        {NFrequencyToText, NFrequencyFromText, 440, 0},
        {NFrequencyToText, NFrequencyFromText, 12340, 40},
        {NFrequencyToText, NFrequencyFromText, 19999, 50},
        {NFrequencyToText, NFrequencyFromText, 5.55, 0.005},
        {NTimeToMillisecondsText, NMillisecondsFromText, 0.25, 1e-12},
        {NTimeToMillisecondsText, NMillisecondsFromText, 0.00005, 1e-12},
        {NTimeToMillisecondsText, NMillisecondsFromText, 0.0123, 0.0005},
        {NDegreesToText, NDegreesFromText, 0.25, 1e-12},
        {NDegreesToText, NDegreesFromText, 0.5, 1e-12},
        {NVolumeToText, NVolumeFromText, 0.5, 0.0005},
        {NVolumeToText, NVolumeFromText, 0, 0},
        {NVolumeToText, NVolumeFromText, 0.01, 0.0001},
        {NVolumeToText, NVolumeFromText, 4, 0.03},
    };
    for (const Case& c : cases) {
        NString text = c.format(c.value);
        EXPECT_NEAR(c.read(text), c.value, c.tolerance) << Utf8(text);
    }
}

TEST(UnitTexts, GainCallbacksShowAndSetTheirParameter) {
    double gain = 0.5;
    // Empty input asks for the display text and leaves the parameter alone; other input is read
    // into the parameter and answered with empty text.
    EXPECT_EQ(Utf8(NGainTextCallback(gain, "")), "-6.02 dB");
    EXPECT_TRUE(NGainTextCallback(gain, "-20 dB").IsEmpty());
    EXPECT_DOUBLE_EQ(gain, 0.1);
    NGainTextCallback(gain, "Silence");
    EXPECT_EQ(gain, 0.0);

    // This parameter holds the square root of the gain, so it is squared for display and a root is
    // taken after reading. At -20 dB the gain is 0.1 and the parameter about 0.316.
    double root = std::sqrt(0.5);
    EXPECT_EQ(Utf8(NSquaredGainTextCallback(root, "")), "-6.02 dB");
    NSquaredGainTextCallback(root, "-20 dB");
    EXPECT_NEAR(root * root, 0.1, 1e-15);
    NSquaredGainTextCallback(root, "silence");
    EXPECT_EQ(root, 0.0);

    double fraction = 0;
    EXPECT_TRUE(NPercentsTextCallback(fraction, "25%").IsEmpty());
    EXPECT_DOUBLE_EQ(fraction, 0.25);
    EXPECT_EQ(Utf8(NPercentsTextCallback(fraction, "")), "25.0%");
}

TEST(UnitTexts, CallbacksIgnoreReadingsThatAreNotFinite) {
    double gain = 0.5;
    // 99999 dB is 10 to the power of about 5000, far beyond a double, so the reading is infinite
    // and must not replace the 0.5.
    NGainTextCallback(gain, "99999 dB");
    EXPECT_EQ(gain, 0.5);
    NSquaredGainTextCallback(gain, "99999 dB");
    EXPECT_EQ(gain, 0.5);
}
