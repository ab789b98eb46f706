/*
 * Drives a thread object through its life: Create takes the body, Resume starts it, and Join waits
 * and leaves the exit code. The tests follow that order and also depart from it by joining before
 * the start, timing out, letting go early, throwing from the body and terminating. Where a body
 * has to be held at a known point, it waits on a semaphore that the test releases.
 */
#include "platform/NPlatformThread.h"

#include "TestSupport.h"

#include "platform/NPlatformLock.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace nt::platform {
namespace {

TEST(Thread, BodyRunsOnlyAfterResume) {
    std::atomic<bool> ran = false;
    Thread thread;
    ASSERT_TRUE(thread
                    .Create([&] {
                        ran = true;
                        return 42;
                    })
                    .Ok());
    EXPECT_TRUE(thread.HasThread());
    // A body started by Create itself would have had 100 ms to set the flag, so the check below
    // can fail.
    SleepMilliseconds(100);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(thread.Join(kWaitForever)) << "nothing to wait for before the start";
    ASSERT_TRUE(thread.Resume().Ok());
    ASSERT_TRUE(thread.Join(10000));
    EXPECT_TRUE(ran);
    EXPECT_EQ(thread.ExitCode(), 42);
    // The successful join gave the thread up, so the Create below is refused for its empty body
    // and not for a thread still held.
    EXPECT_FALSE(thread.HasThread());
    EXPECT_FALSE(thread.Create({}).Ok()) << "a body is required";
}

TEST(Thread, AGivenStackSizeIsTheStackTheBodyRunsOn) {
    // Runs one thread to its end and returns the stack size its body saw. The join comes before
    // the load, so the body has stored its value by then; asking for 0 gives the default size.
    const auto stackOfThread = [](size_t asked) {
        std::atomic<size_t> stack = 0;
        Thread thread;
        EXPECT_TRUE(thread
                        .Create(
                            [&] {
                                stack = test::CurrentThreadStackBytes();
                                return 0;
                            },
                            asked)
                        .Ok());
        EXPECT_TRUE(thread.Resume().Ok());
        EXPECT_TRUE(thread.Join(10000));
        return stack.load();
    };
    // Below every system's default (megabytes); a system may round a small stack up to a floor of its own.
    constexpr size_t kAsked = 256 * 1024;
    const size_t small = stackOfThread(kAsked);
    const size_t standard = stackOfThread(0);
    EXPECT_GE(small, kAsked);
    EXPECT_LT(small, standard);
}

TEST(Thread, TimedJoinReturnsFalseOnTimeOutAndKeepsTheThread) {
    // Starts without a permit, which holds the body in its wait until Release. Declared before the
    // thread, so it is destroyed after it.
    Semaphore go(0, 1);
    Thread thread;
    ASSERT_TRUE(thread.Create([&] { return go.Wait(kWaitForever) == WaitResult::Acquired ? 5 : -5; }).Ok());
    ASSERT_TRUE(thread.Resume().Ok());
    EXPECT_FALSE(thread.Join(50));
    // A zero time-out only polls, and must keep the thread just as the 50 ms wait did.
    EXPECT_FALSE(thread.Join(0));
    EXPECT_TRUE(thread.HasThread());
    EXPECT_FALSE(thread.Create([] { return 0; }).Ok()) << "the object still has its thread";
    ASSERT_TRUE(go.Release().Ok());
    ASSERT_TRUE(thread.Join(kWaitForever));
    EXPECT_EQ(thread.ExitCode(), 5);
}

TEST(Thread, AThreadLetGoBeforeResumeNeverRunsItsBody) {
    // The closures share ownership of the flag, since one of them may outlive the Thread object it
    // was given to.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    {
        Thread destroyed;
        // The comma expression sets the flag and yields 0, which gives the lambda the int result
        // of a body.
        ASSERT_TRUE(destroyed.Create([ran] { return *ran = true, 0; }).Ok());
    }
    SleepMilliseconds(100);
    EXPECT_FALSE(*ran);
    Thread detached;
    ASSERT_TRUE(detached.Create([ran] { return *ran = true, 0; }).Ok());
    detached.Detach();
    EXPECT_FALSE(detached.HasThread());
    SleepMilliseconds(100);
    EXPECT_FALSE(*ran);
}

