// The GUI description readers of the colour buttons, the colour editor and the vector editor: the colour
// in both hexadecimal forms after the button attributes, and the vector made unit length unless the pair
// has no direction.
#include "ColorTestSupport.h"

#include "gui/widgets/NColorButton.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NVector2DEditor.h"
#include "support/NDescriptionMarkup.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ColorDescription : public ColorFixture {
protected:
    // Initialised while the fixture is constructed, before SetUp would run, so MakeWindow can use
    // only what the ColorFixture constructor has made.
    NWindow& window = MakeWindow({400, 400});
};

TEST_F(ColorDescription, ColourButtonsReadTheButtonAttributesThenTheColour) {
    struct Case {
        const char* markup;
        NColor color;
    };
    // The text runs red, green, blue, alpha while NColor starts with blue: "11223344" is red 0x11
    // and alpha 0x44. Six digits give alpha 0xFF, and without the attribute the colour is opaque
    // black.
    const Case cases[] = {
        {R"(<colorselectbutton color="11223344"/>)", NColor{0x33, 0x22, 0x11, 0x44}},
        {R"(<colorselectbutton color="A0B0C0"/>)", NColor{0xC0, 0xB0, 0xA0, 0xFF}},
        {R"(<colorselectbutton/>)", NColor{0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        auto& button = window.AddChild<NColorSelectButton>("button");
        button.LoadFromXml(NParseDescription(c.markup));
        EXPECT_EQ(button.GetColor(), c.color) << c.markup;
    }
    // The button refers to this variable, so reading FF000080 has to write red 0xFF and alpha 0x80
    // here.
    NColor bound{1, 2, 3, 4};
    auto& plain = window.AddChild<NColorButton>("plain", NValueOrReference<NColor>::Bind(bound));
    plain.LoadFromXml(NParseDescription(R"(<button switchable="1" color="FF000080"/>)"));
    EXPECT_TRUE(plain.IsSwitchable());
    EXPECT_EQ(bound, (NColor{0, 0, 0xFF, 0x80})) << "the colour in use is the bound one";
}

TEST_F(ColorDescription, TheColourEditorShowsTheDescribedColourEverywhere) {
    auto& editor = window.AddChild<NColorEditor>("editor");
    // Counting starts before the load, and the pump below delivers what it may have posted.
    ChangeCounter changes(editor);
    editor.LoadFromXml(NParseDescription(R"(<coloreditor color="336699"/>)"));
    EXPECT_EQ(editor.GetColor(), (NColor{0x99, 0x66, 0x33, 0xFF}));
    EXPECT_EQ(Utf8(editor.GetHexEdit().GetText()), "336699FF");
    Pump();
    EXPECT_EQ(changes.count, 0) << "a description is no change of the user's";
}

TEST_F(ColorDescription, TheVectorIsMadeUnitLengthUnlessItHasNoDirection) {
    struct Case {
        const char* value;
        double x, y;
    };
    // "3;4" has length 5 and gives (0.6, 0.8). A zero pair, an overflowing number or plain words
    // leave the vector set before. The squares of 1e300 overflow a double, so the length can't be
    // taken from them directly; at 1.7e308 even the length itself, about 2.4e308, is too large.
    const Case cases[] = {
        {"3;4", 0.6, 0.8},
        {"-5,0", -1, 0},
        {"0,0", 0.6, -0.8},
        {"0;0", 0.6, -0.8},
        {"1e999,1", 0.6, -0.8},
        {"nothing", 0.6, -0.8},
        {"1e300,1e300", std::sqrt(0.5), std::sqrt(0.5)},
        // A length beyond the largest double, of a direction like any other.
        {"1.7e308;-1.7e308", std::sqrt(0.5), -std::sqrt(0.5)},
    };
    for (const Case& c : cases) {
        auto& editor = window.AddChild<NVector2DEditor>("vector");
        // Stored as (0.6, -0.8), which the cases without a direction expect to find unchanged.
        editor.SetVector(NVector2DT<double>{3, -4});
        NXMLItem element("vector2deditor");
        element.SetAttribute("value", c.value);
        editor.LoadFromXml(element);
        EXPECT_NEAR(editor.GetVector().x, c.x, 1e-12) << c.value;
        EXPECT_NEAR(editor.GetVector().y, c.y, 1e-12) << c.value;
        EXPECT_TRUE(std::isfinite(editor.GetVector().x)) << c.value;
    }
}

} // namespace
