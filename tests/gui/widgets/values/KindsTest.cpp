/*
 * Checks what sets the kinds of value control apart: how each reacts to clicks, drags and keys,
 * what it draws, and which help it lists. Painting is tested by reading pixels of the window,
 * behaviour through the bound value, the typed-entry prompts, the step menu and the posted
 * changes. Integer values from MakeInt stand for few or many steps, which decides whether a value
 * button opens a menu or drags. The last test adds a button loaded from XML, with a value loader
 * set for its duration.
 */
#include "ValueTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NRotator.h"
#include "gui/widgets/NTracker.h"
#include "gui/widgets/NValueButton.h"

#include <functional>

namespace {

using NIntValue = NValueNumber<int>;

// The range includes both ends: a maximum of 4 gives five values, and so five menu items.
std::unique_ptr<NIntValue> MakeInt(int value, int maximum) {
    auto made = std::make_unique<NIntValue>(NValueRef<int>(), 0, maximum);
    made->Set(value);
    return made;
}

/// The step menu the control opened last, or null.
NMenu* MenuOf(const NControlValue& control) {
    return dynamic_cast<NMenu*>(control.GetStepMenu());
}

class Kinds : public ValueControls {
protected:
    /// Pixels of the text colour in rows `top` to `bottom` of a control.
    int32_t TextPixels(const NControl& control, int32_t top, int32_t bottom) {
        // Only exact matches count, so a pixel blended with the background is left out. Both row
        // bounds are included.
        const NColor text = NTestStyle::StdColor(NStdColor::Text);
        int32_t count = 0;
        for (int32_t y = top; y <= bottom; ++y)
            for (int32_t x = 0; x < control.GetWidth(); ++x)
                count += PixelAt(Window(), control.GetWindowX() + x, control.GetWindowY() + y) == text;
        return count;
    }
};

TEST_F(Kinds, AKnobTypesOnItsLabelAndTurnsOnItsImage) {
    auto value = MakeDouble(50.0);
    auto& knob = Add<NKnob>("knob", value.get());
    ShowAll();
    // The image takes a square as wide as the knob is high, so ten pixels past the height is on
    // the label.
    const int32_t labelX = knob.GetHeight() + 10;
    MoveTo(knob, labelX, 5);
    EXPECT_TRUE(ShowsCursor(NStdCursor::Link));
    // A small drag on the label neither changes the value nor prompts; the prompt comes with the
    // release.
    PressAndMove(knob, {labelX, 10}, {labelX + 5, 8}, kModLeftButton);
    EXPECT_TRUE(prompts.titles.empty());
    Release(kModLeftButton);
    EXPECT_EQ(prompts.titles.size(), 1U);
    EXPECT_EQ(value->Get(), 50.0);

    MoveTo(knob, 5, 5);
    EXPECT_TRUE(ShowsCursor(NStdCursor::ArrowUD));
    PressAndMove(knob, {5, 10}, {5, 9}, kModLeftButton);
    Release(kModLeftButton);
    // One pixel up is four fine steps of 0.1. The prompt count stays at 1, as the image opens
    // none.
    EXPECT_NEAR(value->Get(), 50.4, 1e-9);
    EXPECT_EQ(prompts.titles.size(), 1U);
}

TEST_F(Kinds, AKnobShowsItsLabelAboveTheValueAndMeasuresBoth) {
    auto value = MakeDouble(50.0);
    auto& knob = Add<NKnob>("knob", value.get());
    knob.StoreMinimalSize(0, 0);
    int32_t width = 0;
    int32_t height = 0;
    knob.GetMinimalContentSize(width, height);
    // Measured before any label is set, so the growth below can come only from the label.
    const int32_t valueWidth = width;
    knob.SetLabel(NMakeTextContent("A long label for the knob"));
    knob.GetMinimalContentSize(width, height);
    // The label has 25 characters, each at least one test character wide.
    EXPECT_GE(width, 25 * NTestStyle::kCharWidth);
    EXPECT_GT(width, valueWidth);
    EXPECT_EQ(knob.GetLabel()->GetFontId(), static_cast<int32_t>(NStdFont::Bold));

    ShowAll();
    const NRect area = knob.GetContentRectangle();
    // The middle row is left out of both halves, so a pixel on the border cannot be counted for
    // the wrong text.
    const int32_t middle = (area.top + area.bottom) / 2;
    const int32_t withLabel = TextPixels(knob, area.top, middle - 1);
    EXPECT_GT(withLabel, 0);
    EXPECT_GT(TextPixels(knob, middle + 1, area.bottom), 0);
    // An empty label must clear the upper half and not leave the old text standing.
    knob.SetLabel(NMakeTextContent(""));
    Pump();
    EXPECT_EQ(TextPixels(knob, area.top, middle - 1), 0);
}

TEST_F(Kinds, AKnobAtItsMinimalHeightShowsItsLabelAndValueWhole) {
    // The label takes the upper half of the text area and the value the lower one, so that each half must
    // hold a line: the knob at its minimal height shows as many text pixels as one far taller, none cut.
    auto value = MakeDouble(50.0);
    // With the empty label the value stands alone; with "Gain" both halves must fit.
    for (const char* label : {"", "Gain"}) {
        NKnob* knobs[2] = {};
        for (NKnob*& knob : knobs) {
            // Placed by hand, since the test needs two exact heights for the same width and text.
            knob = &Window().AddChild<NKnob>("knob", value.get());
            knob->SetLabel(NMakeTextContent(label));
        }
        NKnob& low = *knobs[0];
        NKnob& tall = *knobs[1];
        low.ComputeMinimalSizes();
        low.StorePosition(10, 40);
        // The minimal height is known only after ComputeMinimalSizes, so the order of these lines
        // matters. The knobs start at y 40 and 70 and stay apart while that height is at most 30.
        low.StoreSize(120, low.GetMinimalSize().height);
        tall.StorePosition(10, 70);
        tall.StoreSize(120, 3 * low.GetMinimalSize().height);
        ShowAll();
        EXPECT_EQ(TextPixels(low, 0, low.GetHeight() - 1), TextPixels(tall, 0, tall.GetHeight() - 1))
            << "label \"" << label << "\", minimal height " << low.GetHeight();
        // Both go before the next label, or old knobs would be drawn over the same place.
        delete knobs[0];
        delete knobs[1];
    }
}

TEST_F(Kinds, KeysMoveTheValueAndPostOnlyRealChanges) {
    auto value = MakeDouble(100.0);
    auto& rotator = Add<NRotator>("rotator", value.get());
    ShowAll();
    rotator.SetFocus();
    PostedCounter posted(rotator);
    struct Case {
        uint32_t key;
        double expected;
        int changes;
    };
    // Each row goes on from the one before: 100, 100, 99.9, 99.8, 99.9, 0, 0, 100. A key that
    // leaves the value at its limit posts nothing, as the first, second and seventh rows show.
    const Case cases[] = {{35, 100.0, 0},       {kKeyUp, 100.0, 0}, {kKeyLeft, 99.9, 1}, {kKeyDown, 99.8, 1},
                          {kKeyRight, 99.9, 1}, {36, 0.0, 1},       {36, 0.0, 0},        {35, 100.0, 1}};
    for (const Case& c : cases) {
        Key(c.key);
        EXPECT_NEAR(value->Get(), c.expected, 1e-9) << c.key;
        EXPECT_EQ(posted.Changes(), c.changes) << c.key;
    }
    // A rotator's right click is the default, also with Shift.
    Desktop().SetHeldKeys(kModShift);
    // The value is 100 at this point, so 50 can only come from the default.
    ClickAt(rotator, 5, 5, kModRightButton);
    EXPECT_EQ(value->Get(), 50.0);
    EXPECT_TRUE(prompts.titles.empty());
}

// Five values are few enough for a menu on a click, while 25 make the button drag and type
// instead.
TEST_F(Kinds, AValueButtonOfFewStepsOpensItsMenuAndOneOfManyDrags) {
    auto few = MakeInt(2, 4);
    auto& menuButton = Add<NValueButton>("few", few.get());
    auto many = MakeInt(10, 24);
    auto& dragButton = Add<NValueButton>("many", many.get());
    ShowAll();
    MoveTo(menuButton, 5, 5);
    EXPECT_TRUE(ShowsCursor(NStdCursor::Link));
    ClickAt(menuButton, 5, 5);
    Pump();
    NMenu* menu = MenuOf(menuButton);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Desktop().IsWindowVisible(*menu));
    ASSERT_EQ(menu->GetItemCount(), 5);
    // The menu opens on the current value, 2. Two steps down reach item 4, and Enter takes it.
    EXPECT_EQ(menu->GetCurrentIndex(), 2);
    EXPECT_EQ(menu->GetItemText(4), "4");
    Key(kKeyDown);
    Key(kKeyDown);
    Key(kKeyEnter);
    Pump();
    EXPECT_FALSE(Desktop().IsWindowVisible(*menu));
    EXPECT_EQ(few->Get(), 4);
    EXPECT_EQ(menuButton.GetContent()->GetText(), "4");