TEST(Thread, AnExceptionFromTheBodyEndsItWithTheExceptionExitCode) {
    Thread thread;
    // The result type is spelled out because a lambda that only throws would be deduced to return
    // void.
    ASSERT_TRUE(thread.Create([]() -> int { throw std::runtime_error("body failed"); }).Ok());
    ASSERT_TRUE(thread.Resume().Ok());
    ASSERT_TRUE(thread.Join(10000));
    EXPECT_EQ(thread.ExitCode(), kExitCodeOnException);
}

TEST(Thread, EveryPriorityCanBeSetWhileSuspendedAndWhileRunning) {
    constexpr ThreadPriority kAll[] = {
        ThreadPriority::Idle, ThreadPriority::Lowest,  ThreadPriority::Low,     ThreadPriority::Normal,
        ThreadPriority::High, ThreadPriority::Highest, ThreadPriority::Critical};
    for (const ThreadPriority priority : kAll) {
        Semaphore go(0, 1);
        Thread thread;
        ASSERT_TRUE(thread.Create([&] { return go.Wait(10000) == WaitResult::Acquired ? 0 : 1; }).Ok());
        EXPECT_TRUE(thread.SetPriority(priority).Ok()) << static_cast<int>(priority);
        ASSERT_TRUE(thread.Resume().Ok());
        // The body still waits for its permit here, so the thread is alive during both changes.
        // Going to Normal first makes the next call a real change for each priority but Normal
        // itself.
        EXPECT_TRUE(thread.SetPriority(ThreadPriority::Normal).Ok());
        EXPECT_TRUE(thread.SetPriority(priority).Ok()) << static_cast<int>(priority);
        ASSERT_TRUE(go.Release().Ok());
        ASSERT_TRUE(thread.Join(10000));
        EXPECT_EQ(thread.ExitCode(), 0);
    }
}

TEST(Thread, KnowsItsOwnThreadAndRefusesToJoinItself) {
    Thread thread;
    // Released only after Create has returned, so the body does not use the object while it is
    // still being set up.
    Semaphore created(0, 1);
    ASSERT_TRUE(thread
                    .Create([&] {
                        if (created.Wait(10000) != WaitResult::Acquired)
                            return -1;
                        // The zero time-out keeps a wrongly accepted join from hanging. Exit code
                        // 1 means both checks held, 0 that one failed, -1 that no permit came.
                        return thread.IsCurrentThread() && !thread.Join(0) ? 1 : 0;
                    })
                    .Ok());
    EXPECT_FALSE(thread.IsCurrentThread());
    ASSERT_TRUE(created.Release().Ok());
    ASSERT_TRUE(thread.Resume().Ok());
    ASSERT_TRUE(thread.Join(10000));
    EXPECT_EQ(thread.ExitCode(), 1);
}

TEST(Thread, TerminateLeavesTheObjectWithoutItsThread) {
    // Shared with the body, because a thread that was only let go may still be waiting on it when
    // this test returns.
    auto go = std::make_shared<Semaphore>(0, 1);
    Thread thread;
    ASSERT_TRUE(thread.Create([go] { return go->Wait(kWaitForever) == WaitResult::Acquired ? 0 : 1; }).Ok());
    ASSERT_TRUE(thread.Resume().Ok());
    SleepMilliseconds(20);
    thread.Terminate(-1);
    EXPECT_FALSE(thread.HasThread());
    // The code is the one handed to Terminate; the body itself could only have returned 0 or 1.
    EXPECT_EQ(thread.ExitCode(), -1);
    EXPECT_TRUE(go->Release().Ok()); // where the thread could only be let go, it ends now
}

} // namespace
} // namespace nt::platform
