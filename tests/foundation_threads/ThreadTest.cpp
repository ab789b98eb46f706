/*
 * Tests the life of an NThread: creation, start, stop, waiting, restart, self-deletion and
 * termination while the runtime unloads. TestThread runs a body given by the test and counts what
 * was called, a listener counts end and destruction, and the fixture collects error reports
 * through a global hook. Anything that could hang runs inside RunBounded. Objects that a thread
 * may still touch after its test has ended are made with MakeLasting, so they are not destroyed
 * with the test.
 */
#include "ThreadTestSupport.h"

#include "foundation/NException.h"
#include "foundation/NRuntime.h"
#include "foundation/threads/NThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// A thread whose body a test supplies; it counts what ran.
class TestThread : public NThread {
public:
    using Body = std::function<int(TestThread&)>;

    explicit TestThread(Body body = Loop) : body_(std::move(body)) {}
    ~TestThread() override {
        if (stopInDestructor) {
            // The thread has to end here, since the body and the overridden methods belong to this
            // class and are gone by the time the base destructor runs. Only a thread that never
            // runs its body may leave the waiting to the base.
            RequestStop();
            WaitForEnd(-1);
        }
    }

    /// The usual body: sleeps until a stop is requested, then returns 7.
    static int Loop(TestThread& self) {
        while (!self.IsStopRequested())
            self.WaitForWakeUp(10000);
        return 7;
    }

    bool stopInDestructor = true;
    std::atomic<int> bodyRuns{0};
    std::atomic<int> finishedCalls{0};
    std::atomic<int> resultAtFinish{0};

protected:
    int Thread() override {
        ++bodyRuns;
        return body_(*this);
    }
    void OnThreadFinished() override {
        // Kept here because the result can no longer be read from the object once WaitForEnd has
        // succeeded.
        resultAtFinish = GetResult();
        ++finishedCalls;
    }

private:
    Body body_;
};

class Listener : public NThreadEndListener {
public:
    void OnThreadEnded(NThread&) noexcept override { ++ended; }
    void OnThreadDestroyed(NThread&) noexcept override { ++destroyed; }
    std::atomic<int> ended{0};
    std::atomic<int> destroyed{0};
};

std::mutex gReportsMutex;
std::vector<std::string> gReports;
void RecordReport(const NString& text) {
    std::string narrow;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        narrow += static_cast<char>(text[i]);
    // Reports may come from the thread that failed, so the list is locked. The text is converted
    // before the lock is taken.
    std::lock_guard guard(gReportsMutex);
    gReports.push_back(narrow);
}

class Thread : public ::testing::Test {
protected:
    void SetUp() override {
        gReports.clear();
        NSetErrorReportHook(RecordReport);
    }
    void TearDown() override { NSetErrorReportHook(nullptr); }
};

} // namespace

TEST_F(Thread, StopSequenceEndsARunningBodyAndTheObjectCanStartAgain) {
    // Lives outside the block because the thread's destructor still calls it.
    Listener listener;
    {
        TestThread thread;
        thread.SetEndListener(&listener);
        for (int round = 1; round <= 2; ++round) {
            thread.Start();
            // Waits until the body is running. A stop requested earlier would keep it from running
            // at all, and the counts below would not match the round.
            ASSERT_TRUE(WaitUntil([&] { return thread.bodyRuns == round; }));
            RunBounded("the stop sequence", [&] {
                thread.RequestStop();
                EXPECT_TRUE(thread.WaitForEnd(-1));
            });
            EXPECT_EQ(thread.finishedCalls, round);
            EXPECT_EQ(thread.resultAtFinish, 7) << "the result is there while the end steps run";
            EXPECT_EQ(thread.GetResult(), NThread::kNoResult) << "and gone once the thread was waited for";
            EXPECT_EQ(listener.ended, round);
            EXPECT_TRUE(thread.WaitForEnd(0)) << "no thread any more";
        }
        EXPECT_EQ(listener.destroyed, 0);
    }
    EXPECT_EQ(listener.destroyed, 1);
}