    // Many steps: a double click types the value, a drag changes it, and no menu opens.
    Window().ActivateWindow();
    // Clicks right after a window was hidden are dropped.
    Desktop().AdvanceClock(200);
    MoveTo(dragButton, 5, 5);
    Desktop().DoubleClick(kModLeftButton);
    Pump();
    EXPECT_EQ(prompts.titles.size(), 1U);
    // An equal value stepped directly gives the expected result, so the test need not know how
    // fine steps round to integers. Two pixels up are twice the coarse factor.
    auto twin = MakeInt(10, 24);
    twin->StepFine(2 * NValueDragGesture::kCoarseFactor);
    PressAndMove(dragButton, {5, 10}, {5, 8}, kModLeftButton);
    Release(kModLeftButton);
    EXPECT_EQ(many->Get(), twin->Get());
    EXPECT_EQ(MenuOf(dragButton), nullptr);
}

// At 50 of 100 a button 200 wide is filled up to x 100, so 90 and 110 differ while 110 and 190
// match.
TEST_F(Kinds, AValueButtonFillsUpToTheValueAlongTheWholeButton) {
    auto shownValue = MakeDouble(50.0);
    auto clippedValue = MakeDouble(50.0);
    auto& shown = Window().AddChild<NValueButton>("shown", shownValue.get());
    shown.StorePosition(50, 10);
    shown.StoreSize(200, 20);
    // Half of this one lies left of the window, whose visible half stays empty.
    auto& clipped = Window().AddChild<NValueButton>("clipped", clippedValue.get());
    // Only x 100 to 199 of this button can be seen, all of it past the fill. A fill measured on
    // the visible part would wrongly reach x 150 and colour x 110.
    clipped.StorePosition(-100, 40);
    clipped.StoreSize(200, 20);
    ShowAll();
    auto pixel = [&](const NControl& control, int32_t x) {
        return PixelAt(Window(), control.GetWindowX() + x, control.GetWindowY() + 10);
    };
    EXPECT_NE(pixel(shown, 90), pixel(shown, 110));
    EXPECT_EQ(pixel(shown, 110), pixel(shown, 190));
    EXPECT_EQ(pixel(clipped, 110), pixel(shown, 110));
    EXPECT_EQ(pixel(clipped, 160), pixel(shown, 160));
}

