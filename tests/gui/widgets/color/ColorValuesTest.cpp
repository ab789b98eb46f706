/*
 * Checks the colour editor's values without any window: a colour goes in through SetColor, and the
 * channels and HSV numbers are read back from the same object.
 */
#include "gui/widgets/NColorEditorValues.h"

#include <gtest/gtest.h>

namespace {

// NColor lists blue first, so 0x12345678 becomes blue 0x56, green 0x34, red 0x12 and alpha 0x78.
NColor Rgba(uint32_t value) {
    return NColor{static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                  static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value)};
}

TEST(ColorValues, StartWhiteWithDefaultsInTheMiddle) {
    NColorEditorValues values;
    EXPECT_EQ(values.GetColor(), Rgba(0xFFFFFFFF));
    EXPECT_EQ(values.GetHSV(), (NColorHSV{255, 255, 255}));
    for (int channel = 0; channel < 4; ++channel) {
        auto& number = values.GetChannel(static_cast<NColorEditorValues::Channel>(channel));
        EXPECT_EQ(number.GetMinimum(), 0);
        EXPECT_EQ(number.GetMaximum(), 255);
        EXPECT_EQ(number.GetDefaultValue(), 128);
        EXPECT_EQ(number.GetFineStep(), 1);
    }
}

TEST(ColorValues, BlackAndGreyKeepTheHueAndSaturationTheyCannotTell) {
    struct Step {
        uint32_t rgba;
        NColorHSV expected;
    };
    // Green first: hue 85.
    const Step steps[] = {
        {0x00FF00FF, {85, 255, 255}}, {0x000000FF, {85, 255, 0}},  {0x808080FF, {85, 0, 128}},
        {0x00000080, {85, 0, 0}},     {0xFF0000FF, {0, 255, 255}}, {0x40404000, {0, 0, 64}},
    };
    // One object takes all the steps, so their order matters: black after green keeps 85 and 255,
    // grey then sets saturation 0 but keeps the hue, and only red replaces the 85.
    NColorEditorValues values;
    for (const Step& step : steps) {
        values.SetColor(Rgba(step.rgba));
        EXPECT_EQ(values.GetColor(), Rgba(step.rgba));
        EXPECT_EQ(values.GetHSV(), step.expected) << std::hex << step.rgba;
    }
}

TEST(ColorValues, TheHsvNumbersGiveTheColourWithItsAlpha) {
    NColorEditorValues values;
    values.SetColor(Rgba(0x12345678));
    // The HSV numbers leave the stored colour alone; hue 170 is two thirds of 255, which is blue.
    values.SetHSV({170, 255, 255});
    EXPECT_EQ(values.GetColor(), Rgba(0x12345678));
    const NColor blue = values.GetColorOfHSV();
    EXPECT_EQ(blue.alpha, 0x78);
    EXPECT_EQ(blue.blue, 255);
    EXPECT_LT(blue.red, 5);
}

} // namespace
