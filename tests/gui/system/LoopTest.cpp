/*
 * Exercises message loops, nested dialogs, the quit request and timers by queueing the steps
 * before a loop starts and letting the loop run them. This order is needed because a modal loop
 * blocks its caller: whatever is to end it must already be queued or be posted from inside it.
 * Tests then check the results, the order in which loops unwind and which messages were left for
 * later. The last tests delete controls with ticks or invalidations outstanding and expect these
 * to be dropped.
 */
#include "support/NGuiFixture.h"

#include "foundation/events/NEventProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A child whose timer ticks are counted.
class Ticker : public NControl {
public:
    // The log is shared by the tickers of a test, so it shows the order of ticks across controls
    // and not just a count for each.
    Ticker(NControl* parent, NString id, std::vector<const Ticker*>& log)
        : NControl(parent, std::move(id)), log_(log) {}
    void OnTimer() override { log_.push_back(this); }

private:
    std::vector<const Ticker*>& log_;
};

class LoopTest : public NGuiFixture {
protected:
    NWindowSystemWindowless& System() { return Desktop(); }
    // The result is kept with the top-level window, so it can still be read after the loop has
    // returned.
    static int32_t ResultOf(const NControl& window) { return window.GetTopLevel()->modalResult; }
};

TEST_F(LoopTest, EndBeforeTheLoopEndsItAtTheFirstCheckAndTheFirstResultStays) {
    NWindow& dialog = MakeWindow({50, 50}, {0, 0}, "dialog");
    Show(dialog);
    System().EndModal(dialog, kModalAccepted);
    // A later result does not replace the first, so the dialog still reports kModalAccepted.
    System().EndModal(dialog, kModalNo);
    bool ranAfter = false;
    // Queued before the loop starts. The loop must look at its result before it takes a message,
    // so this one stays unrun.
    System().Post([&ranAfter] { ranAfter = true; });
    System().RunModalLoop(dialog);
    EXPECT_EQ(ResultOf(dialog), kModalAccepted);
    EXPECT_FALSE(ranAfter) << "the loop took no message once its result was set";
}

TEST_F(LoopTest, NestedLoopEndsInOrderWhenTheOuterResultComesFirst) {
    NWindow& outer = MakeWindow({50, 50}, {0, 0}, "outer");
    NWindow& inner = MakeWindow({50, 50}, {100, 0}, "inner");
    Show(outer);
    Show(inner);
    std::vector<const char*> order;
    bool outerTookMore = false;
    System().Post([&] {
        // Both ends are queued before the inner loop starts, so the inner loop dispatches them. It
        // handles the outer window's result first, carries on, and returns only with its own.
        System().Post([&] { System().EndModal(outer, kModalYes); });
        System().Post([&] { System().EndModal(inner, kModalNo); });
        System().RunModalLoop(inner);
        order.push_back("inner");
        // Posted after the inner loop has returned and while the outer result is already set. The
        // outer loop must notice that result before it gets to this message.
        System().Post([&outerTookMore] { outerTookMore = true; });
    });
    System().RunModalLoop(outer);
    order.push_back("outer");
    EXPECT_EQ(order, (std::vector<const char*>{"inner", "outer"}));
    EXPECT_EQ(ResultOf(inner), kModalNo);
    EXPECT_EQ(ResultOf(outer), kModalYes);
    EXPECT_FALSE(outerTookMore) << "the outer loop saw its result before taking another message";
}

TEST_F(LoopTest, QuitRequestIsPassedThroughModalLoopAndPendingMessagesToTheMainLoop) {
    NWindow& dialog = MakeWindow({50, 50});
    Show(dialog);
    int32_t later = 0;
    System().Post([&] { System().Quit(); });
    System().Post([&later] { ++later; });
    System().RunModalLoop(dialog);
    // The loop ends without any result, which tells a quit apart from a cancelled dialog.
    EXPECT_EQ(ResultOf(dialog), kModalNone);
    // The request is still in force after the modal loop, so the message queued behind it is not
    // run here either.
    EXPECT_EQ(System().ProcessPendingMessages(), 0) << "the quit request stops it before any message";
    EXPECT_EQ(later, 0);
    System().RunMessageLoop();
    EXPECT_EQ(later, 0) << "the main loop ends on the quit request";
    // The first main loop used up the request. This one finds the remaining message, runs it and
    // ends when nothing is left.
    System().RunMessageLoop();
    EXPECT_EQ(later, 1) << "and consumed it";
}

