/*
 * These tests check the locks, the semaphore and the thread-local slot from two sides: the test's
 * own thread and a second one. RunOnOtherThread starts that thread, waits for it and returns its
 * exit code, so the results come back as small integers. Since it waits without limit, a body must
 * not block on something that only the calling thread can release.
 */
#include "platform/NPlatformLock.h"

#include "platform/NPlatformClock.h"
#include "platform/NPlatformThread.h"

#include <atomic>
#include <gtest/gtest.h>

namespace nt::platform {
namespace {

/// Runs `body` on a new thread and waits for it.
template <class Body> int RunOnOtherThread(Body body) {
    Thread thread;
    // The body is captured by reference, which holds because this function joins the thread before
    // it returns.
    EXPECT_TRUE(thread.Create([&] { return body(); }).Ok());
    EXPECT_TRUE(thread.Resume().Ok());
    EXPECT_TRUE(thread.Join(kWaitForever));
    return thread.ExitCode();
}

// Multiplying before dividing keeps the milliseconds: 1000000 counts at 10000000 per second give
// 100, while dividing first would give 0.
int ElapsedMs(std::int64_t since) {
    return static_cast<int>((CounterNow() - since) * 1000 / CounterFrequency());
}

TEST(RecursiveLock, TryLockFailsOnAnotherThreadOnlyWhileTheLockIsHeld) {
    RecursiveLock lock;
    lock.Lock();
    EXPECT_TRUE(lock.TryLock()); // re-entry by the owner
    // The attempt has to come from another thread, because the owner may enter again and would
    // succeed. Two locks need two unlocks: after the first the other thread is still refused.
    EXPECT_EQ(RunOnOtherThread([&] { return lock.TryLock() ? 1 : 0; }), 0);
    lock.Unlock();
    EXPECT_EQ(RunOnOtherThread([&] { return lock.TryLock() ? 1 : 0; }), 0) << "still held once";
    lock.Unlock();
    EXPECT_EQ(RunOnOtherThread([&] {
                  const bool taken = lock.TryLock();
                  if (taken)
                      lock.Unlock();
                  return taken ? 1 : 0;
              }),
              1);
}

TEST(TimedMutex, LockTimesOutWhileAnotherThreadHoldsItAndIsReentrantForTheOwner) {
    TimedMutex mutex;
    ASSERT_TRUE(mutex.IsValid());
    ASSERT_EQ(mutex.Lock(kWaitForever), WaitResult::Acquired);
    ASSERT_EQ(mutex.Lock(0), WaitResult::Acquired);
    // The body returns the time spent, or -1 if a wait did not time out. The waits of 0 and 150 ms
    // must take at least 130 ms together, so -1 fails the same comparison.
    EXPECT_EQ(RunOnOtherThread([&] {
                  const std::int64_t start = CounterNow();
                  if (mutex.Lock(0) != WaitResult::TimedOut || mutex.Lock(150) != WaitResult::TimedOut)
                      return -1;
                  return ElapsedMs(start);
              }) >= 130,
              true);
    // One unlock for each of the two locks above; with only one, the other thread would time out.
    mutex.Unlock();
    mutex.Unlock();
    EXPECT_EQ(RunOnOtherThread([&] {
                  if (mutex.Lock(1000) != WaitResult::Acquired)
                      return 0;
                  mutex.Unlock();
                  return 1;
              }),
              1);
}

TEST(TimedMutex, IsAcquiredWhenItsOwnerEndedWithoutUnlocking) {
    TimedMutex mutex;
    // The thread ends while it owns the mutex. The next Lock must report plain Acquired, with no
    // separate result for an abandoned mutex.
    EXPECT_EQ(RunOnOtherThread([&] { return mutex.Lock(kWaitForever) == WaitResult::Acquired ? 1 : 0; }), 1);
    ASSERT_EQ(mutex.Lock(2000), WaitResult::Acquired);
    mutex.Unlock();
}

TEST(Semaphore, WaitTakesCountsTimesOutWithoutOneAndWakesOnRelease) {
    // The semaphore starts with one count and may hold two. The first wait takes that count, so
    // the second has nothing to take and must run into its time limit.
    Semaphore semaphore(1, 2);
    ASSERT_TRUE(semaphore.IsValid());
    EXPECT_EQ(semaphore.Wait(0), WaitResult::Acquired);
    const std::int64_t start = CounterNow();
    EXPECT_EQ(semaphore.Wait(100), WaitResult::TimedOut);
    EXPECT_GE(ElapsedMs(start), 90);

    std::atomic<bool> released = false;
    Thread releaser;
    ASSERT_TRUE(releaser
                    .Create([&] {
                        SleepMilliseconds(50);
                        // The flag is set before the release, so a wait that was woken by the
                        // release must find it true. A wait that returned early would find it
                        // false.
                        released = true;
                        return semaphore.Release().Ok() ? 0 : 1;
                    })
                    .Ok());
    ASSERT_TRUE(releaser.Resume().Ok());
    EXPECT_EQ(semaphore.Wait(10000), WaitResult::Acquired);
    EXPECT_TRUE(released);
    EXPECT_TRUE(releaser.Join(kWaitForever));
    EXPECT_EQ(releaser.ExitCode(), 0);
}

TEST(Semaphore, ReleaseBeyondTheMaximumFailsAndAddsNothing) {
    Semaphore semaphore(0, 2);
    // Two counts fill the semaphore, so one more is refused. Two waits then succeed and the third
    // times out, which proves that the refused release added nothing.
    EXPECT_TRUE(semaphore.Release(2).Ok());
    EXPECT_FALSE(semaphore.Release().Ok());
    EXPECT_EQ(semaphore.Wait(0), WaitResult::Acquired);
    EXPECT_EQ(semaphore.Wait(0), WaitResult::Acquired);
    EXPECT_EQ(semaphore.Wait(0), WaitResult::TimedOut);
    EXPECT_FALSE(semaphore.Release(0).Ok());
}

TEST(ThreadLocalSlot, EachThreadSeesOnlyItsOwnValueStartingAtZero) {
    ThreadLocalSlot slot;
    ASSERT_TRUE(slot.IsValid());
    EXPECT_EQ(slot.Get(), 0u);
    // On a 64-bit system this is 0xFFFFFFFFFFFFFFFE; a slot that kept only 32 bits would lose the
    // upper half.
    const auto pointerSized = static_cast<std::uintptr_t>(-2); // all bits of a pointer survive
    ASSERT_TRUE(slot.Set(pointerSized).Ok());
    EXPECT_EQ(RunOnOtherThread([&] {
                  const bool startsAtZero = slot.Get() == 0;
                  const bool kept = slot.Set(7).Ok() && slot.Get() == 7;
                  return startsAtZero && kept ? 1 : 0;
              }),
              1);
    // The other thread stored 7 in the same slot, and this thread's value must be unaffected.
    EXPECT_EQ(slot.Get(), pointerSized);
}

} // namespace
} // namespace nt::platform
