/*
 * Drives the progress window on a simulated desktop with a clock that the tests move by hand. The
 * work is played by the test body, which reports progress directly; messages are handled only when
 * a report or an explicit Pump lets them through. User actions are therefore posted first, the
 * clock is advanced far enough for a report to pump, and the report then runs them, nested
 * question box included. Other tests check the arithmetic of levels, durations and estimates. A
 * cancellation shows as an NException from the reports that follow it.
 */
#include "foundation/NException.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/dialogs/NProgressWindow.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NPanelGradient.h"
#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NStatic.h"
#include "support/NGuiFixture.h"
#include "support/NMarkedTranslations.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {

std::string TextOf(NControlContent& control) {
    return Utf8(control.GetContent()->GetText());
}

// Holds the helpers that play the user and the record of the last question box. The record is
// written inside posted callbacks, so it is meaningful only after a report or a Pump has run them.
class ProgressWindowTest : public NGuiFixture {
protected:
    /// A progress window over 0 ... 10 owned by a plain window, shown and painted.
    NProgressWindow& ShowProgress(int32_t levels, bool showCancel = true,
                                  const char* caption = "Processing") {
        // Overwrites the field on every call, so a test that loops gets a new owner each time. The
        // owner is shown before the progress window that belongs to it.
        owner = &MakeWindow({300, 200});
        Show(*owner);
        NProgressWindow& window = Adopt(std::make_unique<NProgressWindow>(
            NMakeTextContent("Working"), owner, 0.0, 10.0, 0.0, showCancel, levels, NString(caption)));
        window.Show(owner);
        Pump();
        return window;
    }

    /// Clicks the window's Cancel button from inside the next message pump, as the user does while the
    /// work runs.
    void ClickCancelAtNextPump(NProgressWindow& window) {
        // Only queues the click. A report pumps at most every 100 ms, so tests advance the clock
        // after this call and then report; without that the click stays pending.
        Desktop().Post([this, &window] {
            NButton& cancel = window.GetCancelButton();
            ClickAt(cancel, cancel.GetWidth() / 2, cancel.GetHeight() / 2);
        });
    }

    /// Plays the user at the next question box once it is in front: records it, then runs `act` on it.
    void AnswerWhenAsked(std::function<void(NMessageDialogWindow&)> act, int32_t patience = 5000) {
        // The box may not be open yet when this runs, so the callback queues itself again with one
        // try fewer until the box is in front. After 5000 further tries it records a failure
        // instead of looping forever.
        Desktop().Post([this, act = std::move(act), patience] {
            auto* box = dynamic_cast<NMessageDialogWindow*>(Desktop().GetForegroundControl());
            if (box == nullptr) {
                if (patience > 0)
                    AnswerWhenAsked(act, patience - 1);
                else
                    ADD_FAILURE() << "no question was asked";
                return;
            }
            Pump();
            // The details are recorded before the action runs, because the action may close the
            // box or destroy its owner; the box is not touched afterwards.
            ++asked;
            question = Utf8(box->GetInfo().GetContent()->GetText());
            questionOwner = box->GetOwner();
            questionCaption = Utf8(box->GetCaption());
            act(*box);
            Pump();
        });
    }
    void Answer(bool yes) {
        AnswerWhenAsked([this, yes](NMessageDialogWindow& box) {
            if (yes) {
                // Button 0 is Yes. No is reached through the keyboard instead, which also checks
                // that it is the default.
                NButton& button = *box.GetButton(0);
                ClickAt(button, button.GetWidth() / 2, button.GetHeight() / 2);
            } else {
                // No is the default button.
                Desktop().KeyDown(kKeyEnter);
                Desktop().KeyUp(kKeyEnter);
            }
        });
    }

    // Valid until the owner is deleted. Two tests delete it on purpose and must not use the
    // pointer again before ShowProgress sets a new one.
    NWindow* owner = nullptr;
    // Counts the boxes answered since the test began, not since the last call.
    int asked = 0;
    std::string question;
    NControl* questionOwner = nullptr;
    std::string questionCaption;
};