TEST_F(Thread, ThreadCreatedByPriorityRunsItsBodyOnlyAfterStart) {
    TestThread thread;
    // Setting a priority already creates the system thread, which must then hold back until Start.
    thread.SetPriority(NThread::Priority::Idle);
    std::this_thread::sleep_for(kGrace);
    EXPECT_EQ(thread.bodyRuns, 0);
    thread.Start();
    EXPECT_TRUE(WaitUntil([&] { return thread.bodyRuns == 1; }));
    thread.SetPriority(NThread::Priority::Normal);
}

TEST_F(Thread, NeverStartedThreadEndsAtOnceWithoutItsBody) {
    // Waiting for it.
    TestThread waited;
    waited.SetPriority(NThread::Priority::Low);
    RunBounded("waiting for a never-started thread", [&] { EXPECT_TRUE(waited.WaitForEnd(-1)); });
    EXPECT_EQ(waited.bodyRuns, 0);
    EXPECT_EQ(waited.finishedCalls, 0);

    // Destroying it (the base's destructor does the waiting).
    std::atomic<int>* runs = nullptr;
    RunBounded("destroying a never-started thread", [&] {
        auto* thread = new TestThread;
        // Leaves the waiting to the base destructor. That is possible here because the body never
        // runs and so never uses the part already destroyed.
        thread->stopInDestructor = false;
        thread->SetPriority(NThread::Priority::Low);
        runs = &thread->bodyRuns;
        EXPECT_EQ(*runs, 0);
        delete thread;
    });

    // A stop requested before the first run also keeps the body from running.
    TestThread stopped;
    // Creates the system thread without starting it, so the stop request is certain to come before
    // the first run.
    stopped.CreateSystemThread();
    stopped.RequestStop();
    RunBounded("waiting for a stopped thread", [&] { EXPECT_TRUE(stopped.WaitForEnd(-1)); });
    EXPECT_EQ(stopped.bodyRuns, 0);
}

TEST_F(Thread, WaitForEndTimesOutAndKeepsTheRunningThread) {
    Gate release;
    TestThread thread([&](TestThread&) {
        release.Wait();
        return 3;
    });
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return thread.bodyRuns == 1; }));
    // The gate is still shut, so the time runs out. The object must keep its thread, or the second
    // wait would return without waiting for the body.
    EXPECT_FALSE(thread.WaitForEnd(20));
    EXPECT_EQ(thread.finishedCalls, 0);
    release.Open();
    RunBounded("waiting again", [&] { EXPECT_TRUE(thread.WaitForEnd(-1)); });
    EXPECT_EQ(thread.finishedCalls, 1) << "the second wait waited for the thread that was kept";
    EXPECT_EQ(thread.resultAtFinish, 3);
}

TEST_F(Thread, ExceptionsNeverLeaveTheBody) {
    struct Case {
        const char* name;
        TestThread::Body body;
        int finishedCalls;
        int ended;
        std::vector<std::string> reports;
    };
    // An NException ends the thread in the normal way: the finish step and the listener run and
    // nothing is reported. Any other exception is reported through the hook, and both of those
    // steps are skipped.
    const Case cases[] = {
        {"NException", [](TestThread&) -> int { throw NException("body failed"); }, 1, 1, {}},
        {"foreign", [](TestThread&) -> int { throw 5; }, 0, 0, {"SYSTEM EXCEPTION! NThreadProc"}},
    };
    for (const Case& c : cases) {
        gReports.clear();
        Listener listener;
        TestThread thread(c.body);
        thread.SetEndListener(&listener);
        thread.Start();
        RunBounded(c.name, [&] { EXPECT_TRUE(thread.WaitForEnd(-1)); });
        EXPECT_EQ(thread.bodyRuns, 1) << c.name;
        EXPECT_EQ(thread.finishedCalls, c.finishedCalls) << c.name;
        EXPECT_EQ(listener.ended, c.ended) << c.name;
        if (c.finishedCalls) {
            EXPECT_EQ(thread.resultAtFinish, NThread::kNoResult)
                << "a throwing body leaves the result as it was";
        }
        EXPECT_EQ(gReports, c.reports) << c.name;
    }
}

