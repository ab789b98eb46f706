/*
 * Drives the window system from worker threads and checks that the effects appear only when the
 * GUI thread, here the test's own thread, takes the messages or paints. A case typically starts a
 * worker, joins it, checks that nothing has changed yet, and then runs the GUI side with Pump,
 * PumpUntil or ProcessPendingMessages. Cases that need exact timing stop the manager's threads and
 * make the round themselves, or hold a worker on a condition variable. The later cases check how
 * an operation counted on one thread makes other threads refuse messages until it ends.
 */
#include "support/NGuiFixture.h"

#include "foundation/NException.h"
#include "gui/system/NControlInvalidator.h"
#include "gui/system/NMessageLoopCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

/// Runs the GUI thread's side (messages and events) until `done` holds or five seconds pass; adds the
/// messages dispatched to `dispatched`.
bool PumpUntil(NWindowSystemWindowless& desktop, const std::function<bool()>& done,
               int32_t* dispatched = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        // The deadline is looked at only after `done` has failed, so a condition that already
        // holds succeeds without a single round.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        const int32_t count = desktop.ProcessPendingMessages();
        if (dispatched != nullptr)
            *dispatched += count;
        // Painting follows the messages, so an invalidation that arrives as a message is painted
        // in the same round.
        desktop.PaintPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// A control that counts the parts invalidated in it.
class Counting : public NControl {
public:
    using NControl::NControl;
    // Counts calls, not marks: several marks can end in one paint, so a test can only expect more
    // paints than before.
    void Paint(NDrawer&) override { ++paints; }
    std::atomic<int32_t> paints{0};
};

class ThreadsTest : public NGuiFixture {};

/// A desktop whose first wake-up waits until the test lets it go.
class HeldWakeUp : public NWindowSystemWindowless {
public:
    // Blocks the calling thread until `released` is set. The flag is never reset, so later
    // wake-ups count themselves and pass straight through.
    void WakeUp() override {
        std::unique_lock lock(mutex);
        ++wakeUps;
        changed.notify_all();
        // Waiting gives up the mutex, which lets the test inspect the count and make its second
        // request while this call is still in progress.
        changed.wait(lock, [this] { return released; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    int32_t wakeUps = 0;
    bool released = false;
};

TEST(ForceExecuteThread, RequestMadeDuringAWakeUpGetsAWakeUpOfItsOwn) {
    auto owned = std::make_unique<HeldWakeUp>();
    // Taken before the pointer moves into the manager; the object itself stays where it is, so the
    // reference remains good as long as the manager keeps it.
    HeldWakeUp& desktop = *owned;
    NWindows manager(nullptr, nullptr, std::move(owned));
    manager.RequestExecuteEvents();
    std::unique_lock lock(desktop.mutex);
    // If the wake-up came before the lock was taken, the count is already 1 and this returns at
    // once; no notification can be missed.
    ASSERT_TRUE(
        desktop.changed.wait_for(lock, std::chrono::seconds(5), [&] { return desktop.wakeUps == 1; }));
    // The first wake-up is being posted: a request now must not be absorbed by it.
    manager.RequestExecuteEvents();
    desktop.released = true;
    desktop.changed.notify_all();
    // Had the second request been merged into the first wake-up, the count would stay at 1 and
    // this would fail after five seconds.
    EXPECT_TRUE(
        desktop.changed.wait_for(lock, std::chrono::seconds(5), [&] { return desktop.wakeUps == 2; }));
    // A wake-up returning from its wait must take the mutex again, so it has to be free before the
    // threads are stopped.
    lock.unlock();
    manager.StopThreads();
}

TEST_F(ThreadsTest, RequestFromAnotherThreadWakesTheGUIThread) {
    std::thread([this] { Manager().RequestExecuteEvents(); }).join();
    // The force-execute thread turns the request into one wake-up within its period.
    int32_t dispatched = 0;
    // The same counter is the output of the pump and the input of its condition: the first
    // dispatched message ends the loop.
    EXPECT_TRUE(PumpUntil(
        Desktop(), [&dispatched] { return dispatched > 0; }, &dispatched));
}

TEST_F(ThreadsTest, InvalidatorMarksFromThreadsRepaintTheControl) {
    NWindow& window = MakeWindow({100, 100});
    auto& child = window.AddChild<Counting>("child");
    child.StoreSize(40, 40);
    Show(window);
    NControlInvalidator invalidator(&child);
    const int32_t before = child.paints;
    std::vector<std::thread> writers;
    for (int32_t thread = 0; thread < 4; ++thread) {
        // `thread` is captured by value because the loop changes it while the workers run.
        // Together the marks span {0, 0, 8, 14}: thread 3 reaches 3 + 5 = 8 and mark 9 reaches 9 +
        // 5 = 14, well inside the 40 x 40 child.
        writers.emplace_back([&invalidator, thread] {
            for (int32_t mark = 0; mark < 100; ++mark)
                invalidator.Invalidate({thread, mark % 10, thread + 5, mark % 10 + 5});
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_TRUE(PumpUntil(Desktop(), [&] { return child.paints > before; }));
    EXPECT_TRUE(NRectIsEmpty(invalidator.GetDirtyRectangle()));
    // Nothing more to do: the next rounds find the rectangle empty.
    const int32_t repainted = child.paints;
    // Leaves the background threads time for further rounds; a mark still pending would show as an
    // extra paint after the pump.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    Pump();
    EXPECT_EQ(child.paints, repainted);
}

TEST_F(ThreadsTest, RepaintPostedForAnInvalidatorThatIsGoneIsDropped) {
    NWindow& window = MakeWindow({100, 100});
    auto& child = window.AddChild<Counting>("child");
    child.StoreSize(40, 40);
    Show(window);
    // With the threads stopped, only the explicit ProcessAll below makes a round, so the
    // invalidator can be destroyed exactly between the posting and the dispatch.
    Manager().StopThreads();
    auto invalidator = std::make_unique<NControlInvalidator>(&child);
    invalidator->InvalidateAll();
    NGetControlInvalidatorThread().ProcessAll();
    // Must come after ProcessAll, which posts the repaint, and before Pump, which dispatches it;
    // in any other order the dropped message would not be tested.
    invalidator.reset();
    const int32_t paints = Desktop().GetPaintCount(window);
    Pump();
    EXPECT_EQ(Desktop().GetPaintCount(window), paints);
    Manager().StartThreads();
}

TEST_F(ThreadsTest, StoppedThreadsPostNothingUntilStartedAgain) {
    NWindow& window = MakeWindow({100, 100});
    auto& child = window.AddChild<Counting>("child");
    child.StoreSize(40, 40);
    Show(window);
    NControlInvalidator invalidator(&child);
    Manager().StopThreads();
    // A second stop is allowed and is not counted: one StartThreads below is enough to run them
    // again.
    Manager().StopThreads();
    invalidator.InvalidateAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    Pump();
    EXPECT_FALSE(NRectIsEmpty(invalidator.GetDirtyRectangle())) << "no thread looked at it";
    Manager().StartThreads();
    // The mark made while the threads were stopped is kept in the invalidator and handled after
    // the restart, not lost.
    EXPECT_TRUE(PumpUntil(Desktop(), [&] { return NRectIsEmpty(invalidator.GetDirtyRectangle()); }));
}

TEST_F(ThreadsTest, ShowAndEndModalFromAnotherThreadTakeEffectOnTheGUIThread) {
    NWindow& window = MakeWindow({100, 100});
    std::thread([&] { Desktop().ShowWindow(window); }).join();
    EXPECT_FALSE(Desktop().IsWindowVisible(window)) << "shown only when the GUI thread takes the message";
    Desktop().ProcessPendingMessages();
    EXPECT_TRUE(Desktop().IsWindowVisible(window));

    std::atomic<bool> looping{false};
    std::thread ender([&] {
        // Holds the end request back until the modal loop has run a posted step, so that it
        // arrives while the loop is running.
        while (!looping)
            std::this_thread::yield();
        Desktop().EndModal(window, kModalAccepted);
    });
    // The loop waits for the worker's end message: the script keeps it busy until then.
    std::function<void()> keepBusy = [&] {
        looping = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Each step queues the next, so the loop always finds work. The lambda can name itself
        // only because it is stored in a std::function captured by reference.
        Desktop().Post(keepBusy);
    };
    // The first step must be queued beforehand, because RunModalLoop keeps this thread until the
    // result arrives.
    Desktop().Post(keepBusy);
    Desktop().RunModalLoop(window);
    ender.join();
    EXPECT_EQ(window.GetTopLevel()->modalResult, kModalAccepted);
}

TEST_F(ThreadsTest, InvalidationFromAnotherThreadIsPaintedByTheGUIThread) {
    NWindow& window = MakeWindow({100, 100});
    auto& child = window.AddChild<Counting>("child");
    child.StoreSize(40, 40);
    Show(window);
    const int32_t paints = Desktop().GetPaintCount(window);
    // Even with `now`, another thread only posts: the window is the GUI thread's.
    std::thread([&] {
        Desktop().InvalidateWindowRect(child, {0, 0, 9, 9}, false);
        Desktop().InvalidateWindowRect(child, {10, 10, 19, 19}, true);
    }).join();
    // Painting without taking messages first changes nothing, as both invalidations are still only
    // posted.
    Desktop().PaintPending();
    EXPECT_EQ(Desktop().GetPaintCount(window), paints);
    Pump();
    // The two rectangles, although posted separately, end in one paint.
    EXPECT_EQ(Desktop().GetPaintCount(window), paints + 1);
}

TEST_F(ThreadsTest, FirstWindowHandleIsReadSafelyWhileWindowsComeAndGo) {
    std::atomic<bool> stop{false};
    std::atomic<int32_t> seen{0};
    std::thread reader([&] {
        while (!stop) {
            // Either answer is valid here, depending on where the main loop is; the point is that
            // reading the handle during creation and deletion does no harm.
            if (Manager().GetFirstWindowHandle() != nullptr)
                ++seen;
            std::this_thread::yield();
        }
    });
    for (int32_t round = 0; round < 200; ++round) {
        NWindow& window = MakeWindow({20, 20});
        EXPECT_EQ(Manager().GetFirstWindowHandle(), Desktop().GetWindowHandle(window));
        DeleteWindow(window);
        EXPECT_EQ(Manager().GetFirstWindowHandle(), nullptr);
        Desktop().ProcessPendingMessages();
    }
    stop = true;
    reader.join();
}

/// A counted window-system operation on a thread of its own, from its start until `End`.
class OperationOnAnotherThread {
public:
    // Returns only when the worker is inside its operation, so a test can rely on the count as
    // soon as the object exists. The worker uses the mutex, the condition variable and both flags
    // at once.
    explicit OperationOnAnotherThread(NWindowSystem& system)
        : worker_([this, &system] {
              // Lives on the worker's stack, so the operation both begins and ends on that thread,
              // when the lambda returns after `release_`.
              const NMessageLoopCounter counting(system, NMessageLoopCounter::Mode::Count);
              std::unique_lock lock(mutex_);
              inside_ = true;
              changed_.notify_all();
              changed_.wait(lock, [&] { return release_; });
          }) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return inside_; });
    }
    ~OperationOnAnotherThread() { End(); }
    // The worker holds `this`, so the object must stay at its address.
    OperationOnAnotherThread(const OperationOnAnotherThread&) = delete;
    OperationOnAnotherThread& operator=(const OperationOnAnotherThread&) = delete;

    // May be called more than once: the destructor calls it again after a test has, and the
    // joinable check skips the second join.
    void End() {
        {
            const std::lock_guard lock(mutex_);
            release_ = true;
        }
        changed_.notify_all();
        if (worker_.joinable())
            worker_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool inside_ = false;
    bool release_ = false;
    // Must stay the last member: members are initialised in declaration order, and the thread uses
    // all the others as soon as it starts.
    std::thread worker_;
};

TEST_F(ThreadsTest, OperationOfAnotherThreadRefusesMessagesMeanwhile) {
    NWindow& window = MakeWindow({100, 100});
    Show(window);
    OperationOnAnotherThread other(Desktop());
    EXPECT_THROW(NMessageLoopCounter(Desktop(), NMessageLoopCounter::Mode::CheckOnly), NException);
    const int32_t paints = Desktop().GetPaintCount(window);
    window.InvalidateInWindow();
    Desktop().PaintPending();
    EXPECT_EQ(Desktop().GetPaintCount(window), paints) << "the paint waits";
    other.End();
    EXPECT_NO_THROW(NMessageLoopCounter(Desktop(), NMessageLoopCounter::Mode::CheckOnly));
    Desktop().PaintPending();
    // The refused paint was only put off: it is made once, after the other operation has ended.
    EXPECT_EQ(Desktop().GetPaintCount(window), paints + 1);
}

TEST_F(ThreadsTest, AnotherThreadsOperationThatEndedLeavesTheOwnOperationsMessagesAlone) {
    const NMessageLoopCounter own(Desktop(), NMessageLoopCounter::Mode::Count);
    OperationOnAnotherThread other(Desktop());
    // Inside its own operation this thread still refuses messages while the other one is inside its own.
    EXPECT_THROW(NMessageLoopCounter(Desktop(), NMessageLoopCounter::Mode::CheckOnly), NException);
    other.End();
    // With only this thread's own operation left, its messages are allowed again.
    EXPECT_NO_THROW(NMessageLoopCounter(Desktop(), NMessageLoopCounter::Mode::CheckOnly));
    // To a further thread, `own` is another thread's operation, so it is refused there although
    // this thread has just passed the same check.
    std::thread([&] {
        EXPECT_THROW(NMessageLoopCounter(Desktop(), NMessageLoopCounter::Mode::CheckOnly), NException);
    }).join();
}

} // namespace
