// The GUI description readers of buttons, check boxes and the info variants: each attribute reaches its
// property, numbers keep to their limits, names outside their lists read as the first member, and a
// default button taken twice still clicks once.
#include "ButtonTestSupport.h"

#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "support/NDescriptionMarkup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Converts to UTF-8, so that the checks can compare with plain literals.
std::string ContentText(NControlContent& control) {
    return Utf8(control.GetContent()->GetText());
}

class ButtonDescriptionTest : public WidgetTest {
protected:
    // The content starts empty, so any text found later must have come from the markup.
    NButton& AddButton(const char* id = "button") {
        auto& button = window.AddChild<NButton>(id, NMakeTextContent(NString()));
        button.StorePosition(10, 10);
        button.StoreSize(60, 24);
        return button;
    }
};

TEST_F(ButtonDescriptionTest, ButtonAttributesReachTheirProperties) {
    // Each case looks at different properties, so it carries a predicate instead of an expected
    // value.
    struct Case {
        const char* markup;
        std::function<bool(NButton&)> holds;
    };
    // A flag is on for any non-zero number: "5" counts, "true" has no number and does not. Radio
    // values are kept from -32767 to 32767, so -40000 reads as -32767. The names of modal values
    // ignore case, and an unknown one gives 0. Where both are present, showbackground wins over
    // controltype.
    const Case cases[] = {
        {R"(<button text="Apply"/>)", [](NButton& b) { return ContentText(b) == "Apply"; }},
        {R"(<button switchable="1" unswitchable="5"/>)",
         [](NButton& b) { return b.IsSwitchable() && b.MaySwitchOff(); }},
        {R"(<button switchable="1" switched="1"/>)", [](NButton& b) { return b.IsSwitched(); }},
        {R"(<button switchable="true"/>)", [](NButton& b) { return !b.IsSwitchable(); }},
        {R"(<button switchedvalue="3" unswitchedvalue="-2"/>)",
         [](NButton& b) { return b.GetRadioValue() == 3 && b.GetRadioOffValue() == -2; }},
        {R"(<button switchedvalue="99999999999999999999999" unswitchedvalue="-40000"/>)",
         [](NButton& b) { return b.GetRadioValue() == 32767 && b.GetRadioOffValue() == -32767; }},
        {R"(<button modalvalue="Cancel"/>)", [](NButton& b) { return b.GetModalValue() == 2; }},
        {R"(<button modalvalue="no"/>)", [](NButton& b) { return b.GetModalValue() == 4; }},
        {R"(<button modalvalue="maybe"/>)", [](NButton& b) { return b.GetModalValue() == 0; }},
        {R"(<button showbackground="0"/>)",
         [](NButton& b) { return b.GetControlType() == NControlType::NoBackground; }},
        {R"(<button controltype="nobackground" showbackground="1"/>)",
         [](NButton& b) { return b.GetControlType() == NControlType::Button; }},
        {R"(<button/>)",
         [](NButton& b) {
             return !b.IsSwitchable() && b.GetModalValue() == 0 && b.GetRadioOffValue() == -1 &&
                    b.GetFont() == NStdFont::Normal;
         }},
    };
    for (const Case& c : cases) {
        // A new button for every case, so that no property carries over from the one before. They
        // pile up at one place, which does not matter because the window is never shown.
        NButton& button = AddButton();
        button.LoadFromXml(NParseDescription(c.markup));
        EXPECT_TRUE(c.holds(button)) << c.markup;
    }
}

// The attribute names a state and not a step, so reading it must not toggle. Neither button is
// made switchable, so unlike a click, loading selects without that.
TEST_F(ButtonDescriptionTest, SwitchedNamesTheStateARadioButtonEndsIn) {
    // Zero is neither button's value, so the group starts without a selection.
    int32_t group = 0;
    NButton& first = AddButton("first");
    NButton& second = AddButton("second");
    for (NButton* button : {&first, &second})
        button->SetRadioGroup(&group);
    first.SetRadioValue(1);
    second.SetRadioValue(2);

    second.LoadFromXml(NParseDescription(R"(<button switched="1"/>)"));
    EXPECT_EQ(group, 2);
    second.LoadFromXml(NParseDescription(R"(<button switched="1"/>)"));
    EXPECT_EQ(group, 2) << "a selected button stays selected";
    first.LoadFromXml(NParseDescription(R"(<button switched="0"/>)"));
    EXPECT_EQ(group, 2) << "a button that is off stays off";
    second.LoadFromXml(NParseDescription(R"(<button switched="0"/>)"));
    EXPECT_EQ(group, 2) << "a radio button that may not switch off stays on";
    // The permission and the state come in the same element, and the permission already counts for
    // this state. The group then takes the off value -1.
    second.LoadFromXml(NParseDescription(R"(<button unswitchable="1" switched="0"/>)"));
    EXPECT_EQ(group, -1) << "one that may switches the group off";
}

