// The processing lock as the audio thread meets it while a host works the instance from another thread.
//
//   rt_busy_blocks   an instance made as the VST 2.4 entry makes it (stereo, 48 kHz, blocks of 512, Quality
//                    "High", a noise input) plays 10,000 blocks while another thread steps presets through
//                    the "next" preset trigger every 20 ms and loads a state every 100 ms: blocks processed
//                    per block that found the processing lock busy (10,000 when none)
//
// How the busy blocks are told: a silent block alone does not tell, since every load or preset step sets
// processing up anew and the filter's delay then fills again from silence for the length of the latency
// (16 blocks at "High"). So the audio thread tries the plug-in's processing lock itself just before each
// call, as the plug-in will: a try that fails is a busy block. The lock is re-entrant and the audio thread
// keeps what it took for the call, so the plug-in's own try finds the same answer. Holding the processing
// lock, the audio thread then takes the plug-in lock, as the plug-in does next, and times that wait.
//
// The audio thread is paced as a host at a buffer of 24 frames (0.5 ms at 48 kHz) calls: one call every
// 0.5 ms, on a fixed schedule. Each call still carries 512 frames, so the run lasts 5 s and the other
// thread's work falls on about 21 times as many blocks as it would in real time.
//
// Beside the figure, on lines of its own: the longest stretch for which the audio thread found the
// processing lock held (from the first busy try to the next that was free: the hold as seen from the audio
// thread, within one call period), the longest state load call (which bounds how long a load held it) and
// the longest wait of the audio thread for the plug-in lock.

#include "NBench.h"
#include "RealtimeHosts.h"

#include "data/module/NLibraryEntry.h"
#include "foundation/threads/NFairLock.h"
#include "foundation/threads/NLock.h"
#include "platform/NPlatformLibrary.h"
#include "plugin/audio/NAudioPlugin.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kBlocks = 10000;
constexpr auto kCallPeriod = 500us;
constexpr auto kPresetPeriod = 20ms;
constexpr auto kStatePeriod = 100ms;
constexpr double kTarget = 1000.0;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "realtime bench: %s\n", what);
    std::exit(1);
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

bool IsSilent(const rttest::HostedInstance& instance) {
    for (int c = 0; c < 2; ++c)
        for (const float sample : instance.Output(c))
            if (sample != 0.0f)
                return false;
    return true;
}

/// What the audio thread saw.
struct AudioFigures {
    int busy = 0;
    /// Busy blocks that were not silent: the lock was released between the two tries.
    int busyButPlayed = 0;
    int notFinite = 0;
    Clock::duration longestBusyStretch{};
    Clock::duration longestPluginLockWait{};
};

AudioFigures PlayBlocks(rttest::HostedInstance& instance, NAudioPlugin& plugin) {
    AudioFigures figures;
    NLock& processing = plugin.GetProcessingLock();
    NFairLock& pluginLock = plugin.GetPluginLock();
    bool inBusyStretch = false;
    Clock::time_point busySince{};
    const Clock::time_point start = Clock::now();
    for (int b = 0; b < kBlocks; ++b) {
        std::this_thread::sleep_until(start + b * kCallPeriod);
        const Clock::time_point called = Clock::now();
        const bool free = processing.Lock(0) == 0;
        if (free) {
            pluginLock.Lock(-1);
            figures.longestPluginLockWait = std::max(figures.longestPluginLockWait, Clock::now() - called);
            if (!instance.Block())
                ++figures.notFinite;
            pluginLock.Unlock();
            processing.Unlock();
            if (inBusyStretch)
                figures.longestBusyStretch = std::max(figures.longestBusyStretch, called - busySince);
            inBusyStretch = false;
            continue;
        }
        ++figures.busy;
        if (!inBusyStretch)
            busySince = called;
        inBusyStretch = true;
        if (!instance.Block())
            ++figures.notFinite;
        if (!IsSilent(instance))
            ++figures.busyButPlayed;
    }
    if (inBusyStretch)
        figures.longestBusyStretch = std::max(figures.longestBusyStretch, Clock::now() - busySince);
    return figures;
}

} // namespace

int main() {
    // As the system's loader starts the library before a host calls its entry.
    if (!NLibraryProcessAttach(nt::platform::MainModule()))
        Fail("the library did not start");
    rttest::WritePresetLibrary(4);
    NAudioPlugin* plugin = nullptr;
    const std::unique_ptr<rttest::HostedInstance> instance = rttest::OpenThroughVST2(plugin);
    if (instance == nullptr || plugin == nullptr)
        Fail("no instance was made");
    const int32_t next = instance->Find("Preset trigger - next");
    if (next < 0)
        Fail("no preset trigger");
    // Past the FFT's latency and every deferred set-up; the figure would mean nothing for an instance that
    // mutes its blocks anyway.
    for (int b = 0; b < 64; ++b)
        instance->Block();
    if (IsSilent(*instance))
        Fail("the instance's output is silent");
    const std::vector<uint8_t> state = instance->SaveState();
    if (state.empty())
        Fail("the instance gave no state");

    std::atomic<bool> done{false};
    Clock::duration longestLoad{};
    int loads = 0;
    int steps = 0;
    std::thread host([&] {
        Clock::time_point nextLoad = Clock::now() + kStatePeriod;
        while (!done.load()) {
            // A rise of the trigger steps once; the audio thread sees both values within a few calls.
            instance->Set(next, 1.0f);
            std::this_thread::sleep_for(kPresetPeriod / 4);
            instance->Set(next, 0.0f);
            ++steps;
            if (Clock::now() >= nextLoad) {
                const Clock::time_point called = Clock::now();
                if (!instance->LoadState(state))
                    Fail("the instance refused its own state");
                longestLoad = std::max(longestLoad, Clock::now() - called);
                ++loads;
                nextLoad += kStatePeriod;
            }
            std::this_thread::sleep_for(kPresetPeriod * 3 / 4);
        }
    });
    const AudioFigures figures = PlayBlocks(*instance, *plugin);
    done.store(true);
    host.join();
    if (figures.notFinite > 0)
        Fail("blocks with samples that are not finite");

    const double ratio = figures.busy == 0 ? kBlocks : static_cast<double>(kBlocks) / figures.busy;
    nt::bench::Report("rt_busy_blocks", ratio, kTarget);
    std::printf("# rt_busy_blocks: %d of %d blocks found the processing lock busy (%d of them played all the "
                "same), beside %d preset steps and %d state loads\n",
                figures.busy, kBlocks, figures.busyButPlayed, steps, loads);
    std::printf("# rt_busy_blocks: the processing lock found held for %.2f ms at most, by the audio thread's "
                "tries every %.1f ms\n",
                Milliseconds(figures.longestBusyStretch), Milliseconds(kCallPeriod));
    std::printf("# rt_busy_blocks: longest state load call %.2f ms (bounds the load's hold of the lock)\n",
                Milliseconds(longestLoad));
    std::printf("# rt_busy_blocks: longest wait of the audio thread for the plug-in lock %.1f us\n",
                Milliseconds(figures.longestPluginLockWait) * 1e3);
    std::fflush(stdout);
    return 0;
}
