/*
 * Checks that random states can be stepped by several threads at once without losing or repeating
 * a step. Each state depends only on the one before, so however the threads interleave, together
 * they must draw what a single thread draws from the same seed in as many steps.
 */
#include "foundation/NRuntime.h"
#include "foundation/time/NRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

TEST(Random, ConcurrentStepsAreNeitherLostNorRepeated) {
    constexpr int kThreads = 4;
    constexpr int kSteps = 20000;
    NRandomState32 shared(12345);
    // Sized in advance and one list per thread, so the threads share nothing but the generator.
    std::vector<std::vector<uint32_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            drawn[t].reserve(kSteps);
            for (int i = 0; i < kSteps; ++i)
                drawn[t].push_back(shared.Next());
        });
    }
    for (auto& thread : threads)
        thread.join();

    std::vector<uint32_t> all;
    for (const auto& part : drawn)
        all.insert(all.end(), part.begin(), part.end());
    std::vector<uint32_t> expected;
    NRandomState32 sequential(12345);
    for (int i = 0; i < kThreads * kSteps; ++i)
        expected.push_back(sequential.Next());
    // Sorting removes the order in which threads got their values. A lost step would show as a
    // repeated value and a missing one among the 80000.
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(all == expected) << "every state of the sequence was drawn exactly once";
    EXPECT_EQ(shared.Peek(), sequential.Peek());
}

TEST(Random, LibraryStatesCanBeSteppedFromSeveralThreads) {
    NRuntime::Get().Random64().Seed(99);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i) {
                NRandom32();
                NRandom64();
            }
        });
    for (auto& thread : threads)
        thread.join();
    NRandomState64 sequential(99);
    // Four threads took 1000 steps each, so 4000 sequential steps from the same seed must reach
    // the same state. The 32-bit generator is only stepped alongside, without a check of its
    // state.
    for (int i = 0; i < 4000; ++i)
        sequential.Next();
    EXPECT_EQ(NRuntime::Get().Random64().Peek(), sequential.Peek());
}
