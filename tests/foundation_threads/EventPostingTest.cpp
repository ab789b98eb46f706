/*
 * Tests events that are posted on one thread and delivered on another through an NEventProcessor.
 * Post puts a record in the processor's queue, and the handlers run only when the receiving thread
 * calls ProcessEvents, so the listeners here need no locks. NThreadEndEvent uses the same path to
 * report a finished thread, and takes the report back if the thread object is destroyed first.
 */
#include "ThreadTestSupport.h"

#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NThreadEndEvent.h"
#include "foundation/threads/NThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

class ClickCounter : public NEventTarget {
public:
    void OnClick(NOnClickParams& record) { received.push_back({record.value1, record.value2}); }
    std::vector<std::pair<int32_t, int32_t>> received;
};

/// A processor that counts the notifications of posting threads.
class CountingProcessor : public NEventProcessor {
public:
    // Called on the posting thread, hence the atomic counter. A count of 1 tells the tests that
    // the record is queued, not that it was delivered.
    void NotifyPosted() override { ++notifications; }
    std::atomic<int> notifications{0};
};

class FinishingThread : public NThread {
protected:
    int Thread() override { return 3; }
};

class EndListener : public NEventTarget {
public:
    void OnEnded(NOnThreadNotifyParams& record) { threads.push_back(record.thread); }
    std::vector<NThread*> threads;
};

} // namespace

TEST(EventPosting, PostsFromManyThreadsAreAllDeliveredInTheirThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPosts = 500;
    ClickCounter counter;
    NEventProcessor processor;
    NEvent<NOnClickParams> event;
    event.AddHandler(&counter, &ClickCounter::OnClick);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&event, &processor, t] {
            for (int i = 0; i < kPosts; ++i) {
                NOnClickParams record;
                record.value1 = t;
                record.value2 = i;
                event.Post(&processor, record);
            }
        });
    }
    // The GUI thread works the queue off meanwhile.
    while (counter.received.size() < static_cast<size_t>(kThreads * kPosts)) {
        // The handler runs inside this call on the test's own thread, so the loop may read the
        // list without a lock. It ends when all 4 * 500 = 2000 records have arrived.
        processor.ProcessEvents();
        std::this_thread::yield();
    }
    for (std::thread& thread : threads)
        thread.join();
    // Delivers anything still queued after the last poster is gone, so that a record posted twice
    // would show in the size check.
    processor.ProcessEvents();

    ASSERT_EQ(counter.received.size(), static_cast<size_t>(kThreads * kPosts));
    std::map<int32_t, int32_t> next;
    for (const auto& [thread, index] : counter.received) {
        // A new map entry starts at 0, so each thread's first index must be 0 and each later one
        // follows directly. How the threads mix is left open.
        EXPECT_EQ(index, next[thread]) << "thread " << thread;
        next[thread] = index + 1;
    }
    EXPECT_EQ(processor.GetPendingCount(), 0);
}

TEST(EventPosting, ThreadEndIsPostedToTheGuiThread) {
    CountingProcessor processor;
    EndListener listener;
    NThreadEndEvent ended;
    ended.AddHandler(&listener, &EndListener::OnEnded);
    FinishingThread thread;
    // Attached before the start, so that even a thread that ends at once is reported.
    ended.Attach(thread, &processor);

    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return processor.notifications.load() == 1; }));
    EXPECT_TRUE(listener.threads.empty());
    processor.ProcessEvents();
    ASSERT_EQ(listener.threads.size(), 1u);
    EXPECT_EQ(listener.threads[0], &thread);
    EXPECT_TRUE(thread.WaitForEnd(-1));
}

TEST(EventPosting, DestroyedThreadWithdrawsItsEndNotification) {
    CountingProcessor processor;
    EndListener listener;
    NThreadEndEvent ended;
    ended.AddHandler(&listener, &EndListener::OnEnded);
    {
        FinishingThread thread;
        ended.Attach(thread, &processor);
        thread.Start();
        ASSERT_TRUE(WaitUntil([&] { return processor.notifications.load() == 1; }));
        EXPECT_EQ(processor.GetPendingCount(), 1);
    }
    // Leaving the block destroyed the thread with its report still queued. Delivered later, the
    // report would hand the listener a pointer to a dead object.
    EXPECT_EQ(processor.GetPendingCount(), 0);
    processor.ProcessEvents();
    EXPECT_TRUE(listener.threads.empty());
}