// The requested count is held to 1 through 4: 0 gives 1 and 7 gives 4. Lines and bars exist for
// all kMaxLevels levels whatever the count, and those beyond it are merely hidden, so they can be
// accessed here without a null check.
TEST_F(ProgressWindowTest, LevelCountIsClampedAndOnlyTheLevelsInUseAreShown) {
    struct Case {
        int32_t asked;
        int32_t used;
    };
    for (const Case c : {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{4, 4}, Case{7, 4}}) {
        NProgressWindow window(NMakeTextContent("Working"), nullptr, 0.0, 1.0, 0.0, true, c.asked);
        EXPECT_EQ(window.GetLevelCount(), c.used) << c.asked;
        for (int32_t level = 0; level < NProgressWindow::kMaxLevels; ++level) {
            EXPECT_EQ(window.GetLine(level).GetState().visible, level < c.used)
                << c.asked << " line " << level;
            EXPECT_EQ(window.GetBar(level).GetState().visible, level < c.used) << c.asked << " bar " << level;
        }
    }
}

TEST_F(ProgressWindowTest, BuildsBannerLinesAndCancelAsAsked) {
    NProgressWindow untitled(NMakeTextContent("Working"), nullptr, 0.0, 1.0, 0.0, false, 1);
    NProgressWindow titled(NMakeTextContent("Working"), nullptr, 0.0, 1.0, 0.0, true, 1,
                           "Processing presets");
    // Finds the banner by its type, as it is reached through no accessor here. The placeholder
    // text lets the captioned window below prove that it has none.
    const auto bannerText = [](NProgressWindow& window) {
        for (NControl* child : window.GetChildren()) {
            if (auto* banner = dynamic_cast<NPanelGradientBlack*>(child))
                return TextOf(*banner);
        }
        return std::string("(no banner)");
    };
    EXPECT_EQ(bannerText(untitled), "Wait please...");
    EXPECT_EQ(Utf8(untitled.GetCaption()), "Wait please...");
    EXPECT_EQ(bannerText(titled), "Processing presets");
    EXPECT_FALSE(untitled.GetCancelButton().GetState().visible);
    EXPECT_TRUE(titled.GetCancelButton().GetState().visible);
    EXPECT_EQ(TextOf(titled.GetLine(0)), "Working");
    // A line that is not in use still exists, with empty text.
    EXPECT_EQ(TextOf(titled.GetLine(1)), "");
    // The user has no way to close or resize it, also once it was shown.
    titled.Show(nullptr);
    Pump();
    EXPECT_FALSE(titled.GetState().closeOnEscape);
    EXPECT_FALSE(titled.GetState().resizableX);
    EXPECT_FALSE(titled.GetState().resizableY);
    EXPECT_EQ(titled.GetCaptionType(), NCaptionType::None);

    // Titled in the style's caption instead: no banner, the window's own frame, still no way to close it.
    NProgressWindow captioned(NMakeTextContent("Working"), nullptr, 0.0, 1.0, 0.0, false, 1, "Measuring",
                              NProgressWindow::Title::Caption);
    captioned.Show(nullptr);
    Pump();
    EXPECT_EQ(bannerText(captioned), "(no banner)");
    EXPECT_EQ(Utf8(captioned.GetCaption()), "Measuring");
    EXPECT_NE(captioned.GetCaptionType(), NCaptionType::None);
    EXPECT_FALSE(captioned.GetState().plainFrame);
    // The close flag must be missing from the caption, because this variant has a real caption
    // where a close button could appear.
    EXPECT_EQ(captioned.GetCaptionFlags() & kCaptionClose, 0);
    EXPECT_FALSE(captioned.GetState().closeOnEscape);
}