TEST_F(Thread, WakeUpWaitTimesOutAndAStopRequestWakesItOnce) {
    // Never started, because the wake-up belongs to the object and can be waited for on any
    // thread. The limit of 15 ms for a wait of 20 leaves room for coarse timers.
    TestThread thread;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(thread.WaitForWakeUp(20));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 15ms);
    thread.RequestStop();
    EXPECT_TRUE(thread.IsStopRequested());
    // The request came before this wait and is remembered, so even a wait of 0 succeeds, but only
    // once.
    EXPECT_TRUE(thread.WaitForWakeUp(0));
    EXPECT_FALSE(thread.WaitForWakeUp(0)) << "the wake-up was consumed";
}

namespace {

/// Reports its deletion through a gate that outlives the test (the thread may still be leaving `Open`).
class SelfDeletingThread : public NThread {
public:
    SelfDeletingThread(Gate* deleted, std::atomic<bool>* onOwnThread)
        : owner_(std::this_thread::get_id()), deleted_(deleted), onOwnThread_(onOwnThread) {}
    ~SelfDeletingThread() override {
        *onOwnThread_ = std::this_thread::get_id() != owner_;
        // Opened after the flag is stored, so the test, which reads the flag once the gate is
        // open, finds the final value.
        deleted_->Open();
    }

private:
    std::thread::id owner_;
    Gate* deleted_;
    std::atomic<bool>* onOwnThread_;
};

} // namespace

TEST_F(Thread, SelfDeletingThreadIsDeletedOnItsOwnThreadWithoutWaitingForItself) {
    auto* deleted = MakeLasting<Gate>();
    auto* onOwnThread = MakeLasting<std::atomic<bool>>(false);
    auto* thread = new SelfDeletingThread(deleted, onOwnThread);
    thread->SetDeletesItself(true);
    // From here on the object may vanish at any moment, so the test looks only at the gate and the
    // flag.
    thread->Start();
    EXPECT_TRUE(deleted->Wait());
    EXPECT_TRUE(*onOwnThread);
}

namespace {

/// A body that waits for its gate and touches nothing of its object afterwards, as a killed thread must.
/// Where the system cannot terminate a thread, the body outlives the test, so the gate and the counter last.
class GatedThread : public NThread {
public:
    GatedThread(Gate* release, std::atomic<int>* started) : release_(release), started_(started) {}

protected:
    int Thread() override {
        // Copied before the counter goes up. Once the test has counted all three bodies it may
        // destroy their objects, so the increment is the last use of a member.
        Gate* release = release_;
        ++*started_;
        release->Wait();
        return 0;
    }

private:
    Gate* release_;
    std::atomic<int>* started_;
};

class Unloading {
public:
    // The flag is global to the runtime. Resetting it in the destructor keeps later tests from
    // having their threads terminated, even if this one is left early.
    Unloading() { NRuntime::Get().SetUnloading(true); }
    ~Unloading() { NRuntime::Get().SetUnloading(false); }
};

} // namespace

TEST_F(Thread, WhileUnloadingThreadsAreTerminatedInsteadOfAwaited) {
    auto* release = MakeLasting<Gate>();
    auto* started = MakeLasting<std::atomic<int>>(0);
    auto* destroyed = new GatedThread(release, started);
    destroyed->Start();
    GatedThread waited(release, started);
    waited.Start();
    auto* selfDeleting = new GatedThread(release, started);
    selfDeleting->SetDeletesItself(true);
    selfDeleting->Start();
    ASSERT_TRUE(WaitUntil([&] { return *started == 3; }));
    {
        // The gate opens only after this block, so each call in it must return without the body
        // coming to its normal end. The flag is down again before the waited object is destroyed,
        // which by then has no thread.
        Unloading unloading;
        RunBounded("destroying while unloading", [&] { delete destroyed; });
        RunBounded("waiting while unloading", [&] { EXPECT_TRUE(waited.WaitForEnd(-1)); });
        EXPECT_EQ(waited.GetResult(), NThread::kNoResult);
        EXPECT_TRUE(waited.WaitForEnd(0)) << "the object has no thread any more";
        // Killing a thread that deletes itself deletes the object.
        RunBounded("killing a self-deleting thread", [&] { selfDeleting->Kill(); });
    }
    // Where the system cannot terminate a single thread, the bodies run on to their end now and leave the
    // objects alone.
    release->Open();
}