TEST_F(LoopTest, ScriptThatRunsOutEndsTheDialogAsCancelled) {
    NWindow& dialog = MakeWindow({50, 50});
    Show(dialog);
    // No step is queued that could ever close the dialog. The loop ends with a cancelled result
    // instead of waiting forever.
    System().RunModalLoop(dialog);
    EXPECT_EQ(ResultOf(dialog), kModalCancelled);
}

TEST_F(LoopTest, SystemCloseEndsADialogAsCancelledAndAsksAPlainWindow) {
    NWindow& owner = MakeWindow({200, 200}, {0, 0}, "owner");
    Show(owner);
    NWindow& dialog = MakeWindow({50, 50}, {20, 20}, "dialog");
    NWindow& inner = MakeWindow({50, 50}, {40, 40}, "inner");
    // The close reaches the dialog while a nested loop runs: the nested loop takes it, the dialog still ends.
    System().Post([&] {
        System().CloseBySystem(dialog);
        // Queued before ShowModal blocks, so the inner loop finds it and ends with its own result,
        // not with the cancellation meant for the dialog.
        System().Post([&] { inner.CloseWindow(kModalAccepted); });
        EXPECT_EQ(inner.ShowModal(nullptr), kModalAccepted);
    });
    EXPECT_EQ(dialog.ShowModal(&owner), kModalCancelled);
    // A plain window has no loop to end; being asked to close, it is hidden.
    System().CloseBySystem(owner);
    EXPECT_FALSE(System().IsWindowVisible(owner));
}

TEST_F(LoopTest, HostDeletingTheDialogWhileItsLoopRunsUnwindsTheLoop) {
    NWindow& dialog = MakeWindow({50, 50});
    Show(dialog);
    bool after = false;
    // After this message the loop must return without touching the dialog again, since its memory
    // is gone. The message behind it stays queued and runs in the later call.
    System().Post([&] { DeleteWindow(dialog); });
    System().Post([&after] { after = true; });
    System().RunModalLoop(dialog);
    EXPECT_FALSE(after);
    System().ProcessPendingMessages();
    EXPECT_TRUE(after);
}

TEST_F(LoopTest, ShowModalReturnsTheResultSetByAScriptedClose) {
    NWindow& owner = MakeWindow({200, 200}, {0, 0}, "owner");
    Show(owner);
    NWindow& dialog = MakeWindow({50, 50}, {20, 20}, "dialog");
    System().Post([&] { dialog.CloseWindow(kModalYes); });
    EXPECT_EQ(dialog.ShowModal(&owner), kModalYes);
    EXPECT_FALSE(System().IsWindowVisible(dialog));
}

TEST_F(LoopTest, DialogShownAgainRunsUntilItsOwnNewResult) {
    NWindow& owner = MakeWindow({200, 200}, {0, 0}, "owner");
    Show(owner);
    NWindow& dialog = MakeWindow({50, 50}, {20, 20}, "dialog");
    System().Post([&] { dialog.CloseWindow(kModalYes); });
    EXPECT_EQ(dialog.ShowModal(&owner), kModalYes);
    // Nothing ran in between: what the first run left must not end the second one.
    bool secondRunTookItsStep = false;
    System().Post([&] {
        secondRunTookItsStep = true;
        dialog.CloseWindow(kModalNo);
    });
    // A leftover kModalYes would end this run at once, return the wrong value and leave the posted
    // step unrun.
    EXPECT_EQ(dialog.ShowModal(&owner), kModalNo);
    EXPECT_TRUE(secondRunTookItsStep);
}

TEST_F(LoopTest, PendingMessagesStopAtTheLimitAndAfterARunOfWakeUps) {
    int32_t ran = 0;
    for (int32_t index = 0; index < 1100; ++index)
        System().Post([&ran] { ++ran; });
    // One call handles at most 1024 messages, so 1100 are split into 1024 and 76.
    EXPECT_EQ(System().ProcessPendingMessages(), 1024);
    EXPECT_EQ(ran, 1024);
    EXPECT_EQ(System().ProcessPendingMessages(), 76);

    for (int32_t index = 0; index < 20; ++index)
        System().WakeUp();
    System().Post([&ran] { ++ran; });
    // Wake-ups have a smaller limit. Of the 21 entries the first call takes 11 wake-ups, and the
    // second takes the other nine and the message, which makes 10.
    EXPECT_EQ(System().ProcessPendingMessages(), 11);
    EXPECT_EQ(System().ProcessPendingMessages(), 10);
    EXPECT_EQ(ran, 1101);
}

