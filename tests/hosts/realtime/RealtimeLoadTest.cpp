// State loads of the equalizer through the real VST 2.4 entry while the audio thread processes: the
// plug-in lock is held only to exchange what the load read aside, and a load that fails changes nothing.

#include "RealtimeHosts.h"

#include "foundation/threads/NLock.h"
#include "plugin/audio/NAudioPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace rttest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_THREAD__)
constexpr auto kHoldBound = 4ms;
#else
// Loose for the sanitizers (a load holds it about 0.3 ... 0.8 ms under ASan, most of it the filter rebuild);
// a settings store or a read of the stored item under the lock takes it past 1.3 ms.
constexpr auto kHoldBound = 1250us;
#endif
/// The audio thread's blocks as a thread that watches the lock sees them.
struct AudioBlocks {
    std::atomic<bool> inBlock{false};
    std::atomic<long> done{0};
};

/// The longest wait for the plug-in lock of a thread that takes it over and over until `stop`, counting
/// only waits during which no block ran: the longest that a thread other than the audio thread held it.
Clock::duration LongestWait(NSynchronizer& lock, const AudioBlocks& audio, const std::atomic<bool>& stop) {
    Clock::duration longest{};
    while (!stop.load()) {
        const long before = audio.done.load();
        const bool busyBefore = audio.inBlock.load();
        const auto start = Clock::now();
        lock.Lock(NSynchronizer::kWaitForever);
        const auto waited = Clock::now() - start;
        lock.Unlock();
        if (!busyBefore && !audio.inBlock.load() && audio.done.load() == before)
            longest = std::max(longest, waited);
        std::this_thread::yield();
    }
    return longest;
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

/// Every parameter of the curve, the Gain and the Range set away from their defaults.
void SetApart(HostedInstance& instance, float value) {
    for (int32_t i = 0; i < instance.ParameterCount(); ++i) {
        const std::string& name = instance.ParameterName(i);
        if (name.rfind("Shape", 0) == 0 || name.rfind("Gain", 0) == 0 || name.rfind("Range", 0) == 0)
            instance.Set(i, value);
    }
}

TEST(RealtimeLoad, StateLoadsHoldThePluginLockOnlyToExchangeTheirSettings) {
    NAudioPlugin* plugin = nullptr;
    const std::unique_ptr<HostedInstance> instance = OpenThroughVST2(plugin);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(plugin, nullptr);
    instance->Block();
    const std::vector<uint8_t> own = instance->SaveState();
    SetApart(*instance, 0.25f);
    instance->Block();
    const std::vector<uint8_t> other = instance->SaveState();
    ASSERT_FALSE(own.empty());
    ASSERT_NE(own, other);

    std::atomic<bool> stop{false};
    std::atomic<bool> finite{true};
    AudioBlocks blocks;
    std::thread audio([&] {
        while (!stop.load()) {
            blocks.inBlock.store(true);
            if (!instance->Block())
                finite.store(false);
            blocks.inBlock.store(false);
            blocks.done.fetch_add(1);
            // A pace of its own, below real time, so that the lock is free between blocks, as with a host.
            std::this_thread::sleep_for(2ms);
        }
    });
    // The set-up that the first blocks leave to the adapter's worker is over after a while.
    std::this_thread::sleep_for(300ms);
    // The other threads' holds without loads, for comparison.
    Clock::duration alone{};
    {
        std::atomic<bool> measured{false};
        std::thread watcher([&] { alone = LongestWait(plugin->GetPluginLock(), blocks, measured); });
        std::this_thread::sleep_for(300ms);
        measured.store(true);
        watcher.join();
    }
    // A machine busy with other work can stop a thread in the middle of a short hold, and then one hold
    // looks long; a load that holds the lock too long does so in every round. So the best of three rounds
    // counts.
    Clock::duration loading = Clock::duration::max();
    int loads = 0;
    for (int round = 0; round < 3 && loading >= kHoldBound; ++round) {
        std::atomic<bool> measured{false};
        Clock::duration longest{};
        std::thread watcher([&] { longest = LongestWait(plugin->GetPluginLock(), blocks, measured); });
        for (int load = 0; load < 40; ++load, ++loads) {
            EXPECT_TRUE(instance->LoadState(load % 2 == 0 ? other : own)) << loads;
            std::this_thread::sleep_for(5ms);
        }
        measured.store(true);
        watcher.join();
        loading = std::min(loading, longest);
    }
    stop.store(true);
    audio.join();

    EXPECT_TRUE(finite.load());
    // The last load was of the instance's own state.
    EXPECT_EQ(instance->SaveState(), own);
    std::printf(
        "longest plug-in lock hold between blocks: %.3f ms without loads, %.3f ms in the best round of "
        "40 loads (%d loads in all)\n",
        Milliseconds(alone), Milliseconds(loading), loads);
    EXPECT_LT(loading, kHoldBound);
}

TEST(RealtimeLoad, AStateThatFailsToLoadChangesNothing) {
    const std::unique_ptr<HostedInstance> instance = OpenThroughVST2();
    ASSERT_NE(instance, nullptr);
    SetApart(*instance, 0.75f);
    instance->Block();
    const std::vector<uint8_t> before = instance->SaveState();
    ASSERT_GT(before.size(), 16u);

    const std::vector<uint8_t> truncated(before.begin(), before.begin() + before.size() / 2);
    const std::string text = "<settings><graph><Point X=\"nowhere\"";
    const std::vector<uint8_t> damaged(text.begin(), text.end());
    for (const std::vector<uint8_t>* state : {&truncated, &damaged}) {
        EXPECT_FALSE(instance->LoadState(*state));
        EXPECT_TRUE(instance->Block());
        EXPECT_EQ(instance->SaveState(), before);
    }
}

} // namespace
