#include "gui/controls/NControl.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

// The control base in windows of the windowless desktop: what a window's destruction does to the windows
// it owns and to the window manager, and timers.

namespace {

using ControlWindows = NGuiFixture;

TEST_F(ControlWindows, DeletingAWindowClosesTheWindowsItOwnsAndLeavesTheManager) {
    NWindow& owner = MakeWindow({300, 200}, {0, 0}, "owner");
    Show(owner);
    NWindow& dialog = MakeWindow({100, 80}, {50, 50}, "dialog");
    dialog.Show(&owner);
    Pump();
    ASSERT_TRUE(dialog.IsWindowVisible());
    ASSERT_EQ(dialog.GetOwner(), &owner);
    ASSERT_EQ(Manager().GetTopLevelControls().GetCount(), 2);

    DeleteWindow(owner);
    Pump();

    EXPECT_EQ(Manager().GetTopLevelControls().GetCount(), 1);
    EXPECT_EQ(Manager().GetTopLevelControls()[0], &dialog) << "closed, not deleted";
    EXPECT_EQ(dialog.GetOwner(), nullptr);
    EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(ControlWindows, TimersTickUntilStoppedOrTheControlIsDeleted) {
    class Ticker : public NControl {
    public:
        Ticker(NControl* parent, int& ticks) : NControl(parent, "ticker"), ticks_(ticks) {}
        void OnTimer() override { ++ticks_; }

    private:
        int& ticks_;
    };
    NWindow& window = MakeWindow();
    int ticks = 0;
    Ticker& first = window.AddChild<Ticker>(ticks);
    Ticker& second = window.AddChild<Ticker>(ticks);
    Show(window);

    first.StartTimer(10);
    EXPECT_TRUE(first.GetState().timerRunning);
    Desktop().AdvanceClock(35);
    EXPECT_EQ(ticks, 3);
    first.StopTimer();
    EXPECT_FALSE(first.GetState().timerRunning);
    Desktop().AdvanceClock(50);
    EXPECT_EQ(ticks, 3);

    second.StartTimer(10);
    delete &second;
    Desktop().AdvanceClock(50);
    Pump();
    EXPECT_EQ(ticks, 3);
}

} // namespace
