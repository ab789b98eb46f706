/*
 * Tests the shared and exclusive modes of NERWLock: nesting, upgrading, time-outs, the precedence
 * of waiting writers and the guard class. Holds belong to threads, so each acquire and its release
 * must run on the same thread; Actor provides named threads that carry out posted steps one by
 * one, and FreeFor asks from a fresh thread whether a mode is available. Acquire returns 0 when it
 * got the lock and 1 after a time-out, where a time-out of 0 only tries and -1 waits without
 * limit. The last test drops the staging and lets four threads compete freely.
 */
#include "ThreadTestSupport.h"

#include "foundation/NException.h"
#include "foundation/threads/NERWLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRead = NERWLock::kRead;
constexpr int kWrite = NERWLock::kWrite;

/// A thread that runs lock operations one at a time on request, so that a test can place each thread's
/// steps exactly.
class Actor {
public:
    Actor() : thread_([this] { Run(); }) {}
    ~Actor() {
        // An empty function is the end mark. Steps run in the order posted, so those already
        // queued still run before the thread leaves, and a step that never returns would block the
        // join.
        Post({});
        thread_.join();
    }

    /// Starts `step` on the actor's thread and returns at once.
    void Post(std::function<void()> step) {
        std::lock_guard lock(mutex_);
        steps_.push_back(std::move(step));
        // Counted under the same lock as the push, so Idle cannot find the counts equal while a
        // step is still queued.
        ++posted_;
        changed_.notify_all();
    }
    /// Runs `step` and waits for it; false when it did not finish in time.
    bool Do(std::function<void()> step) {
        Post(std::move(step));
        return Idle();
    }
    /// Whether every posted step has finished, waiting up to `timeout`.
    bool Idle(std::chrono::milliseconds timeout = kPatience) {
        std::unique_lock lock(mutex_);
        // The predicate is checked again on each wake-up, and after a time-out its last value is
        // returned, so false means that some step is queued or still running.
        return changed_.wait_for(lock, timeout, [this] { return done_ == posted_; });
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> step;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return !steps_.empty(); });
                step = std::move(steps_.front());
                steps_.erase(steps_.begin());
            }
            if (!step)
                return;
            // Runs without the mutex held. A step may block for long inside the lock under test,
            // and Post and Idle must keep working meanwhile.
            step();
            std::lock_guard lock(mutex_);
            ++done_;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::function<void()>> steps_;
    int posted_ = 0;
    int done_ = 0;
    // Declared last because members are initialised in order of declaration, and Run uses all the
    // others as soon as the thread starts.
    std::thread thread_;
};

/// Whether a thread that holds nothing could take `mode` at once.
bool FreeFor(NERWLock& lock, int mode) {
    std::atomic<int> result{-1};
    std::thread probe([&] {
        result = lock.Acquire(mode, 0);
        if (result == 0)
            lock.Release(mode);
    });
    probe.join();
    return result == 0;
}

} // namespace

TEST(ERWLock, NestedReadsAndUpgradeOnOneThreadReleaseCleanlyInAnyOrder) {
    // Each order releases the two reads and one write that remain after the inner pair has been
    // released below.
    const std::vector<std::vector<int>> releaseOrders = {
        {kRead, kRead, kWrite}, {kWrite, kRead, kRead}, {kRead, kWrite, kRead}};
    for (const auto& order : releaseOrders) {
        NERWLock lock;
        ASSERT_EQ(lock.Acquire(kRead, 0), 0);
        ASSERT_EQ(lock.Acquire(kRead, 0), 0);
        ASSERT_EQ(lock.Acquire(kWrite, 0), 0) << "a lone reader upgrades";
        EXPECT_EQ(lock.Acquire(kWrite, 0), 0) << "a writer enters again";
        EXPECT_EQ(lock.Acquire(kRead, 0), 0) << "a writer may read";
        lock.Release(kRead);
        lock.Release(kWrite);
        // One write hold is still there, although the inner write was released.
        EXPECT_FALSE(FreeFor(lock, kRead));
        for (int mode : order)
            lock.Release(mode);
        EXPECT_TRUE(FreeFor(lock, kWrite));
        EXPECT_TRUE(FreeFor(lock, kRead));
    }
}

