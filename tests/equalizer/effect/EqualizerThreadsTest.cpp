/*
 * Runs the equalizer effect under contention and checks that its output stays finite, its state
 * survives, and its plug-in lock is held only briefly. Three of the tests start a second thread
 * that loops until an atomic flag is set, so each must set the flag and join before the locals
 * that thread refers to are destroyed. The remaining test uses one thread and hands the effect a
 * lock that times itself. The timing checks compare two durations measured in the same run, not
 * fixed limits, so they scale with the speed of the machine.
 */
#include "data/xml/NXMLItem.h"
#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "foundation/threads/NLock.h"
#include "plugin/special/NSpecialParameterFactory.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Effect = NPlotShaperAudioEffectPlugin;

TEST(EqualizerThreads, AudioRunsWhileAnotherThreadMovesTheCurveAndStoresAndLoadsState) {
    Effect effect;
    effect.InitProcessing(2, 48000.0);
    effect.UpdateFromParameters();
    auto wrappers = NCreateSpecialParameterWrappers(effect, effect.GetInfo().GetSpecialDeclarations()[0]);
    // The adapter is reached through wrappers, which therefore has to stay alive for as long as
    // shape is used.
    NAudioPlugin::AutomationAdapter& shape = *wrappers[0];

    std::atomic<bool> done{false};
    // Only the audio thread writes this flag; the test thread reads it after the join.
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::vector<float> left(256);
        std::vector<float> right(256);
        // Inputs and outputs name the same two buffers, so Process works in place and overwrites
        // the noise. That is why the loop fills both buffers again before each block.
        const float* inputs[] = {left.data(), right.data()};
        float* outputs[] = {left.data(), right.data()};
        uint32_t state = 1;
        while (!done.load()) {
            for (size_t i = 0; i < left.size(); ++i) {
                // The generator starts from a fixed state and wraps modulo 2^32, so the noise
                // sequence is the same in every run.
                state = state * 1664525u + 1013904223u;
                // The shift keeps the upper 23 bits, which a float holds exactly, so nothing is
                // rounded before the division.
                left[i] = right[i] = static_cast<float>(state >> 9) / 8388608.0f - 1.0f;
            }
            {
                // As the plug-in's processing entry does: the block holds the plug-in lock.
                NPluginLockGuard lock(effect);
                effect.Process(nullptr, inputs, outputs, 256);
            }
            // Once a sample fails the check the flag stays false, because later results are
            // combined with it. The read and the write are separate steps, which is enough with a
            // single writing thread.
            for (const float s : left)
                finite = finite && std::isfinite(s);
            // A host's audio thread waits for its next buffer between blocks; the lock is not fair, so a
            // loop without that pause could keep the other thread out for good.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    NXMLItem settings("settings");
    for (int round = 0; round < 200; ++round) {
        // The two values cycle with periods of 10 and 7, so a pair recurs only after 70 rounds.
        // Both stay within 0 to 1: round 13 sets 0.3 and 1 - 6/7, about 0.14.
        shape.SetParameter(1, (round % 10) / 10.0, false);
        shape.SetParameter(5, 1.0 - (round % 7) / 7.0, false);
        EXPECT_GT(effect.GetLatency(), 0);
        // Stores happen at rounds 0, 10, 20 and loads at 5, 15, 25, so the first load already
        // finds a stored state. The item is reused, hence it is emptied and named again before
        // each store.
        if (round % 10 == 0) {
            settings.Clear();
            settings.SetName("settings");
            effect.Store(settings);
        }
        if (round % 10 == 5) {
            effect.Load(settings);
        }
        if (round % 20 == 10) {
            // The declaration is written directly here, not through the adapter, so the test takes
            // the lock itself. The index alternates: rounds 10 and 50 choose 0, rounds 30 and 70
            // choose 4.
            NPluginLockGuard lock(effect);
            effect.GetDeclaration(Effect::kQuality).list.index = round % 40 == 10 ? 0 : 4;
            effect.UpdateFromParameters();
        }
    }
    // The flag has to be set before the join, otherwise the audio loop would never end and the
    // join would wait forever.
    done = true;
    audio.join();
    EXPECT_TRUE(finite.load());
}

/// The plug-in lock, timing how long it is held (outermost acquisitions of one thread at a time).
class TimingLock : public NSynchronizer {
public:
    // The depth is counted only after the inner lock was obtained (result 0), so depth_ and since_
    // are touched by the holder alone and a failed attempt changes nothing. Nested calls Lock,
    // Lock, Unlock, Unlock give depths 1, 2, 1, 0 and are timed as one hold.
    int Lock(int timeoutMs) override {
        const int result = lock_.Lock(timeoutMs);
        if (result == 0 && depth_++ == 0)
            since_ = std::chrono::steady_clock::now();
        return result;
    }
    // The time is added before the inner lock is released, so held_ also changes only while the
    // lock is owned.
    void Unlock() override {
        if (--depth_ == 0)
            held_ += std::chrono::steady_clock::now() - since_;
        lock_.Unlock();
    }
    // A hold that is still open is not included until its last Unlock. The value is read without
    // taking the lock, which suits the single-threaded use below.
    std::chrono::steady_clock::duration Held() const { return held_; }

private:
    NLock lock_;
    int depth_ = 0;
    std::chrono::steady_clock::time_point since_;
    std::chrono::steady_clock::duration held_{};
};

// Writing and reading the XML of a large state (a long curve, a comparison spectrum) happen aside: the
// plug-in lock, which every block waits for, is held only for copies and swaps.
TEST(EqualizerThreads, StoringAndLoadingTheStateHoldTheLockOnlyToCopyAndSwap) {
    // Declared before the effect so that it is destroyed after it, as the effect is given its
    // address.
    TimingLock lock;
    Effect effect;
    effect.SetLockReference(&lock);
    effect.InitProcessing(2, 48000.0);
    effect.UpdateFromParameters();
    NEnvelope& curve = effect.GetShapeEnvelope();
    curve.ClearPoints();
    // Dividing by 1999 puts point 0 at the minimum x and point 1999 exactly at the maximum. The
    // old points are cleared first, so the count is exactly 2000, which is checked again at the
    // end.
    for (int i = 0; i < 2000; ++i)
        curve.AddPoint(curve.GetMinX() + (curve.GetMaxX() - curve.GetMinX()) * i / 1999.0, std::sin(i * 0.01),
                       0.0);
    effect.GetAnalyzer().Settings().comparisonEnable = true;
    effect.GetAnalyzer().Settings().comparisonSpectrum.fill(0.25f);

    NXMLItem state("settings");
    NStoreContext store(NStoreContext::Direction::Store, state);
    // This first store creates the Analyzer sub-item that the next line dereferences, and gives
    // the load cases something to read.
    effect.StoreCustomState(store);
    NXMLItem& analyserItem = *state.FindSubItem("Analyzer");
    using Direction = NStoreContext::Direction;
    // The same functions serve both ways: the direction in the context decides whether the item is
    // written or read.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"state store",
         [&] {
             NStoreContext c(Direction::Store, state);
             effect.StoreCustomState(c);
         }},
        {"state load",
         [&] {
             NStoreContext c(Direction::Load, state);
             effect.StoreCustomState(c);
         }},
        {"analyser store",
         [&] {
             NStoreContext c(Direction::Store, analyserItem);
             effect.GetAnalyzer().Store(c);
         }},
        {"analyser load",
         [&] {
             NStoreContext c(Direction::Load, analyserItem);
             effect.GetAnalyzer().Store(c);
         }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        // The lock sums its held time over its whole life, so the difference isolates this case.
        // If ten runs take 40 ms, the lock may be held for less than 10 ms of them.
        const auto heldBefore = lock.Held();
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < 10; ++round)
            run();
        const auto total = std::chrono::steady_clock::now() - start;
        EXPECT_LT(lock.Held() - heldBefore, total / 4);
    }
    EXPECT_EQ(effect.GetShapeEnvelope().GetPointCount(), 2000);
    EXPECT_TRUE(effect.GetAnalyzer().Settings().comparisonEnable);
}