TEST_F(Kinds, ACyclingValueButtonStepsRoundOnClicks) {
    auto value = MakeInt(0, 2);
    auto& button = Add<NValueButton>("cycling", value.get());
    button.SetOptions(button.GetOptions() | NControlValue::kCycleSteps);
    ShowAll();
    PostedCounter posted(button);
    ClickAt(button, 5, 5);
    EXPECT_EQ(value->Get(), 1);
    // The first right click steps from 1 to 0, the second wraps round to 2; with the left click
    // that makes three changes.
    ClickAt(button, 5, 5, kModRightButton);
    ClickAt(button, 5, 5, kModRightButton);
    EXPECT_EQ(value->Get(), 2);
    EXPECT_EQ(button.GetContent()->GetText(), "2");
    EXPECT_EQ(posted.Changes(), 3);
    // Ctrl turns the click back to the menu.
    Desktop().SetHeldKeys(kModCtrl);
    ClickAt(button, 5, 5);
    Pump();
    ASSERT_NE(MenuOf(button), nullptr);
    EXPECT_TRUE(Desktop().IsWindowVisible(*MenuOf(button)));
}

// Without text entry each kind loses one line, but the interval tracker loses two. A rotator calls
// itself "Knob" as well.
TEST_F(Kinds, HelpListsTheUsageOfEachKindAndTextEntryOnlyWhereAllowed) {
    auto low = MakeDouble(10.0);
    auto high = MakeDouble(20.0);
    struct Case {
        const char* name;
        std::function<NControlValue&()> make;
        int lines;
        int withoutTextEntry;
    };
    // The lambdas build each control only when its turn comes; the captured values outlive the
    // loop.
    const Case cases[] = {
        {"Tracker", [&]() -> NControlValue& { return Add<NTracker>("t", low.get()); }, 6, 5},
        {"Interval tracker", [&]() -> NControlValue& { return Add<NTracker>("i", low.get(), high.get()); }, 7,
         5},
        {"Knob", [&]() -> NControlValue& { return Add<NKnob>("k", low.get()); }, 6, 5},
        {"Knob", [&]() -> NControlValue& { return Add<NRotator>("r", low.get()); }, 6, 5},
        {"Value button", [&]() -> NControlValue& { return Add<NValueButton>("v", low.get()); }, 5, 4},
    };
    for (const Case& c : cases) {
        NControlValue& control = c.make();
        control.SetHelpText("Own words");
        for (const bool textEntry : {true, false}) {
            // Only the one bit changes, so the other options of the kind go on shaping the help.
            control.SetOptions(textEntry ? control.GetOptions() | NControlValue::kTextEntry
                                         : control.GetOptions() & ~NControlValue::kTextEntry);
            NXMLItem help("help");
            control.GetHelpText(help);
            EXPECT_EQ(help.GetAttributeOr("controlname", ""), c.name);
            EXPECT_EQ(help.GetAttributeOr("info", ""), "Own words");
            EXPECT_FALSE(help.GetAttributeOr("control", "").IsEmpty());
            int lines = 0;
            for (int32_t i = 0; i < help.GetSubItemCount(); ++i)
                lines += help.GetSubItems()[i]->Name() == "controlitem" &&
                         !help.GetSubItems()[i]->Text().IsEmpty();
            EXPECT_EQ(lines, textEntry ? c.lines : c.withoutTextEntry) << c.name;
        }
        EXPECT_TRUE(control.HasItemHints());
    }
}

} // namespace