// Finite values outside the range are clamped, while values that are not finite and levels not in
// use are ignored as a whole. The infinite report on level 0 shows the difference: had it been
// accepted, it would have put level 1 back to the start.
TEST_F(ProgressWindowTest, ReportsAreClampedAndWhatCannotBeUsedIsIgnored) {
    NProgressWindow& window = ShowProgress(2);
    window.SetProgress(4.0, 0);
    window.SetProgress(6.0, 1);
    struct Case {
        const char* what;
        double value;
        int32_t level;
        double level0;
        double level1;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const Case c : {
             Case{"not a number", nan, 1, 4.0, 6.0},
             Case{"infinite", infinity, 0, 4.0, 6.0},
             Case{"minus infinite", -infinity, 1, 4.0, 6.0},
             Case{"negative level", 3.0, -1, 4.0, 6.0},
             Case{"level beyond those in use", 3.0, 2, 4.0, 6.0},
             Case{"level beyond the bars", 3.0, 4, 4.0, 6.0},
             Case{"huge level", 3.0, 1 << 30, 4.0, 6.0},
             Case{"above the maximum", 25.0, 1, 4.0, 10.0},
             Case{"below the minimum", -5.0, 1, 4.0, 0.0},
         }) {
        window.SetProgress(c.value, c.level);
        EXPECT_EQ(window.GetLevelValue(0), c.level0) << c.what;
        EXPECT_EQ(window.GetLevelValue(1), c.level1) << c.what;
        EXPECT_TRUE(std::isfinite(window.GetBar(0).GetValue())) << c.what;
        // Restores level 1 after the rows that clamp it to 10 or 0, so the next row starts from 4
        // and 6 again.
        window.SetProgress(6.0, 1);
    }
    // The value a window starts with is held to the range; one that is no finite number is the minimum.
    const std::pair<double, double> starts[] = {
        {nan, 0.0}, {infinity, 0.0}, {-5.0, 0.0}, {25.0, 10.0}, {3.0, 3.0}};
    for (const auto& [initial, expected] : starts) {
        NProgressWindow started(NMakeTextContent("Working"), nullptr, 0.0, 10.0, initial, true, 1);
        EXPECT_EQ(started.GetLevelValue(0), expected) << initial;
        EXPECT_EQ(started.GetBar(0).GetValue(), expected) << initial;
    }
    // Adding follows the same rules as setting: NaN is dropped, and level 3 is not in use in a
    // window with two levels.
    window.AddProgress(nan, 1);
    window.AddProgress(1.0, 3);
    EXPECT_EQ(window.GetLevelValue(1), 6.0);
    window.SetLineContent(NMakeTextContent("not there"), 2);
    window.SetLineContent(NMakeTextContent("not there"), -1);
    EXPECT_EQ(TextOf(window.GetLine(2)), "");
}

// A bar shows its own value plus the filled fraction of the bar below, over a range of 10. Level 2
// at 2.5 adds 0.25 to level 1, giving 5.25; that adds 0.525 to level 0, giving 2.525. The values
// are set from the top level down, because setting a level resets those below it.
TEST_F(ProgressWindowTest, EachLevelSubdividesOneUnitOfTheLevelAbove) {
    NProgressWindow& window = ShowProgress(3);
    window.SetProgress(2.0, 0);
    window.SetProgress(5.0, 1);
    window.SetProgress(2.5, 2);
    EXPECT_DOUBLE_EQ(window.GetBar(2).GetValue(), 2.5);
    EXPECT_DOUBLE_EQ(window.GetBar(1).GetValue(), 5.25);
    EXPECT_DOUBLE_EQ(window.GetBar(0).GetValue(), 2.525);

    // A step of a level puts the levels below it back to the start.
    window.AddProgress(1.0, 0);
    EXPECT_EQ(window.GetLevelValue(0), 3.0);
    EXPECT_EQ(window.GetLevelValue(1), 0.0);
    EXPECT_EQ(window.GetLevelValue(2), 0.0);
    EXPECT_DOUBLE_EQ(window.GetBar(0).GetValue(), 3.0);

    // A finished level with work below it shows a full bar, not more.
    window.SetProgress(10.0, 0);
    window.SetProgress(5.0, 1);
    EXPECT_DOUBLE_EQ(window.GetBar(0).GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(window.GetBar(1).GetValue(), 5.0);
}

// Shows two neighbouring units and cuts off the rest without rounding: 86399 seconds are 23 hours,
// 59 min, with 59 seconds dropped, and 90000 seconds are one day plus 3600 seconds, so 1 days, 1
// hours. Days are the largest unit, so 400 of them stay days. Negative durations count as zero.
TEST_F(ProgressWindowTest, DurationsUseTheLargestFittingUnits) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    for (const Case c : {Case{-5, "0 min, 0 sec"}, Case{0, "0 min, 0 sec"}, Case{59, "0 min, 59 sec"},
                         Case{61, "1 min, 1 sec"}, Case{3599, "59 min, 59 sec"}, Case{3600, "1 hours, 0 min"},
                         Case{86399, "23 hours, 59 min"}, Case{90000, "1 days, 1 hours"},
                         Case{int64_t{400} * 86400, "400 days, 0 hours"}})
        EXPECT_EQ(Utf8(NFormatDuration(c.seconds)), c.text) << c.seconds;
}

