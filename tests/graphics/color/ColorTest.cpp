/*
 * Checks the colour value type: its word and text forms, its conversion to and from hue,
 * saturation and value, and the names and dispatch of the drawing operations. Small tables pin the
 * edge cases by hand, then an exhaustive loop compares both integer conversions with a separate
 * reference model, and a round trip bounds their combined rounding. The conversions back to a
 * colour write into an existing one and keep its alpha, so those tests start from a colour with
 * alpha 7.
 */
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

#include "PixelRuleReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Takes red first so that expectations read in the usual order, while NColor stores blue first.
// The casts keep the low byte, so arguments belong in 0 to 255.
NColor Rgba(int red, int green, int blue, int alpha) {
    return NColor{static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red),
                  static_cast<uint8_t>(alpha)};
}

} // namespace

TEST(ColorValue, IsTheLittleEndianWordOfThePixelBytes) {
    const NColor color = NColorFromValue(0x80FF2010u);
    EXPECT_EQ(color, Rgba(0xFF, 0x20, 0x10, 0x80));
    EXPECT_EQ(NColorValue(color), 0x80FF2010u);
    // What the system receives when it reads a pixel buffer as words.
    uint32_t word = 0;
    // Copying the raw bytes ties the test to memory layout: 10 20 FF 80 in memory reads as
    // 0x80FF2010 on a little-endian machine, and NColor has to be four bytes long.
    std::memcpy(&word, &color, sizeof word);
    EXPECT_EQ(word, 0x80FF2010u);
}

TEST(ColorText, WritesRedGreenBlueAlphaInUpperCase) {
    // Text puts alpha last, whereas the word form has it in the top byte: this colour is
    // "302010FF" as text but 0xFF302010 as a value.
    EXPECT_EQ(NColorToHexText(Rgba(0x30, 0x20, 0x10, 0xFF)), NString("302010FF"));
    EXPECT_EQ(NColorToHexText(Rgba(0xAB, 0x0C, 0xDE, 0x05)), NString("AB0CDE05"));
}

TEST(ColorText, ReadsEightDigitsWithAlphaAndAnythingElseAsOpaque) {
    struct Case {
        const char* text;
        NColor color;
    };
    // The length picks the layout and digits are read up to the first other character. "12zz5678"
    // yields 0x12, which lands in the lowest byte, alpha. Ten digits are not eight, so the low 24
    // bits become red, green and blue and alpha is 255.
    const Case cases[] = {
        {"302010FF", Rgba(0x30, 0x20, 0x10, 0xFF)},
        {"ab0cde05", Rgba(0xAB, 0x0C, 0xDE, 0x05)},
        {"102030", Rgba(0x10, 0x20, 0x30, 255)},
        {"", Rgba(0, 0, 0, 255)},          // a missing colour is opaque black
        {"zz", Rgba(0, 0, 0, 255)},        // no digits
        {"zzzzzzzz", Rgba(0, 0, 0, 0)},    // eight characters without digits: transparent black
        {"12zz5678", Rgba(0, 0, 0, 0x12)}, // eight characters: the leading digits fill from the right
        {"123456789A", Rgba(0x56, 0x78, 0x9A, 255)},
    };
    for (const Case& test : cases)
        EXPECT_EQ(NColorFromHexText(test.text), test.color) << test.text;
}

TEST(ColorHSV, ReadsHueSaturationAndValueWithRedWinningTies) {
    struct Case {
        NColor color;
        NColorHSV hsv;
    };
    // The tie order shows in the result because the division truncates: red with green gives 0 +
    // 42 = 42, but counting from green would give 85 - 42 = 43. In the blue sector, 170 + (120 -
    // 30) x 255 / 1020 = 192. Grey has no spread between its channels to divide by, so hue and
    // saturation are 0.
    const Case cases[] = {
        {Rgba(255, 0, 0, 9), {0, 255, 255}},      {Rgba(0, 255, 0, 9), {85, 255, 255}},
        {Rgba(0, 0, 255, 9), {170, 255, 255}},    {Rgba(50, 50, 50, 9), {0, 0, 50}},
        {Rgba(255, 0, 10, 9), {255, 255, 255}},   // blue above green: -1 wraps to the top of the circle
        {Rgba(255, 255, 0, 9), {42, 255, 255}},   // red ties with green and wins
        {Rgba(0, 255, 255, 9), {127, 255, 255}},  // green ties with blue and wins
        {Rgba(120, 200, 30, 9), {63, 216, 200}},  // green sector: 85 + (30 - 120) x 255 / 1020, toward zero
        {Rgba(120, 30, 200, 9), {192, 216, 200}}, // blue sector
    };
    for (const Case& test : cases)
        EXPECT_EQ(NColorToHSV(test.color), test.hsv)
            << int{test.color.red} << "," << int{test.color.green} << "," << int{test.color.blue};
}

TEST(ColorHSV, SetsBlueGreenAndRedByTheSixSectorsAndKeepsAlpha) {
    struct Case {
        NColorHSV hsv;
        NColor color;
    };
    // Six times the hue splits into a sector (the quotient by 256) and a fraction (the remainder):
    // hue 100 gives 600, sector 2 and fraction 88, and hue 40 gives 240, still sector 0.
    const Case cases[] = {
        {{77, 0, 90}, Rgba(90, 90, 90, 7)},      // no saturation: grey of the value
        {{0, 255, 255}, Rgba(255, 0, 0, 7)},     // t is 0 at the sector's start
        {{255, 255, 255}, Rgba(255, 0, 5, 7)},   // 6 x 255 = 1530: sector 5, fraction 250
        {{100, 200, 180}, Rgba(38, 180, 87, 7)}, // sector 2
        {{40, 128, 90}, Rgba(90, 88, 45, 7)},    // sector 0
    };
    for (const Case& test : cases) {
        NColor color = Rgba(1, 2, 3, 7);
        NColorFromHSV(color, test.hsv);
        EXPECT_EQ(color, test.color) << int{test.hsv.hue} << " " << int{test.hsv.saturation};
    }
}

