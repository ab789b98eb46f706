// The audio thread feeds while the GUI thread sets the analyser up, stores and loads it and reads spectra.

#include "AnalyzerTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "foundation/threads/NLock.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>

using namespace analysertest;

TEST(AnalyserThreads, FeedingRunsBesideSetUpStoringAndReadOut) {
    NLock pluginLock;
    Rig rig(0xFu);
    rig.analyser.SetLock(&pluginLock);
    rig.Configure(48000.0);
    std::atomic<bool> done{false};

    std::thread audio([&] {
        const std::vector<float> tone = Sine(997.0, 48000.0, 1500, 0.5);
        const float* channels[] = {tone.data(), tone.data()};
        int block = 0;
        while (!done.load()) {
            rig.analyser.Feed(channels, 256 + (block * 97) % 1200, 1 + block % 2);
            rig.analyser.FeedSilence(300);
            ++block;
            // Blocks come at intervals, as from a host: a loop without a pause would keep the lock from
            // the other thread for as long as the lock lets it (minutes under the thread checker).
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    std::vector<float> spectrum(1024);
    bool finite = true;
    for (int round = 0; round < 60; ++round) {
        {
            NSynchronizerLocker locker(pluginLock);
            NSpectralAnalyzerSettings& s = rig.Settings();
            s.fftSizePow = 10 + round % 4;
            s.superResolution = round % 5 == 3;
            s.channelMode = static_cast<NSpectralAnalyzerChannelMode>(round % 4);
            s.timeResolution = (round % 3) * 0.4;
        }
        rig.analyser.Configure(round % 7 == 6 ? 192000.0 : 48000.0, round % 2 == 0);
        rig.analyser.ApplyTimeResolution(0.3);
        NXMLItem item("Analyzer");
        NStoreContext store(NStoreContext::Direction::Store, item);
        rig.analyser.Store(store);
        NStoreContext load(NStoreContext::Direction::Load, item);
        rig.analyser.Store(load);
        for (int chain = 0; chain < 2; ++chain) {
            rig.analyser.GetSpectrum(chain, spectrum.data(), NSpectralProcessorKind::Maximum, 0.5);
            for (const float value : spectrum)
                finite = finite && std::isfinite(value);
        }
        rig.analyser.ResetChain(round % 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    done.store(true);
    audio.join();
    EXPECT_TRUE(finite);
    rig.analyser.SetLock(nullptr);
}

// The largest set-up (262144 points at 4096x) is prepared without the plug-in lock: the audio thread,
// taking the lock as the equalizer's processing does, waits for a swap, never for the allocation.
TEST(AnalyserThreads, ConfigureKeepsTheAudioThreadWaitingOnlyForTheSwap) {
    NLock pluginLock;
    NSpectralAnalyzerAdvanced analyser;
    analyser.SetLock(&pluginLock);
    NSpectralAnalyzerSettings& settings = analyser.Settings();
    settings.processors[1].enabled = true;
    analyser.Configure(48000.0, true);
    std::atomic<bool> done{false};
    std::atomic<int64_t> longestWait{0};

    std::thread audio([&] {
        while (!done.load()) {
            const auto start = std::chrono::steady_clock::now();
            pluginLock.Lock(NSynchronizer::kWaitForever);
            const auto waited = std::chrono::steady_clock::now() - start;
            pluginLock.Unlock();
            const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(waited).count();
            if (ns > longestWait.load())
                longestWait = ns;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    int64_t longestConfigure = 0;
    for (int round = 0; round < 6; ++round) {
        {
            NSynchronizerLocker locker(&pluginLock);
            const bool large = round % 2 == 0;
            settings.fftSizePow = large ? 18 : 12;
            settings.overlapPow = large ? 12 : 2;
        }
        const auto start = std::chrono::steady_clock::now();
        analyser.Configure(48000.0, true);
        const int64_t ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                .count();
        longestConfigure = std::max(longestConfigure, ns);
    }
    done = true;
    audio.join();
    std::printf("longest Configure %.3f ms, longest wait of the audio thread %.3f ms\n",
                longestConfigure * 1e-6, longestWait.load() * 1e-6);
    EXPECT_EQ(analyser.GetFftSize(), 4096);
    EXPECT_LT(longestWait.load() * 4, longestConfigure);
}

namespace {

/// The plug-in lock, letting "another thread" step in just before an outermost acquisition.
class SteppingInLock : public NSynchronizer {
public:
    /// `body` runs before the `turn`-th outermost acquisition from now.
    void StepIn(int turn, std::function<void()> body) {
        turn_ = turn;
        acquisitions_ = 0;
        stepIn_ = std::move(body);
    }
    bool SteppedIn() const { return stepIn_ == nullptr; }

    int Lock(int timeoutMs) override {
        if (depth_ == 0 && ++acquisitions_ == turn_ && stepIn_) {
            auto body = std::move(stepIn_);
            stepIn_ = nullptr;
            body();
        }
        const int result = lock_.Lock(timeoutMs);
        if (result == 0)
            ++depth_;
        return result;
    }
    void Unlock() override {
        --depth_;
        lock_.Unlock();
    }

private:
    int turn_ = 0;
    std::function<void()> stepIn_;
    NLock lock_;
    int depth_ = 0;
    int acquisitions_ = 0;
};

} // namespace

// The host sets the analyser up at a new rate while a set-up at the current rate is being made (before any
// of its acquisitions of the lock): a set-up made for a rate or settings that went stale meanwhile is made
// again, and never undoes the host's.
TEST(AnalyserThreads, ASetUpOvertakenByAnotherIsMadeAgainAtTheRateThen) {
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        SteppingInLock lock;
        NSpectralAnalyzerAdvanced analyser;
        analyser.SetLock(&lock);
        analyser.Settings().fftSizePow = 13;
        analyser.Configure(48000.0, true);
        analyser.Settings().fftSizePow = 14;
        lock.StepIn(turn, [&] { analyser.Configure(96000.0, true); });
        analyser.Configure(0.0, true);
        // A set-up that took the lock fewer times ended before the host's turn.
        if (!lock.SteppedIn())
            analyser.Configure(96000.0, true);
        EXPECT_EQ(analyser.GetSampleRate(), 96000.0);
        EXPECT_EQ(analyser.GetFftSize(), 16384);
        analyser.SetLock(nullptr);
    }
}