// A state load that changes the analyser's set-up (up to 262144 points at 4096x) prepares it before the
// plug-in lock: the audio thread, taking the lock for each block, waits for the swap, not the set-up.
TEST(EqualizerThreads, AStateLoadWithANewAnalyserSetUpKeepsTheAudioThreadWaitingOnlyForTheSwap) {
    Effect effect;
    effect.InitProcessing(2, 48000.0);
    effect.UpdateFromParameters();
    std::array<NXMLItem, 2> states{NXMLItem("settings"), NXMLItem("settings")};
    // State 0 gets 2^12 = 4096 points with an overlap of 2^2 = 4, state 1 gets 2^18 = 262144
    // points with 2^12 = 4096. The settings are changed without the lock, as no other thread
    // exists yet.
    for (int32_t large = 0; large < 2; ++large) {
        NSpectralAnalyzerSettings& settings = effect.GetAnalyzer().Settings();
        settings.enabled = true;
        settings.processors[1].enabled = true;
        settings.fftSizePow = large != 0 ? 18 : 12;
        settings.overlapPow = large != 0 ? 12 : 2;
        effect.Store(states[static_cast<size_t>(large)]);
    }
    std::atomic<bool> done{false};
    std::atomic<int64_t> longestWait{0};
    std::thread audio([&] {
        std::vector<float> left(64, 0.25f);
        std::vector<float> right(64, -0.25f);
        const float* inputs[] = {left.data(), right.data()};
        float* outputs[] = {left.data(), right.data()};
        while (!done.load()) {
            {
                // The clock starts before the guard is constructed and is read right after it, so
                // the figure is the wait for the lock alone, without the processing.
                const auto start = std::chrono::steady_clock::now();
                NPluginLockGuard lock(effect);
                const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now() - start)
                                       .count();
                longestWait = std::max(longestWait.load(), ns);
                effect.Process(nullptr, inputs, outputs, 64);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    int64_t longestLoad = 0;
    for (int32_t round = 0; round < 6; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // Round 0 loads the large state and round 5 the small one, so consecutive loads switch the
        // set-up and the last leaves the 4096 points expected below.
        effect.Load(states[static_cast<size_t>((round + 1) % 2)]);
        longestLoad = std::max<int64_t>(longestLoad, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                         std::chrono::steady_clock::now() - start)
                                                         .count());
        // The pause gives the audio thread time to process several blocks between two loads.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    done = true;
    audio.join();
    std::printf("longest state load %.3f ms, longest wait of the audio thread %.3f ms\n", longestLoad * 1e-6,
                longestWait.load() * 1e-6);
    EXPECT_EQ(effect.GetAnalyzer().GetFftSize(), 4096);
    // The longest wait must stay below a quarter of the longest load: with a load of 40 ms, below
    // 10 ms.
    EXPECT_LT(longestWait.load() * 4, longestLoad);
}

// The curve editor's hover text reads Range on the GUI thread while the host sets it on another.
TEST(EqualizerThreads, HoverTextReadsRangeWhileTheHostSetsIt) {
    Effect effect;
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int round = 0; !done.load(); ++round) {
            // As the adapter's parameter changes do: the value is written under the plug-in lock.
            NPluginLockGuard lock(effect);
            effect.GetDeclaration(Effect::kRange).number.value = round % 2 == 0 ? 12.0 : 24.0;
        }
    });
    for (int round = 0; round < 200; ++round) {
        const NString text = effect.ShapeTooltipText(3.0, 1.0);
        // The gain expected for these arguments equals Range itself, so a text with neither 12 nor
        // 24 would mean a value the host never wrote.
        EXPECT_TRUE(text.FindNoCase(NString("Gain : 12")) >= 0 || text.FindNoCase(NString("Gain : 24")) >= 0);
    }
    done = true;
    host.join();
}

} // namespace