TEST(ERWLock, ReadersShareAndAWriterExcludesEveryone) {
    NERWLock lock;
    Actor reader;
    // An ASSERT inside the step leaves only the lambda, and the step still counts as finished. The
    // outer ASSERT_TRUE tells just that it ended in time.
    ASSERT_TRUE(reader.Do([&] { ASSERT_EQ(lock.Acquire(kRead, 0), 0); }));
    EXPECT_TRUE(FreeFor(lock, kRead));
    EXPECT_FALSE(FreeFor(lock, kWrite));
    ASSERT_TRUE(reader.Do([&] { lock.Release(kRead); }));

    ASSERT_EQ(lock.Acquire(kWrite, -1), 0);
    EXPECT_FALSE(FreeFor(lock, kRead));
    EXPECT_FALSE(FreeFor(lock, kWrite));
    // The flag travels in the same argument as the mode and must not keep the write hold from
    // being released.
    lock.Release(kWrite | NSynchronizationObject::kNoYieldOnRelease);
    EXPECT_TRUE(FreeFor(lock, kWrite));
}

TEST(ERWLock, TimedOutWriterLeavesNoWaitingWriterBehind) {
    NERWLock lock;
    Actor reader;
    ASSERT_TRUE(reader.Do([&] { ASSERT_EQ(lock.Acquire(kRead, 0), 0); }));
    Actor writer;
    std::atomic<int> result{-1};
    ASSERT_TRUE(writer.Do([&] { result = lock.Acquire(kWrite, 0); }));
    EXPECT_EQ(result, 1);
    // Unlike the plain try before it, this attempt really waits, so it has to withdraw as a
    // waiting writer when the time is up. If it stayed registered, the new reader below would be
    // turned away.
    ASSERT_TRUE(writer.Do([&] { result = lock.Acquire(kWrite, 20); }));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(FreeFor(lock, kRead)) << "no writer waits any more";
    ASSERT_TRUE(reader.Do([&] { lock.Release(kRead); }));
}

TEST(ERWLock, NewReaderWaitsForAWaitingWriterWhileNestedReadsGoOn) {
    NERWLock lock;
    std::mutex orderMutex;
    std::vector<std::string> order;
    auto note = [&](const char* what) {
        std::lock_guard guard(orderMutex);
        order.push_back(what);
    };

    // Declared after the lock and the list, so the actors are destroyed and their threads joined
    // while both still exist.
    Actor first, writer, second;
    ASSERT_TRUE(first.Do([&] { ASSERT_EQ(lock.Acquire(kRead, -1), 0); }));
    writer.Post([&] {
        lock.Acquire(kWrite, -1);
        note("writer in");
        // Noted before the release: once released, the second reader may note its entry first.
        note("writer out");
        lock.Release(kWrite);
    });
    EXPECT_FALSE(writer.Idle(kGrace)) << "the writer waits for the reader";
    EXPECT_FALSE(FreeFor(lock, kRead)) << "a reader holding nothing may not pass a waiting writer";

    std::atomic<int> nested{-1};
    // The nested read must pass the waiting writer. Otherwise this thread would wait for the
    // writer while the writer waits for this thread's first read.
    ASSERT_TRUE(first.Do([&] { nested = lock.Acquire(kRead, 0); }));
    EXPECT_EQ(nested, 0) << "a thread that reads may read again";

    second.Post([&] {
        lock.Acquire(kRead, -1);
        note("second reader in");
        lock.Release(kRead);
    });
    EXPECT_FALSE(second.Idle(kGrace));
    // Both reads go in one step. The writer can enter only after the second release, and the
    // second reader only after the writer has left.
    ASSERT_TRUE(first.Do([&] {
        lock.Release(kRead);
        lock.Release(kRead);
    }));
    ASSERT_TRUE(writer.Idle());
    ASSERT_TRUE(second.Idle());
    EXPECT_EQ(order, (std::vector<std::string>{"writer in", "writer out", "second reader in"}));
}

