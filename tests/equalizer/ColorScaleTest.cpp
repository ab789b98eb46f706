/*
 * Checks how a scale of five colours turns a position into a blended colour, and how the colours
 * travel to and from XML attributes. The blending and storing tests start from one ramp, and
 * blended channels are compared with a separate integer calculation. A position is multiplied by
 * five to find its place between two neighbours, so the last colour, index 4, is reached at 0.8
 * and held from there on.
 */
#include "data/xml/NXMLItem.h"
#include "equalizer/NValueToColor.h"
#include "graphics/NColor.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// NColor is filled in the order blue, green, red, alpha; this helper lets the tests name red
// first. The casts keep only the low byte, so arguments must lie in 0 to 255.
NColor Rgba(int red, int green, int blue, int alpha) {
    return NColor{static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red),
                  static_cast<uint8_t>(alpha)};
}

NValueToColor<5> GreyRamp() {
    NValueToColor<5> scale;
    // The three channels move at different rates, so a swapped channel shows up: entry 4 is red
    // 240, green 15, blue 40.
    for (int i = 0; i < 5; ++i)
        scale.colors[i] = Rgba(i * 60, 255 - i * 60, i * 10, 255);
    return scale;
}

/// Each byte weighted by w / 255 against (255 - w) / 255 and shifted by 8, straight from the rule.
uint8_t Expected(int low, int high, int weight) {
    // The weights add up to 255 but the shift divides by 256, so results land slightly low: 180
    // and 240 at weight 242 give (58080 + 2340) >> 8 = 236.
    return static_cast<uint8_t>((high * weight + low * (255 - weight)) >> 8);
}

} // namespace

TEST(ValueToColor, BlendsNeighboursWithWeightsOf255) {
    const NValueToColor<5> scale = GreyRamp();
    // Column 79 of a strip 100 columns wide: a = 3.95, weight 242 of 255 on colour 4.
    const NColor at79 = scale.GetColor(79.0 / 100.0);
    EXPECT_EQ(at79.red, Expected(180, 240, 242));
    EXPECT_EQ(at79.green, Expected(75, 15, 242));
    EXPECT_EQ(at79.blue, Expected(30, 40, 242));
    const NColor between = scale.GetColor(0.3); // a = 1.5, weight 127 on colour 2
    EXPECT_EQ(between.red, Expected(60, 120, 127));
    EXPECT_EQ(between.green, Expected(195, 135, 127));
}

TEST(ValueToColor, EndsHoldTheirColourScaledBy255Over256) {
    const NValueToColor<5> scale = GreyRamp();
    const NColor end = scale.GetColor(0.8);
    EXPECT_EQ(end.red, (240 * 255) >> 8);
    EXPECT_EQ(end.alpha, 254);
    for (double position : {0.85, 1.0, 7.0, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(scale.GetColor(position), end) << position;
    const NColor start = scale.GetColor(0.0);
    EXPECT_EQ(start.green, (255 * 255) >> 8);
    // NaN has to be caught along with the low positions, because converting it to an integer index
    // is undefined in C++.
    for (double position : {-1.0, -std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(scale.GetColor(position), start) << position;
}

TEST(ValueToColor, StoresFiveAttributesAndLoadsOnlyThosePresent) {
    NValueToColor<5> scale = GreyRamp();
    NXMLItem item("Colors");
    NStoreContext store(NStoreContext::Direction::Store, item);
    scale.Store(store);
    EXPECT_EQ(item.GetAttributeOr("Color0", ""), NString("00FF00FF"));
    EXPECT_EQ(item.GetAttributeOr("Color4", ""), NString("F00F28FF"));

    NValueToColor<5> loaded;
    NStoreContext load(NStoreContext::Direction::Load, item);
    loaded.Store(load);
    EXPECT_EQ(loaded.colors, scale.colors);

    NXMLItem partial("Colors");
    partial.SetAttribute("Color2", "11223344");
    NStoreContext loadPartial(NStoreContext::Direction::Load, partial);
    // Loading into a filled scale shows that absent attributes leave their colours alone: only
    // entry 2 changes.
    scale.Store(loadPartial);
    NValueToColor<5> expected = GreyRamp();
    expected.colors[2] = Rgba(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(scale.colors, expected.colors);
}

TEST(ValueToColor, RainbowRunsFromVioletToRedAtHalfValue) {
    NValueToColor<5> scale;
    NInitRainbowColors5(scale);
    // Hues 4/5 ... 0 at saturation 1 and value 0.5, each channel x 255 rounded half up (worked by hand).
    EXPECT_EQ(scale.colors[0], Rgba(102, 0, 128, 255));
    // Entry i has hue (4 - i) / 5. Here 3/5 gives green 0.5 x 0.4 = 0.2, which is 51, and blue
    // 0.5, which is 127.5 and rounds up to 128.
    EXPECT_EQ(scale.colors[1], Rgba(0, 51, 128, 255));
    EXPECT_EQ(scale.colors[2], Rgba(0, 128, 51, 255));
    EXPECT_EQ(scale.colors[3], Rgba(102, 128, 0, 255));
    EXPECT_EQ(scale.colors[4], Rgba(128, 0, 0, 255));
}
