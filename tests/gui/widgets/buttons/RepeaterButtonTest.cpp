// The repeating button: its timing, its release, presses by mouse and Return together, and presses that
// never get their release.
#include "ButtonTestSupport.h"

#include "gui/widgets/NButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The fixture holds a window with the repeater as its first child and a plain control as its
// second. Clicks are recorded with the time of the desktop's clock, which moves only when a test
// advances it, so the click times can be compared exactly.
class RepeaterTest : public WidgetTest {
protected:
    RepeaterTest()
        : repeater(window.AddChild<NRepeaterButton>("up", NMakeTextContent("+"))), posted(Desktop()) {
        repeater.StorePosition(10, 10);
        repeater.StoreSize(40, 20);
        // Being the second child, this is the control that the interruption cases reach as
        // window.GetChildren()[1].
        auto& other = window.AddChild<NControl>("other");
        other.StorePosition(100, 100);
        other.StoreSize(50, 20);
        posted.Listen(repeater.clickEvent);
        ShowActive();
    }

    /// Runs the clock in 1 ms steps, so that each click's time is the time of its tick.
    void RunFor(int64_t milliseconds) {
        for (int64_t step = 0; step < milliseconds; ++step) {
            Desktop().AdvanceClock(1);
            gEventProcessor.ProcessEvents();
        }
    }
    void Press() {
        MoveTo(repeater, 5, 5);
        Desktop().PressButton(kModLeftButton);
        gEventProcessor.ProcessEvents();
    }

    NRepeaterButton& repeater;
    PostedEvents posted;
};

TEST_F(RepeaterTest, HeldItClicksAtShrinkingIntervalsAndStopsAtOnceOnRelease) {
    Press();
    RunFor(1000);
    // Each wait is nine tenths of the one before, cut to whole milliseconds: 200, 180, 162, then
    // 145 from 145.8. The press itself clicks at 0, and the seventh wait of 105 would end at 1039,
    // outside the first second.
    EXPECT_EQ(posted.clickTimes, (std::vector<int64_t>{0, 200, 380, 542, 687, 817, 934}));
    RunFor(1000);
    // 200, 180, 162, 145, 130, 117, 105, 94, 84, 75, 67, 60, 54, 48, 43, then 40 from the sixteenth click.
    ASSERT_GE(posted.clickTimes.size(), 18U);
    EXPECT_EQ(posted.clickTimes[15] - posted.clickTimes[14], 43);
    EXPECT_EQ(posted.clickTimes[16] - posted.clickTimes[15], 40);
    EXPECT_EQ(posted.clickTimes.back() - posted.clickTimes[posted.clickTimes.size() - 2], 40);

    const size_t clicks = posted.clickTimes.size();
    Desktop().ReleaseButton(kModLeftButton);
    // 500 ms is more than ten times the shortest wait of 40 ms, so a timer that was still running
    // would show up here.
    RunFor(500);
    EXPECT_EQ(posted.clickTimes.size(), clicks) << "a release neither clicks nor lets the timer run";
    EXPECT_FALSE(repeater.IsRepeating());
    EXPECT_FALSE(repeater.GetState().timerRunning);
}

TEST_F(RepeaterTest, MousePressWhileReturnHoldsItNeitherClicksNorRestartsTheTimer) {
    repeater.SetFocus();
    Desktop().KeyDown(kKeyEnter);
    gEventProcessor.ProcessEvents();
    RunFor(100);
    Press();
    RunFor(100);
    // Return went down at 0 and the mouse at 100. A click by the second press would add a 100 to
    // the list, and a restarted timer would move the 200 to 300.
    EXPECT_EQ(posted.clickTimes, (std::vector<int64_t>{0, 200})) << "the timer kept its first start";

    // Released by the mouse, Return still holds it.
    Desktop().ReleaseButton(kModLeftButton);
    // This ends at 380, the very tick on which the third click is due.
    RunFor(180);
    EXPECT_EQ(posted.clickTimes.size(), 3U);
    Desktop().KeyUp(kKeyEnter);
    RunFor(500);
    EXPECT_EQ(posted.clickTimes.size(), 3U);
}

TEST_F(RepeaterTest, APressThatLosesItsReleaseStopsRepeatingAndClicksNoMore) {
    struct Case {
        const char* what;
        std::function<void()> interrupt;
    };
    const Case cases[] = {
        {"another application activated", [this] { Desktop().ActivateOtherApplication(); }},
        {"hidden", [this] { repeater.SetVisible(false); }},
        {"disabled", [this] { repeater.SetEnabled(false); }},
        {"focus moved", [this] { window.GetChildren()[1]->SetFocus(); }},
        {"capture taken by the system, released elsewhere",
         [this] {
             // The button goes up while the pointer is away from the repeater and the capture is
             // gone, so the repeater has to stop without seeing a release.
             Desktop().SetMouseCapture(window, false);
             Desktop().MovePointer(1500, 900);
             Desktop().ReleaseButton(kModLeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.GetChildren()[1]->EditState().tabStop = true;
        // All cases run on the same window, so each round first undoes what an earlier one left
        // behind: a hidden or disabled repeater, or a window that is no longer active.
        repeater.SetVisible(true);
        repeater.SetEnabled(true);
        window.ActivateWindow();
        Pump();
        posted.clickTimes.clear();

        Press();
        // 250 ms covers the clicks at 0 and 200 and ends well before the one due at 380, so the
        // interruption falls in the middle of a wait.
        RunFor(250);
        ASSERT_EQ(posted.clickTimes.size(), 2U);
        c.interrupt();
        RunFor(1000);
        EXPECT_EQ(posted.clickTimes.size(), 2U);
        EXPECT_FALSE(repeater.IsRepeating());
        EXPECT_FALSE(repeater.IsPressedByMouse());
        EXPECT_FALSE(repeater.GetState().timerRunning);
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
        EXPECT_EQ(posted.clickTimes.size(), 2U) << "the late release clicks nothing";
    }
}

} // namespace
