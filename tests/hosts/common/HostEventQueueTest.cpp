/*
 * Exercises NHostEventQueue with a two-number message: events go in through Append or AppendWithin
 * and come out as one span handed to the callback of Flush. Append grows the queue past its
 * starting capacity, while AppendWithin refuses what does not fit and counts it. The later tests
 * cover what happens around the send itself: an append made during it, a callback that throws, and
 * producers on several threads that append while the test thread flushes.
 */
#include "AllocationCounter.h"
#include "hosts/common/NHostEventQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Message {
    int32_t offset;
    int32_t value;
};

std::vector<int32_t> Values(std::span<const Message> events) {
    std::vector<int32_t> values;
    for (const Message& event : events)
        values.push_back(event.value);
    return values;
}

TEST(HostEventQueue, FlushHandsOverEveryEventOnceInOrder) {
    NHostEventQueue<Message> queue(4);
    int sends = 0;
    queue.Flush([&](std::span<const Message>) { ++sends; });
    EXPECT_EQ(sends, 0) << "an empty queue sends nothing";

    for (int32_t i = 0; i < 10; ++i) // beyond the capacity: the queue grows
        queue.Append({i, 100 + i});
    std::vector<int32_t> sent;
    queue.Flush([&](std::span<const Message> events) {
        ++sends;
        sent = Values(events);
    });
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(sent, (std::vector<int32_t>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
    queue.Flush([&](std::span<const Message>) { ++sends; });
    EXPECT_EQ(sends, 1);
}

TEST(HostEventQueue, AppendWithinDropsAndCountsWhatComesBeyondTheCapacityAndAllocatesNothing) {
    NHostEventQueue<Message> queue(4);
    for (int32_t round = 0; round < 3; ++round) {
        std::vector<int32_t> sent;
        // Reserved before the counter starts, so the push_back in the callback cannot allocate and
        // be counted against the queue. Room for 10 holds even if no event were dropped.
        sent.reserve(10);
        int32_t taken = 0;
        long allocations = 0;
        {
            ffttest::AllocationCounter counter;
            for (int32_t i = 0; i < 10; ++i)
                taken += queue.AppendWithin({i, 100 * round + i});
            queue.Flush([&](std::span<const Message> events) {
                for (const Message& event : events)
                    sent.push_back(event.value);
            });
            allocations = counter.Count();
        }
        EXPECT_EQ(allocations, 0);
        // The results of AppendWithin add up as 0 or 1 each, so ten tries against a capacity of 4
        // give 4. The same queue serves all three rounds, so this also shows that Flush makes the
        // full capacity available again.
        EXPECT_EQ(taken, 4);
        EXPECT_EQ(sent,
                  (std::vector<int32_t>{100 * round, 100 * round + 1, 100 * round + 2, 100 * round + 3}));
        // The dropped count runs on across flushes: 6, then 12, then 18.
        EXPECT_EQ(queue.GetDroppedCount(), 6 * (round + 1));
    }
}

TEST(HostEventQueue, EventsAppendedWhileSendingWaitForTheNextFlush) {
    // The host is called outside the lock: a plug-in answering with a new event during the send neither
    // deadlocks nor loses it.
    NHostEventQueue<Message> queue;
    queue.Append({0, 1});
    std::vector<int32_t> first, second;
    queue.Flush([&](std::span<const Message> events) {
        first = Values(events);
        // The append comes from another thread and is joined inside the callback, so a Flush that
        // held its lock during the send would hang here.
        std::thread producer([&] { queue.Append({0, 2}); });
        producer.join();
    });
    queue.Flush([&](std::span<const Message> events) { second = Values(events); });
    EXPECT_EQ(first, std::vector<int32_t>{1});
    EXPECT_EQ(second, std::vector<int32_t>{2});
}

TEST(HostEventQueue, EventsAreDroppedWhenTheSendThrows) {
    NHostEventQueue<Message> queue;
    queue.Append({0, 1});
    EXPECT_THROW(queue.Flush([](std::span<const Message>) { throw 1; }), int);
    int sends = 0;
    queue.Flush([&](std::span<const Message>) { ++sends; });
    EXPECT_EQ(sends, 0);
}

TEST(HostEventQueue, ConcurrentProducersLoseNothing) {
    NHostEventQueue<Message> queue;
    constexpr int32_t kPerThread = 5000;
    std::vector<std::thread> producers;
    for (int32_t t = 0; t < 3; ++t)
        producers.emplace_back([&queue, t] {
            for (int32_t i = 0; i < kPerThread; ++i)
                queue.Append({t, i});
        });
    int64_t received = 0;
    // Starting at -1 makes the first value of each producer, 0, pass the test value == last + 1.
    // The offset of a message carries its producer's index, 0 to 2.
    std::vector<int32_t> last(3, -1);
    bool ordered = true;
    const auto drain = [&] {
        queue.Flush([&](std::span<const Message> events) {
            for (const Message& event : events) {
                // Once false, the flag stays false, so a single gap, repeat or swap within one
                // producer's events is still seen at the end.
                ordered = ordered && event.value == last[event.offset] + 1;
                last[event.offset] = event.value;
                ++received;
            }
        });
    };
    // Flushing runs while the producers are still appending, and ends only once all 15000 events
    // have arrived.
    while (received < 3 * kPerThread) {
        drain();
        std::this_thread::yield();
    }
    for (std::thread& producer : producers)
        producer.join();
    // With the producers joined nothing more can be appended, so this last flush would bring out
    // any surplus event and push the count above 15000.
    drain();
    EXPECT_EQ(received, 3 * kPerThread);
    EXPECT_TRUE(ordered) << "each producer's events keep their order";
}

} // namespace