TEST(ERWLock, OfTwoUpgradingReadersOneWritesAndTheOtherWaitsForAllItsHolds) {
    NERWLock lock;
    Actor a, b;
    std::atomic<int> writers{0};
    std::atomic<int> maxWriters{0};
    std::atomic<int> entered{0};
    std::atomic<int> finished{0};
    std::atomic<bool> firstDoneReading{false};
    std::atomic<bool> secondSawFirstDone{false};
    // Both threads hold a read when they ask to write, so neither would ever be alone. The lock
    // must let one write while the other is stuck in its own Acquire; the other gets its turn when
    // the first has dropped its read as well.
    auto upgrade = [&] {
        lock.Acquire(kWrite, -1);
        const int now = ++writers;
        maxWriters = std::max(maxWriters.load(), now);
        const bool first = ++entered == 1;
        if (!first)
            secondSawFirstDone = firstDoneReading.load();
        --writers;
        lock.Release(kWrite);
        // Set before the read is released, because that release lets the second thread in, and it
        // looks at this flag at once.
        if (first)
            firstDoneReading = true;
        lock.Release(kRead);
        ++finished;
    };
    ASSERT_TRUE(a.Do([&] { ASSERT_EQ(lock.Acquire(kRead, -1), 0); }));
    ASSERT_TRUE(b.Do([&] { ASSERT_EQ(lock.Acquire(kRead, -1), 0); }));
    a.Post(upgrade);
    b.Post(upgrade);
    ASSERT_TRUE(a.Idle());
    ASSERT_TRUE(b.Idle());
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(maxWriters, 1);
    EXPECT_TRUE(secondSawFirstDone) << "the second upgrade waited until the first gave up its read hold";
    EXPECT_TRUE(FreeFor(lock, kWrite));
}

TEST(ERWLock, GuardHoldsItsModeAndThrowsOnTimeOut) {
    NERWLock lock;
    { NSynchronizationObjectLocker empty(nullptr, kWrite); }
    {
        // The attempt comes from another thread, as the holder itself may read under its own write
        // hold and would not time out.
        NSynchronizationObjectLocker guard(&lock, kWrite);
        std::atomic<bool> threw{false};
        std::thread other([&] {
            try {
                NSynchronizationObjectLocker attempt(&lock, kRead, 0);
            } catch (const NException& e) {
                threw = e.Message() == NString("Could not acquire emulated synchronization object.");
            }
        });
        other.join();
        EXPECT_TRUE(threw);
    }
    EXPECT_TRUE(FreeFor(lock, kWrite));
}

TEST(ERWLock, ManyThreadsNeverWriteTogetherOrReadWhileWriting) {
    NERWLock lock;
    int shared = 0;
    std::atomic<int> readers{0};
    std::atomic<bool> overlap{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                // Among 300 consecutive values of i + t exactly 100 divide by 3, so four threads
                // write 4 * 100 = 400 times. The counter is a plain int, so writers inside
                // together could lose increments.
                if ((i + t) % 3 == 0) {
                    NSynchronizationObjectLocker guard(&lock, kWrite);
                    if (readers != 0)
                        overlap = true;
                    ++shared;
                } else {
                    NSynchronizationObjectLocker guard(&lock, kRead);
                    ++readers;
                    // Taken while writers are probably waiting, so it would hang if nested reads
                    // queued behind them.
                    NSynchronizationObjectLocker nested(&lock, kRead);
                    if (shared < 0)
                        overlap = true;
                    // Runs before either guard is destroyed, so a writer that gets in must find
                    // the count at zero.
                    --readers;
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(overlap);
    EXPECT_EQ(shared, 400);
}