TEST_F(ProgressWindowTest, StatisticsFollowTheWindowSystemClockOnReportsAndOnTheTimer) {
    NProgressWindow& window = ShowProgress(1);
    // Without progress there is no rate to estimate from, so both estimates stay blank.
    EXPECT_EQ(TextOf(window.GetStatisticsLine()), "Elapsed: 0 min, 0 sec\nEstimated: \nRemaining: ");

    Desktop().AdvanceClock(30000);
    // 2.5 of 10 is a quarter, reached in 30 seconds, so the whole takes 30 / 0.25 = 120 seconds
    // and 90 remain.
    window.SetProgress(2.5);
    EXPECT_EQ(TextOf(window.GetStatisticsLine()),
              "Elapsed: 0 min, 30 sec\nEstimated: 2 min, 0 sec\nRemaining: 1 min, 30 sec");

    // Without reports the timer moves the times on once a second.
    Desktop().AdvanceClock(2000);
    // The share is still a quarter while the elapsed time has grown to 32 seconds, so the estimate
    // rises to 128 seconds and 96 remain. Until the next report the estimate keeps growing in this
    // way.
    EXPECT_EQ(TextOf(window.GetStatisticsLine()),
              "Elapsed: 0 min, 32 sec\nEstimated: 2 min, 8 sec\nRemaining: 1 min, 36 sec");

    // A level set to its minimum starts the timing again.
    window.SetProgress(0.0);
    EXPECT_EQ(TextOf(window.GetStatisticsLine()), "Elapsed: 0 min, 0 sec\nEstimated: \nRemaining: ");
    // The hour counts from the restart above. Half the range in 3600 seconds gives 7200 in all,
    // and the earlier 32 seconds play no part.
    Desktop().AdvanceClock(3600 * 1000);
    window.SetProgress(5.0);
    EXPECT_EQ(TextOf(window.GetStatisticsLine()),
              "Elapsed: 1 hours, 0 min\nEstimated: 2 hours, 0 min\nRemaining: 1 hours, 0 min");

    window.SetCustomStatistics("12 presets");
    Desktop().AdvanceClock(1000);
    EXPECT_EQ(TextOf(window.GetCustomStatisticsLine()), "12 presets");
}

// Reports come from inside the work and may be very frequent, so a repaint and a pump are allowed
// only after 100 ms. The value itself reaches the bar at once. The paint count and a posted probe
// tell the two effects apart.
TEST_F(ProgressWindowTest, ReportsRepaintAndPumpAtMostEveryHundredMilliseconds) {
    NProgressWindow& window = ShowProgress(1);
    int pumps = 0;
    // The probe runs only when messages are pumped. Advancing the clock does not run it, which the
    // count of 0 below shows, so it measures the pumping of the reports alone.
    const auto postProbe = [&] { Desktop().Post([&pumps] { ++pumps; }); };

    window.SetProgress(1.0);
    const int32_t painted = Desktop().GetPaintCount(window);
    postProbe();
    Desktop().AdvanceClock(50);
    window.SetProgress(2.0);
    EXPECT_EQ(window.GetBar(0).GetValue(), 2.0);
    EXPECT_EQ(Desktop().GetPaintCount(window), painted);
    EXPECT_EQ(pumps, 0);

    // The clock paints what the report left invalidated, as the system would at its next paint message.
    Desktop().AdvanceClock(50);
    // Taken again after the clock has moved, because advancing it painted by itself; the
    // difference of one then belongs to the report.
    const int32_t beforeThird = Desktop().GetPaintCount(window);
    window.SetProgress(3.0);
    EXPECT_EQ(Desktop().GetPaintCount(window), beforeThird + 1);
    EXPECT_EQ(pumps, 1);

    // A report of the value the level has changes nothing.
    postProbe();
    Desktop().AdvanceClock(200);
    window.SetProgress(3.0);
    EXPECT_EQ(pumps, 1);

    // A new message line is shown and pumped at once, whatever the time.
    window.SetLineContent(NMakeTextContent("Step two"), 0);
    EXPECT_EQ(TextOf(window.GetLine(0)), "Step two");
    EXPECT_EQ(pumps, 2);
}

