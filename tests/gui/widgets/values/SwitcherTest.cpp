/*
 * Checks the switcher, a value control with an up and a down button beside its text. The tests
 * share an integer from 0 to 9 that starts at 4, and step it by holding a button, by keys and by
 * the wheel. The step menu is tried with a click and with Return, on this value and on a
 * continuous one that has nothing to list.
 */
#include "ValueTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NSwitcher.h"
#include "values/NValueNumber.h"

namespace {

using NIntValue = NValueNumber<int>;

class Switchers : public ValueControls {
protected:
    Switchers() : value_(NValueRef<int>(), 0, 9) { value_.Set(4); }
    /// Shown at the sizes the buttons need.
    void ShowSized() {
        // The buttons need their minimal sizes before the layout runs, or the clicks at (2, 2)
        // might miss them.
        Window().ComputeMinimalSizes();
        ShowAll();
    }
    NIntValue value_;
};

TEST_F(Switchers, HoldingUpStepsTheValueAgainAndAgain) {
    auto& switcher = Add<NSwitcher>("switcher", &value_);
    ShowSized();
    NRepeaterButton& up = switcher.GetUpButton();
    EXPECT_EQ(up.GetID(), "Up");
    EXPECT_EQ(switcher.GetDownButton().GetID(), "Down");
    EXPECT_TRUE(up.GetState().useParentHelp);
    // "Up" is placed first, at the right edge; "Down" left of it.
    EXPECT_GT(up.GetX(), switcher.GetDownButton().GetX());

    PostedCounter posted(switcher);
    MoveTo(up, 2, 2);
    Desktop().PressButton(kModLeftButton);
    // The repeats follow the simulated clock, so the test does not really wait. From 4 the value
    // needs five steps to reach 9 and then stays there.
    Desktop().AdvanceClock(1000);
    Release(kModLeftButton);
    EXPECT_EQ(value_.Get(), 9);
    EXPECT_GE(posted.Changes(), 5);
    EXPECT_EQ(switcher.GetContent()->GetText(), "9");

    ClickAt(switcher.GetDownButton(), 2, 2);
    Pump();
    EXPECT_EQ(value_.Get(), 8);
}

TEST_F(Switchers, KeysStepUpAndDownAndLeaveLeftAndRightToTheFocus) {
    auto& switcher = Add<NSwitcher>("switcher", &value_);
    // Bound to the same value, it serves as the neighbour that the Right key moves the focus to.
    auto& next = Add<NSwitcher>("next", &value_);
    ShowSized();
    switcher.SetFocus();
    Key(kKeyUp);
    EXPECT_EQ(value_.Get(), 5);
    Key(kKeyDown);
    Key(kKeyDown);
    EXPECT_EQ(value_.Get(), 3);
    // Two notches are two fine steps, which an integer takes as one.
    MoveTo(switcher, 3, 3);
    Desktop().TurnWheel(240);
    EXPECT_EQ(value_.Get(), 4);
    // The switcher does not use this key itself, so the value stays at 4.
    Key(kKeyRight);
    EXPECT_TRUE(next.HasFocus());
    EXPECT_EQ(value_.Get(), 4);
}

TEST_F(Switchers, AClickOrReturnOpensTheMenuOfADiscreteValueOnly) {
    auto& switcher = Add<NSwitcher>("switcher", &value_);
    NValueDouble continuous(NValueRef<double>(), 0.0, 1.0);
    auto& plain = Add<NSwitcher>("plain", &continuous);
    ShowAll();
    MoveTo(switcher, 3, 3);
    EXPECT_TRUE(ShowsCursor(NStdCursor::Link));
    ClickAt(switcher, 3, 3);
    Pump();
    auto* menu = dynamic_cast<NMenu*>(switcher.GetStepMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Desktop().IsWindowVisible(*menu));
    EXPECT_EQ(menu->GetItemCount(), 10);
    EXPECT_EQ(menu->GetCurrentIndex(), 4);
    Key(kKeyEscape);
    Pump();
    // The window must be active again before the focus and Return can reach the switcher.
    Window().ActivateWindow();
    switcher.SetFocus();
    Key(kKeyEnter);
    Pump();
    ASSERT_NE(switcher.GetStepMenu(), nullptr);
    EXPECT_TRUE(Desktop().IsWindowVisible(*switcher.GetStepMenu()));
    Key(kKeyEscape);
    Pump();
    Window().ActivateWindow();

    // Nothing to list: the click and Return are the window's.
    ClickAt(plain, 3, 3);
    plain.SetFocus();
    Key(kKeyEnter);
    EXPECT_EQ(plain.GetStepMenu(), nullptr);
    // Without the menu option nothing opens either.
    const NControlWatch last = switcher.GetStepMenu()->Watch();
    switcher.SetOptions(switcher.GetOptions() & ~NControlValue::kStepMenu);
    ClickAt(switcher, 3, 3);
    Pump();
    EXPECT_EQ(switcher.GetStepMenu(), last.Get());
    EXPECT_FALSE(Desktop().IsWindowVisible(*last.Get()));

    NXMLItem help("help");
    switcher.GetHelpText(help);
    EXPECT_EQ(help.GetAttributeOr("controlname", ""), "Switcher");
    // Counted with the menu option already switched off.
    EXPECT_EQ(help.GetSubItemCount(), 2);
}

} // namespace