TEST_F(ButtonDescriptionTest, ADefaultButtonTakesTheReturnNoControlUsedOnceHoweverOftenItIsRead) {
    NButton& ok = AddButton("ok");
    PostedEvents posted(Desktop());
    posted.Listen(ok.clickEvent);
    const NXMLItem element = NParseDescription(R"(<button text="OK" defaultbutton="1"/>)");
    ok.LoadFromXml(element);
    // Reading the element twice must not register the button twice, or one Return would give two
    // clicks below.
    ok.LoadFromXml(element);
    EXPECT_EQ(ok.GetFont(), NStdFont::Bold);
    ShowActive();

    Desktop().KeyDown(kKeyEnter);
    Desktop().KeyUp(kKeyEnter);
    Pump();
    EXPECT_EQ(posted.clickPoints.size(), 1U);

    NButton& plain = AddButton("plain");
    // The attribute's value counts, not its presence: "0" leaves the font normal.
    plain.LoadFromXml(NParseDescription(R"(<button defaultbutton="0"/>)"));
    EXPECT_EQ(plain.GetFont(), NStdFont::Normal);
}

TEST_F(ButtonDescriptionTest, CheckBoxStatesKeepWithinOffOnAndGrayed) {
    struct Case {
        const char* markup;
        bool threeState;
        NCheckBoxState check;
        NCheckBoxState byDefault;
    };
    // The current state and the default are limited separately: check="7" with default="-3" gives
    // grayed and off. Numbers too long for an integer end at the limit on their side, and "on" has
    // no number and reads as off. Grayed is accepted without threestate.
    const Case cases[] = {
        {R"(<checkbox/>)", false, NCheckBoxState::Off, NCheckBoxState::Off},
        {R"(<checkbox threestate="1" check="2" default="1"/>)", true, NCheckBoxState::Grayed,
         NCheckBoxState::On},
        {R"(<checkbox check="7" default="-3"/>)", false, NCheckBoxState::Grayed, NCheckBoxState::Off},
        {R"(<checkbox check="-99999999999999999999999" default="99999999999999999999999"/>)", false,
         NCheckBoxState::Off, NCheckBoxState::Grayed},
        {R"(<checkbox check="on"/>)", false, NCheckBoxState::Off, NCheckBoxState::Off},
    };
    for (const Case& c : cases) {
        auto& box = window.AddChild<NCheckBox>("box", NMakeTextContent("box"));
        box.LoadFromXml(NParseDescription(c.markup));
        EXPECT_EQ(box.IsThreeState(), c.threeState) << c.markup;
        EXPECT_EQ(box.GetCheck(), c.check) << c.markup;
        EXPECT_EQ(box.GetDefaultState(), c.byDefault) << c.markup;
    }
}

TEST_F(ButtonDescriptionTest, ACheckBoxDefaultIsWhatAStateWithoutCheckRestores) {
    auto& box = window.AddChild<NCheckBoxWithInfo>("box", "Title", "Info");
    // The default of 1 and the current 0 differ on purpose, so the two checks show that neither
    // overwrites the other.
    box.LoadFromXml(NParseDescription(R"(<checkbox default="1" check="0" text="Plain"/>)"));
    EXPECT_EQ(box.GetCheck(), NCheckBoxState::Off);
    EXPECT_EQ(ContentText(box), "Plain") << "the content attributes come first";
    // The item has no check attribute, so the box goes back to its default, which is on, instead
    // of keeping off.
    box.LoadState(NXMLItem("state"));
    EXPECT_EQ(box.GetCheck(), NCheckBoxState::On);
}

} // namespace