TEST_F(ProgressWindowTest, ChangesThatDoNotShowReachTheBarAtTheNextRepaint) {
    owner = &MakeWindow({300, 200});
    Show(*owner);
    // The range of a million makes small steps invisible on the bar: from 1000 to 1010 is 10 / 1e6
    // of its width.
    NProgressWindow& window = Adopt(std::make_unique<NProgressWindow>(NMakeTextContent("Working"), owner, 0.0,
                                                                      1e6, 0.0, true, 2, NString("Long")));
    window.Show(owner);
    Pump();
    window.SetProgress(1000.0, 0);
    EXPECT_EQ(window.GetBar(0).GetValue(), 1000.0);

    // A thousandth of a percent moves no pixel: the bar waits, the statistics do not.
    Desktop().AdvanceClock(50);
    window.SetProgress(1010.0, 0);
    EXPECT_EQ(window.GetLevelValue(0), 1010.0);
    EXPECT_EQ(window.GetBar(0).GetValue(), 1000.0);
    // Half the range of level 1 is a visible change, so its own bar follows at once. For level 0
    // it adds only half a unit, so that bar keeps waiting.
    window.SetProgress(5e5, 1);
    EXPECT_EQ(window.GetBar(1).GetValue(), 5e5);
    EXPECT_EQ(window.GetBar(0).GetValue(), 1000.0);

    Desktop().AdvanceClock(50);
    // Now 100 ms have passed since the repaint, so the waiting bar catches up. The step on level 0
    // has also put level 1 back to 0.
    window.SetProgress(1020.0, 0);
    EXPECT_EQ(window.GetBar(0).GetValue(), 1020.0);
    EXPECT_EQ(window.GetBar(1).GetValue(), 0.0);
}