namespace {

/// Values of GUI descriptions for the test: an integer from 0 to "max".
std::unique_ptr<NValue> LoadIntElement(const NXMLItem& element) {
    // Without the attribute the range is just 0. With "4" the value has five steps.
    return MakeInt(0, static_cast<int>(element.GetAttributeOr("max", "0").ToInteger()));
}

// The button starts with no value and so without the menu option; loading must set the option to
// fit the value it brings.
TEST_F(Kinds, AValueButtonBuiltFromADescriptionOpensTheMenuOfItsValue) {
    // The loader is global: it must be in place before LoadFromXml and is removed right after, so
    // that no other test gets integer values from it.
    NSetValueElementLoader(&LoadIntElement);
    auto& button = Add<NValueButton>("described", nullptr);
    EXPECT_EQ(button.GetOptions() & NControlValue::kStepMenuOnClick, 0);
    NXMLItem element("valuebutton");
    element.AddSubItem("value")->SetAttribute("max", "4");
    button.LoadFromXml(element);
    NSetValueElementLoader(nullptr);
    ShowAll();
    ClickAt(button, 5, 5);
    Pump();
    ASSERT_NE(MenuOf(button), nullptr);
    EXPECT_EQ(MenuOf(button)->GetItemCount(), 5);
}

} // namespace