TEST_F(LoopTest, PendingMessagesRunPostedEventsAfterTheMessages) {
    NWindow& window = MakeWindow({50, 50});
    int32_t calls = 0;
    struct Listener : NEventTarget {
        int32_t* calls;
        void OnChange(NOnNotifyParams&) { ++*calls; }
    } listener;
    listener.calls = &calls;
    window.changeEvent.AddHandler(&listener, &Listener::OnChange);
    System().Post([&] {
        // Only queues the change. The handler runs once the messages are done, so the count is
        // still zero here and one after the call returns.
        window.PostChange();
        EXPECT_EQ(calls, 0) << "no handler runs inside the counted dispatch";
    });
    System().ProcessPendingMessages();
    EXPECT_EQ(calls, 1);
}

TEST_F(LoopTest, TimersTickInTimeOrderAndStopWithTheirControl) {
    NWindow& window = MakeWindow({100, 100});
    std::vector<const Ticker*> log;
    auto& fast = window.AddChild<Ticker>("fast", log);
    auto* slow = &window.AddChild<Ticker>("slow", log);
    Show(window);
    fast.StartTimer(30);
    slow->StartTimer(50);
    System().AdvanceClock(100);
    // The fast timer is due at 30, 60 and 90 and the slow one at 50 and 100, which merge into this
    // order.
    EXPECT_EQ(log, (std::vector<const Ticker*>{&fast, slow, &fast, &fast, slow}));
    log.clear();
    // One timer ends with the deletion of its control and the other by an explicit stop; neither
    // may tick in the next 200 units.
    delete slow;
    fast.StopTimer();
    System().AdvanceClock(200);
    EXPECT_TRUE(log.empty());
}

TEST_F(LoopTest, TimerOfAControlThatLeftTheWindowIsDropped) {
    NWindow& window = MakeWindow({100, 100});
    NWindow& other = MakeWindow({100, 100}, {200, 0}, "other");
    std::vector<const Ticker*> log;
    auto& ticker = window.AddChild<Ticker>("ticker", log);
    Show(window);
    // A timer put on a window for a control of another tree (what a stale or foreign timer id amounts to)
    // never reaches it.
    auto& stranger = other.AddChild<Ticker>("stranger", log);
    // Set on the system directly and not through StartTimer, so the control's own bookkeeping
    // takes no part.
    System().SetTimer(ticker, 10);
    System().SetTimer(window, 10);
    System().AdvanceClock(10);
    EXPECT_EQ(log, (std::vector<const Ticker*>{&ticker}));
    EXPECT_TRUE(System().IsLiveControlOf(window, &ticker));
    EXPECT_FALSE(System().IsLiveControlOf(window, &stranger));
    EXPECT_FALSE(System().IsLiveControlOf(window, nullptr));
    // An interval of zero removes the timer, which keeps it out of the checks that follow.
    System().SetTimer(ticker, 0);

    // A timer the control itself does not know of outlives it: its ticks must not reach freed memory.
    auto* orphan = &window.AddChild<Ticker>("orphan", log);
    System().SetTimer(*orphan, 10);
    delete orphan;
    log.clear();
    System().AdvanceClock(50);
    EXPECT_TRUE(log.empty());
}

TEST_F(LoopTest, PostedInvalidationOfADeletedControlIsIgnored) {
    NWindow& window = MakeWindow({100, 100});
    auto* doomed = &window.AddChild<NControl>("doomed");
    auto& kept = window.AddChild<NControl>("kept");
    for (NControl* child : {doomed, &kept}) {
        child->SetLayoutRatio(0, 0);
        child->StoreSize(20, 20);
    }
    Show(window);
    const int32_t paints = System().GetPaintCount(window);
    System().InvalidateWindowRect(*doomed, {0, 0, 9, 9}, false);
    // Deleted while its request is still queued. The request must be recognised as stale when its
    // turn comes, and no paint may follow.
    delete doomed;
    Pump();
    EXPECT_EQ(System().GetPaintCount(window), paints);
    // The same request for a live control does paint once, so the unchanged count above was not
    // due to requests having no effect.
    System().InvalidateWindowRect(kept, {0, 0, 9, 9}, false);
    Pump();
    EXPECT_EQ(System().GetPaintCount(window), paints + 1);
}

} // namespace