// The report pumps, the pumped click opens the question box, and the queued answer closes it, all
// before SetProgress returns. After No the work goes on. After Yes that same report still returns
// normally, and the ones after it throw.
TEST_F(ProgressWindowTest, CancelAsksAndOnlyYesMakesTheNextReportThrow) {
    NProgressWindow& window = ShowProgress(2);

    ClickCancelAtNextPump(window);
    Answer(false);
    Desktop().AdvanceClock(100);
    window.SetProgress(1.0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(question, "Are you sure you want to cancel the operation?");
    EXPECT_EQ(questionOwner, &window);
    EXPECT_EQ(questionCaption, "Question");
    EXPECT_FALSE(window.IsCancelled());
    Desktop().AdvanceClock(100);
    EXPECT_NO_THROW(window.SetProgress(2.0));

    ClickCancelAtNextPump(window);
    Answer(true);
    Desktop().AdvanceClock(100);
    window.SetProgress(3.0, 1);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(window.IsCancelled());
    // Covers the calls that have to stop the work. The last one uses a level that is not in use,
    // which is otherwise ignored, so the cancellation has to be checked before the level.
    for (const auto& report : std::initializer_list<std::function<void()>>{
             [&] { window.SetProgress(4.0); }, [&] { window.AddProgress(1.0, 1); },
             [&] { window.SetLineContent(NMakeTextContent("more"), 0); }, [&] { window.UpdateBars(); },
             [&] { window.CheckCancelled(); }, [&] { window.SetProgress(1.0, 9); }}) {
        try {
            report();
            ADD_FAILURE() << "a report after the cancellation went on";
        } catch (const NException& exception) {
            EXPECT_EQ(Utf8(exception.Message()), "Processing has been cancelled.");
        }
    }
    // Once cancelled, Cancel asks nothing more.
    Desktop().AdvanceClock(200);
    ClickAt(window.GetCancelButton(), 4, 4);
    Pump();
    EXPECT_EQ(dynamic_cast<NMessageDialogWindow*>(Desktop().GetForegroundControl()), nullptr);
}

// The window must outlive its owner, since the work still holds a reference to it and goes on
// calling it. This counts as a cancellation even when the window shows no Cancel button.
TEST_F(ProgressWindowTest, OwnerDestroyedWhileTheWorkPumpsCancelsTheWork) {
    for (const bool showCancel : {true, false}) {
        NProgressWindow& window = ShowProgress(1, showCancel);
        Desktop().Post([this] { DeleteWindow(*owner); });
        Desktop().AdvanceClock(100);
        // The report that pumped still returns: the caller learns of it at its next report.
        EXPECT_NO_THROW(window.SetProgress(1.0)) << showCancel;
        EXPECT_TRUE(window.IsCancelled()) << showCancel;
        EXPECT_THROW(window.SetProgress(2.0), NException) << showCancel;
        // The window was not destroyed along with its owner, so it is removed here before the next
        // round makes a new pair.
        DeleteWindow(window);
    }
}

// The owner disappears two levels deep: inside the question box that the report's pump has opened.
// The box has to end and the report has to return before the next one can throw.
TEST_F(ProgressWindowTest, OwnerDestroyedWhileTheQuestionIsOpenCancelsTheWork) {
    NProgressWindow& window = ShowProgress(1);
    // The host closes the editor while the question is open; the box then gives its cancel answer.
    ClickCancelAtNextPump(window);
    // The action ignores the box it is given and deletes the owner instead, so no button is
    // pressed and the cancellation comes from the loss of the owner.
    AnswerWhenAsked([this](NMessageDialogWindow&) { DeleteWindow(*owner); });
    Desktop().AdvanceClock(100);
    window.SetProgress(1.0);
    Pump();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.IsCancelled());
    EXPECT_THROW(window.AddProgress(1.0), NException);
}

TEST_F(ProgressWindowTest, EveryFixedTextIsTranslated) {
    // Installed before the window is built, because its caption, its Cancel text and its first
    // statistics are already checked in marked form right after showing it.
    const NMarkedTranslations translations{"Wait please...",
                                           "Cancel",
                                           "Elapsed: {0}\nEstimated: {1}\nRemaining: {2}",
                                           "{0} min, {1} sec",
                                           "{0} hours, {1} min",
                                           "{0} days, {1} hours",
                                           "Are you sure you want to cancel the operation?",
                                           "Processing has been cancelled.",
                                           "Question"};
    // The empty caption makes the window fall back to its default title, which must be translated
    // too.
    NProgressWindow& window = ShowProgress(1, true, "");
    EXPECT_EQ(Utf8(window.GetCaption()), "[Wait please...]");
    EXPECT_EQ(TextOf(window.GetCancelButton()), "[Cancel]");
    // The brackets nest because the duration is translated on its own and then inserted into the
    // translated line. The blank estimates are not translated texts, so they have no brackets.
    EXPECT_EQ(TextOf(window.GetStatisticsLine()), "[Elapsed: [0 min, 0 sec]\nEstimated: \nRemaining: ]");
    EXPECT_EQ(Utf8(NFormatDuration(3600)), "[1 hours, 0 min]");
    EXPECT_EQ(Utf8(NFormatDuration(90000)), "[1 days, 1 hours]");

    // Goes through a full cancellation, because the question, its caption and the exception
    // message come up only on that path.
    ClickCancelAtNextPump(window);
    Answer(true);
    Desktop().AdvanceClock(100);
    window.SetProgress(1.0);
    EXPECT_EQ(question, "[Are you sure you want to cancel the operation?]");
    EXPECT_EQ(questionCaption, "[Question]");
    try {
        window.SetProgress(2.0);
        ADD_FAILURE() << "the report after Yes went on";
    } catch (const NException& exception) {
        EXPECT_EQ(Utf8(exception.Message()), "[Processing has been cancelled.]");
    }
}

} // namespace
