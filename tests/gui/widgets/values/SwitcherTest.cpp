#include "ValueTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NSwitcher.h"
#include "values/NValueNumber.h"

namespace {

using NIntValue = NValueNumber<int>;

/// A switcher that records the step menus it is asked to show.
class MenuSwitcher : public NSwitcher {
public:
    using NSwitcher::NSwitcher;
    void ShowStepMenu(std::vector<StepMenuItem> items) override { menus.push_back(std::move(items)); }
    std::vector<std::vector<StepMenuItem>> menus;
};

class Switchers : public ValueControls {
protected:
    Switchers() : value_(NValueRef<int>(), 0, 9) { value_.Set(4); }
    /// Shown at the sizes the buttons need.
    void ShowSized() {
        Window().ComputeMinimalSizes();
        ShowAll();
    }
    NIntValue value_;
};

TEST_F(Switchers, HoldingUpStepsTheValueAgainAndAgain) {
    auto& switcher = Add<MenuSwitcher>("switcher", &value_);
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
    auto& switcher = Add<MenuSwitcher>("switcher", &value_);
    auto& next = Add<MenuSwitcher>("next", &value_);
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
    Key(kKeyRight);
    EXPECT_TRUE(next.HasFocus());
    EXPECT_EQ(value_.Get(), 4);
}

TEST_F(Switchers, AClickOrReturnOpensTheMenuOfADiscreteValueOnly) {
    auto& switcher = Add<MenuSwitcher>("switcher", &value_);
    NValueDouble continuous(NValueRef<double>(), 0.0, 1.0);
    auto& plain = Add<MenuSwitcher>("plain", &continuous);
    ShowAll();
    MoveTo(switcher, 3, 3);
    EXPECT_TRUE(ShowsCursor(NStdCursor::Link));
    ClickAt(switcher, 3, 3);
    switcher.SetFocus();
    Key(kKeyEnter);
    ASSERT_EQ(switcher.menus.size(), 2U);
    EXPECT_EQ(switcher.menus[0].size(), 10U);
    EXPECT_TRUE(switcher.menus[0][4].current);

    // Nothing to list: the click and Return are the window's.
    ClickAt(plain, 3, 3);
    plain.SetFocus();
    Key(kKeyEnter);
    EXPECT_TRUE(plain.menus.empty());
    // Without the menu option nothing opens either.
    switcher.SetOptions(switcher.GetOptions() & ~NControlValue::kStepMenu);
    ClickAt(switcher, 3, 3);
    EXPECT_EQ(switcher.menus.size(), 2U);

    NXMLItem help("help");
    switcher.GetHelpText(help);
    EXPECT_EQ(help.GetAttributeOr("controlname", ""), "Switcher");
    EXPECT_EQ(help.GetSubItemCount(), 2);
}

} // namespace
