/*
 * Checks that signal generators constructed together on several threads share one set of tables,
 * and that a reader holding a generator's lock finds its table whole. The first test releases its
 * threads through a counter and compares the addresses they got; the second rewrites a table on
 * one thread while another scans it, both under the generator's lock.
 */
#include "dsp/siggen/NSignalGenerator.h"
#include "dsp/siggen/NSignalGeneratorTables.h"
#include "foundation/threads/NSynchronizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

// The first test of the program builds the shared shape tables: nothing here may touch them before it.

TEST(SignalGeneratorThreads, GeneratorsMadeAtOnceOnSeveralThreadsShareOneBuildOfTheTables) {
    constexpr int kThreads = 8;
    std::atomic<int> waiting{kThreads};
    // Both vectors have their full size before the threads start, so each thread writes only its
    // own slot, and the joins make those writes visible to the checks.
    std::vector<std::unique_ptr<NSignalGenerator>> generators(kThreads);
    std::vector<const NSignalGeneratorTables*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Everybody starts constructing at the same moment.
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            generators[t] = std::make_unique<NSignalGenerator>();
            seen[t] = &NInitSignalGeneratorTables();
        });
    for (std::thread& thread : threads)
        thread.join();
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(seen[t], &tables);
        EXPECT_EQ(generators[t]->GetTable()[2048], 1.0f) << t;
    }
    EXPECT_EQ(tables.shapes[5][2048], 1.0f);
    EXPECT_EQ(tables.stepShapes[15][512], 1.0f);
}

TEST(SignalGeneratorThreads, ReadersUnderTheLockSeeWholeTables) {
    NSignalGenerator generator;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            NSynchronizerLocker locker(generator.GetLock());
            // Every table the writer makes is one normalised shape alone, peaking at exactly 1 or -1.
            const float* table = generator.GetTable();
            float peak = 0.0f;
            for (int i = 0; i < kSignalTableSize; ++i)
                peak = std::max(peak, std::fabs(table[i]));
            // The entry after the last point repeats the first, so the table holds
            // kSignalTableSize + 1 values.
            if (peak != 1.0f || table[kSignalTableSize] != table[0])
                torn.fetch_add(1);
        }
    });
    for (int round = 0; round < 40; ++round) {
        // The lock is released at the end of each round, which lets the reader in between two
        // rewrites.
        NSynchronizerLocker locker(generator.GetLock());
        generator.shapePosition = round % 2 == 0 ? 12.0 : 5.0;
        generator.UpdateTable();
    }
    done.store(true);
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}
