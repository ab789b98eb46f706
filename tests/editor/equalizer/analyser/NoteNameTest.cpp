#include "editor/equalizer/NFrequencyToNoteName.h"

#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

std::string Name(double hertz) {
    return Utf8(NFrequencyToNoteName(hertz));
}

} // namespace

TEST(FrequencyToNoteName, NamesTheNearestNoteWithItsOctave) {
    struct Case {
        double hertz;
        const char* name;
    };
    const Case cases[] = {
        {440.0, "A4"},
        {523.25, "C5"},
        {27.5, "A0"},
        {16.35, "C0"},
        {8.18, "C-1"},
        {261.63, "C4"},
        {466.16, "A#4"},
        {19912.0, "D#10"},
        {20.0, "D#0"},
        {1000.0, "B5"},
        // Half a semitone above A4 (452.89 Hz) rounds up to A#4; just below it stays A4.
        {440.0 * std::pow(2.0, 0.5 / 12.0) * 1.0000001, "A#4"},
        {440.0 * std::pow(2.0, 0.49 / 12.0), "A4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Name(c.hertz), c.name) << c.hertz;
}

TEST(FrequencyToNoteName, IsEmptyWhereNoNoteExists) {
    for (double hertz : {0.0, -440.0, 1e-30, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()})
        EXPECT_EQ(Name(hertz), "") << hertz;
    // 1200 semitones below C-1's octave start is the lowest named note; a little lower there is none.
    EXPECT_EQ(Name(523.2511306011972 * std::pow(2.0, -105.0)), "C-100");
    EXPECT_EQ(Name(523.2511306011972 * std::pow(2.0, -105.1)), "");
}