TEST(ColorHSV, BothDirectionsMatchAPlainReadingOfTheModelForEveryInput) {
    namespace Ref = PixelRuleReference;
    // One triple serves twice, as red, green, blue for the first direction and as hue, saturation,
    // value for the second, which covers all 16777216 inputs of both.
    for (int first = 0; first < 256; ++first)
        for (int second = 0; second < 256; ++second)
            for (int third = 0; third < 256; ++third) {
                const Ref::HSV hsv = Ref::ToHSV({third, second, first, 0});
                const NColorHSV got = NColorToHSV(Rgba(first, second, third, 0));
                // ASSERT leaves the test at the first mismatch; EXPECT would go on and could print
                // millions of messages.
                ASSERT_EQ(got, (NColorHSV{static_cast<uint8_t>(hsv.h), static_cast<uint8_t>(hsv.s),
                                          static_cast<uint8_t>(hsv.v)}))
                    << "red " << first << " green " << second << " blue " << third;
                const Ref::Pixel rgb = Ref::FromHSV({first, second, third}, 7);
                NColor color = Rgba(1, 2, 3, 7);
                NColorFromHSV(color, NColorHSV{static_cast<uint8_t>(first), static_cast<uint8_t>(second),
                                               static_cast<uint8_t>(third)});
                ASSERT_EQ(color, Rgba(rgb[Ref::R], rgb[Ref::G], rgb[Ref::B], 7))
                    << "hue " << first << " saturation " << second << " value " << third;
            }
}

TEST(ColorHSV, ARoundTripStaysWithinTheRoundingOfBothDirections) {
    // 256 hue steps over six sectors and the truncations of both directions; a wrong sector or sign is far
    // off.
    int worst = 0;
    // Steps of 3 still reach both ends of the range, since 255 = 3 x 85, and keep the run to 86
    // values a channel.
    for (int red = 0; red < 256; red += 3)
        for (int green = 0; green < 256; green += 3)
            for (int blue = 0; blue < 256; blue += 3) {
                const NColor color = Rgba(red, green, blue, 255);
                NColor back = color;
                NColorFromHSV(back, NColorToHSV(color));
                // The byte channels are promoted to int before the subtraction, so a difference
                // can be negative and abs sees its true size.
                worst = std::max({worst, std::abs(back.red - red), std::abs(back.green - green),
                                  std::abs(back.blue - blue)});
            }
    EXPECT_LE(worst, 10);
}

TEST(ColorHSV, FloatFormRoundsHalfUpAndTruncatesGreys) {
    struct Case {
        float hue, saturation, value;
        NColor color;
    };
    // The same 127.5 gives 127 on the grey path and 128 on the coloured one, so merging the two
    // paths would break a case here. Hue runs over 0 to 1: 0.5 x 6 = 3 starts sector 3 exactly.
    const Case cases[] = {
        {0.3f, 0.0f, 0.5f, Rgba(127, 127, 127, 7)}, // grey: 127.5 truncated
        {0.0f, 1.0f, 1.0f, Rgba(255, 0, 0, 7)},
        {0.5f, 1.0f, 1.0f, Rgba(0, 255, 255, 7)}, // sector 3 at its start
        {0.0f, 0.5f, 0.5f, Rgba(128, 64, 64, 7)}, // 127.5 and 63.75 rounded half up
    };
    for (const Case& test : cases) {
        NColor color = Rgba(1, 2, 3, 7);
        NColorFromHSVFloat(color, test.hue, test.saturation, test.value);
        EXPECT_EQ(color, test.color) << test.hue << " " << test.saturation << " " << test.value;
    }
}

TEST(ColorOp, NamesAreThoseOfTheStyleFiles) {
    EXPECT_EQ(NColorOpName(NColorOp::None), NString("None"));
    EXPECT_EQ(NColorOpName(NColorOp::Alphablend), NString("Alphablend"));
    EXPECT_EQ(NColorOpName(NColorOp::LightenByContrast), NString("LightenByContrast"));
    EXPECT_EQ(NColorOpName(NColorOp::AddAndOverflow), NString("AddAndOverflow"));
    // 17 is the first value past the drawing operations and yields an empty name.
    EXPECT_EQ(NColorOpName(static_cast<NColorOp>(17)), NString());
}

TEST(ColorOp, DispatchReachesTheInstanceOfEachDrawingValueAndNothingElse) {
    for (int value = 0; value < 256; ++value) {
        // Stays -1 unless the callable runs, so a false return is also checked to mean that
        // nothing was called.
        int reached = -1;
        // The operation reaches the lambda as a type whose constant is readable through decltype,
        // so comparing it with the runtime value catches a case wired to the wrong instance.
        const bool drawn = NWithColorOp(static_cast<NColorOp>(value),
                                        [&](auto op) { reached = static_cast<int>(decltype(op)::value); });
        // None is 0: it has a name but no drawing instance, so dispatch refuses it just like the
        // values above 16.
        const bool draws = value >= 1 && value <= 16;
        EXPECT_EQ(drawn, draws) << value;
        EXPECT_EQ(reached, draws ? value : -1) << value;
    }
}
