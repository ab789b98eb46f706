#include "ThreadTestSupport.h"

#include "foundation/NException.h"
#include "foundation/threads/NFairLock.h"
#include "foundation/threads/NLock.h"
#include "foundation/threads/NMutex.h"
#include "foundation/threads/NSemaphore.h"
#include "foundation/threads/NSynchronizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

/// Holds `lock` on a thread of its own until released.
class Holder {
public:
    explicit Holder(NSynchronizer& lock)
        : thread_([this, &lock] {
              lock.Lock(-1);
              held_.Open();
              release_.Wait();
              lock.Unlock();
          }) {
        EXPECT_TRUE(held_.Wait());
    }
    ~Holder() {
        release_.Open();
        thread_.join();
    }

private:
    Gate held_;
    Gate release_;
    std::thread thread_;
};

} // namespace

template <class Kind> void ExpectTryFailsOnlyAgainstAnotherOwner() {
    Kind lock;
    EXPECT_EQ(lock.Lock(0), 0);
    EXPECT_EQ(lock.Lock(0), 0) << "the owner enters again";
    EXPECT_EQ(lock.Lock(-1), 0) << "the owner enters again";
    lock.Unlock();
    lock.Unlock();
    lock.Unlock();
    {
        Holder holder(lock);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_NE(lock.Lock(0), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kPatience / 2) << "a try does not wait";
    }
    EXPECT_EQ(lock.Lock(0), 0);
    lock.Unlock();
}

TEST(Lock, TryLockFailsOnlyAgainstAnotherOwner) {
    ExpectTryFailsOnlyAgainstAnotherOwner<NLock>();
    ExpectTryFailsOnlyAgainstAnotherOwner<NFairLock>();
}

TEST(Lock, FairLockLetsAWaitingThreadInBeforeAThreadThatTakesItBackToBack) {
    // As an audio thread that processes blocks without a pause: each hold lasts a while, and the next
    // follows at once.
    NFairLock lock;
    std::atomic<bool> stop{false};
    std::atomic<long> holds{0};
    std::thread busy([&] {
        while (!stop.load()) {
            lock.Lock(-1);
            const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
            while (std::chrono::steady_clock::now() < end) {
            }
            holds.fetch_add(1);
            lock.Unlock();
        }
    });
    ASSERT_TRUE(WaitUntil([&] { return holds.load() > 0; }));
    constexpr int kTurns = 50;
    int longWaits = 0;
    long mostHoldsWaited = 0;
    for (int turn = 0; turn < kTurns; ++turn) {
        const long before = holds.load();
        lock.Lock(-1);
        // The hold under way when this thread came, and one more that had passed the entrance before it.
        const long waited = holds.load() - before;
        mostHoldsWaited = std::max(mostHoldsWaited, waited);
        if (waited > 2)
            ++longWaits;
        lock.Unlock();
    }
    stop.store(true);
    busy.join();
    // A thread that the system takes off its core between reading the count and asking for the lock sees
    // more holds pass; an unfair lock keeps it out for many holds in most turns.
    EXPECT_LE(longWaits, kTurns / 4) << "longest wait: " << mostHoldsWaited << " holds";
}

TEST(Lock, MutexHonoursItsTimeOutAndIsReentrant) {
    NMutex mutex;
    ASSERT_EQ(mutex.Lock(-1), 0);
    EXPECT_EQ(mutex.Lock(0), 0);
    mutex.Unlock();
    mutex.Unlock();

    Holder holder(mutex);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(mutex.Lock(40), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(35));
}

TEST(Lock, SemaphoreCountsAcrossThreadsWithoutOwner) {
    NSemaphore semaphore;
    EXPECT_EQ(semaphore.Lock(0), 1);
    std::thread releaser([&] { semaphore.Unlock(); });
    EXPECT_EQ(semaphore.Lock(static_cast<int>(kPatience.count())), 0);
    releaser.join();
    EXPECT_EQ(semaphore.Lock(0), 1) << "one release gives one count";

    NSemaphore bounded(1, 1);
    bounded.Unlock(); // beyond the maximum: nothing added
    EXPECT_EQ(bounded.Lock(0), 0);
    EXPECT_EQ(bounded.Lock(0), 1);
}

TEST(Lock, GuardOnNullLocksNothingAndFailedLockThrows) {
    { NSynchronizerLocker empty(static_cast<NSynchronizer*>(nullptr)); }

    NMutex mutex;
    {
        NSynchronizerLocker guard(mutex);
        Gate tried;
        std::atomic<bool> threw{false};
        std::thread other([&] {
            try {
                NSynchronizerLocker attempt(&mutex, 0);
            } catch (const NException& e) {
                threw = e.Message() == NString("Could not acquire mutex.") && e.Code() == 0;
            }
            tried.Open();
        });
        EXPECT_TRUE(tried.Wait());
        other.join();
        EXPECT_TRUE(threw);
    }
    // The guard released the mutex: another thread gets it at once.
    std::atomic<int> result{-1};
    std::thread other([&] {
        result = mutex.Lock(0);
        if (result == 0)
            mutex.Unlock();
    });
    other.join();
    EXPECT_EQ(result, 0);
}

TEST(Lock, TryGuardHoldsAFreeLockAndGivesUpOnABusyOneWithoutThrowing) {
    NLock lock;
    {
        NSynchronizerTryLocker guard(lock);
        EXPECT_TRUE(guard.Owns());
        std::atomic<bool> othersGot{true};
        std::thread other([&] {
            NSynchronizerTryLocker attempt(lock);
            othersGot = attempt.Owns();
        });
        other.join();
        EXPECT_FALSE(othersGot) << "a lock held elsewhere is not taken";
    }
    // Released by the guard: another thread takes it at once.
    std::atomic<bool> free{false};
    std::thread other([&] {
        NSynchronizerTryLocker attempt(lock);
        free = attempt.Owns();
    });
    other.join();
    EXPECT_TRUE(free);

    Holder holder(lock);
    const auto start = std::chrono::steady_clock::now();
    NSynchronizerTryLocker busy(lock);
    EXPECT_FALSE(busy.Owns());
    EXPECT_LT(std::chrono::steady_clock::now() - start, kPatience / 2) << "a try does not wait";
}
