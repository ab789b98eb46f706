// The audio thread's rules, held through the library's real entries while a host works the instance from
// its other threads: nothing allocated, nothing thrown, every sample finite, from the first block after
// set-up on.

#include "AudioThreadCounter.h"
#include "RealtimeHosts.h"
#include "WindowSystemSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace rttest;
using namespace std::chrono_literals;

constexpr int kBlocks = 10000;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under the sanitizers a block with every curve point moving costs ten times as much or more: a tenth of
// the blocks keeps those cases within a minute and still gives the other threads hundreds of turns.
constexpr int kAutomatedBlocks = 1000;
#else
constexpr int kAutomatedBlocks = kBlocks;
#endif

TEST(AudioThreadCounter, CountsHeapBlocksAndThrowsOfItsOwnThreadOnly) {
    // The other thread is made first: making a thread takes memory on the thread that makes it.
    std::atomic<int> stage{0};
    std::thread other([&] {
        while (stage.load() == 0)
            std::this_thread::yield();
        std::string* volatile text = new std::string(100, 'x');
        delete text;
        try {
            throw std::runtime_error("not counted");
        } catch (const std::exception&) {
        }
        stage.store(2);
    });
    long allocations = 0;
    long exceptions = 0;
    {
        AudioThreadCounter counter;
        // Through volatile pointers, which keep the compiler from leaving out a pair that it sees whole.
        void* volatile block = std::malloc(24);
        std::free(block);
        int* volatile number = new int(3);
        delete number;
        try {
            // Thrown inside the C++ library.
            (void)std::string().at(1);
        } catch (const std::out_of_range&) {
        }
        allocations = counter.Allocations();
        exceptions = counter.Exceptions();
        stage.store(1);
        while (stage.load() != 2)
            std::this_thread::yield();
        EXPECT_EQ(counter.Allocations(), allocations);
        EXPECT_EQ(counter.Exceptions(), exceptions);
    }
    other.join();
    EXPECT_GE(allocations, 3); // the exception object is one more
    EXPECT_EQ(exceptions, 1);
}

/// Which parameters the host touches from where.
struct Roles {
    /// Moved before every block by the audio thread: every point of the curve, Gain, Phase and Range.
    std::vector<int32_t> automated;
    /// Given random values by another thread.
    std::vector<int32_t> random;
    int32_t previousPreset = -1;
    int32_t nextPreset = -1;
};

Roles AssignRoles(const HostedInstance& instance, bool everyParameterRandom) {
    Roles roles;
    roles.previousPreset = instance.Find("Preset trigger - prev");
    roles.nextPreset = instance.Find("Preset trigger - next");
    const int32_t quality = instance.Find("Quality");
    for (int32_t i = 0; i < instance.ParameterCount(); ++i) {
        const std::string& name = instance.ParameterName(i);
        if (name.rfind("Shape", 0) == 0 || name == "Gain" || name == "Phase" || name == "Range")
            roles.automated.push_back(i);
        // Else the triggers would step presets and Quality change the processing's size and latency.
        if (everyParameterRandom || (i != quality && i != roles.previousPreset && i != roles.nextPreset))
            roles.random.push_back(i);
    }
    return roles;
}

/// One case: which entry, and what the host does.
struct Scenario {
    const char* name;
    std::unique_ptr<HostedInstance> (*open)();
    /// Every automated parameter moves before each block after the first.
    bool automate;
    /// The random values reach every parameter, Quality and the preset triggers included.
    bool everyParameterRandom;
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

/// What the audio thread saw.
struct AudioReport {
    long allocations = 0;
    long exceptions = 0;
    int blocks = 0;
    int blocksNotFinite = 0;
};

/// A value in 0.3 ... 0.7 that sweeps back and forth, a different phase for each parameter.
float Sweep(int block, size_t parameter) noexcept {
    const int step = (block + static_cast<int>(parameter) * 7) % 64;
    const int triangle = step < 32 ? step : 63 - step;
    return 0.3f + 0.4f * static_cast<float>(triangle) / 31.0f;
}

/// Counts of what the other threads did, for the record that they did it.
struct HostWork {
    std::atomic<int> presetSteps{0};
    std::atomic<int> programChanges{0};
    std::atomic<int> stateLoads{0};
    std::atomic<int> stateLoadsRefused{0};
    std::atomic<int> randomValues{0};

    /// Each of the other threads has had a few turns.
    bool HadTurns() const noexcept {
        return stateLoads.load() + stateLoadsRefused.load() >= 4 && presetSteps.load() >= 4;
    }
};

/// The host's audio thread: `blocks` blocks at least, and more until the other threads have had their turns
/// (within a minute), counted from the first on. It pauses briefly after each call, as a host's audio
/// thread waits for its next buffer (a pause that some systems round down to none: the plug-in lock lets a
/// waiting thread in before the next block either way), but keeps no real-time pace (which would make
/// 10,000 blocks last 107 s): a block that finds the processing lock busy returns at once, so while another
/// thread holds it, most of the blocks played meanwhile are busy ones.
AudioReport RunAudio(HostedInstance& instance, const Roles& roles, bool automate, int blocks,
                     const HostWork& work) {
    AudioReport report;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    AudioThreadCounter counter;
    for (int b = 0; b < blocks || (!work.HadTurns() && std::chrono::steady_clock::now() < deadline); ++b) {
        if (automate && b > 0)
            for (size_t k = 0; k < roles.automated.size(); ++k)
                instance.Automate(roles.automated[k], Sweep(b, k));
        if (!instance.Block())
            ++report.blocksNotFinite;
        ++report.blocks;
        std::this_thread::sleep_for(50us);
    }
    report.allocations = counter.Allocations();
    report.exceptions = counter.Exceptions();
    return report;
}

class Realtime : public testing::TestWithParam<Scenario> {
protected:
    static void SetUpTestSuite() { WritePresetLibrary(4); }
};

TEST_P(Realtime, AudioThreadAllocatesAndThrowsNothingWhileTheHostStepsPresetsAndLoadsStates) {
    const Scenario& scenario = GetParam();
    // A state of a differently set instance, for loads that change everything.
    std::vector<uint8_t> otherState;
    {
        const std::unique_ptr<HostedInstance> other = scenario.open();
        ASSERT_NE(other, nullptr);
        for (int32_t index : AssignRoles(*other, false).automated)
            other->Set(index, 0.25f);
        other->Block();
        otherState = other->SaveState();
    }
    const std::unique_ptr<HostedInstance> instance = scenario.open();
    ASSERT_NE(instance, nullptr);
    const Roles roles = AssignRoles(*instance, scenario.everyParameterRandom);
    ASSERT_GE(roles.previousPreset, 0);
    ASSERT_GE(roles.nextPreset, 0);
    ASSERT_GT(roles.automated.size(), 8u);
    const std::vector<uint8_t> ownState = instance->SaveState();
    ASSERT_FALSE(ownState.empty());
    ASSERT_FALSE(otherState.empty());

    std::atomic<bool> done{false};
    HostWork work;
    std::thread presets([&] {
        // A rise of a trigger to 2/3 or more steps once; programs choose among the eight slots.
        for (int round = 0; !done.load(); ++round) {
            const int32_t trigger = round % 3 == 2 ? roles.previousPreset : roles.nextPreset;
            instance->Set(trigger, 1.0f);
            std::this_thread::sleep_for(5ms);
            instance->Set(trigger, 0.0f);
            work.presetSteps.fetch_add(1);
            if (instance->TakesProgramChanges() && round % 2 == 1) {
                instance->ChangeProgram(round % 8);
                work.programChanges.fetch_add(1);
            }
            std::this_thread::sleep_for(15ms);
        }
    });
    std::thread states([&] {
        for (int round = 0; !done.load(); ++round) {
            const bool loaded = instance->LoadState(round % 2 == 0 ? otherState : ownState);
            (loaded ? work.stateLoads : work.stateLoadsRefused).fetch_add(1);
            std::this_thread::sleep_for(25ms);
        }
    });
    std::thread randomValues([&] {
        std::mt19937 random(17);
        std::uniform_int_distribution<size_t> pick(0, roles.random.size() - 1);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        while (!done.load()) {
            for (int k = 0; k < 8; ++k)
                instance->Set(roles.random[pick(random)], value(random));
            work.randomValues.fetch_add(8);
            std::this_thread::sleep_for(1ms);
        }
    });
    const int blocks = scenario.automate ? kAutomatedBlocks : kBlocks;
    AudioReport audio;
    std::thread audioThread([&] { audio = RunAudio(*instance, roles, scenario.automate, blocks, work); });
    audioThread.join();
    done.store(true);
    presets.join();
    states.join();
    randomValues.join();

    EXPECT_GE(audio.blocks, blocks);
    EXPECT_EQ(audio.allocations, 0) << "heap blocks taken on the audio thread";
    EXPECT_EQ(audio.exceptions, 0) << "exceptions thrown on the audio thread";
    EXPECT_EQ(audio.blocksNotFinite, 0);
    EXPECT_EQ(work.stateLoadsRefused.load(), 0);
    // The other threads had their turns while the audio ran, also with every parameter random (the preset
    // triggers among them, so that the worker keeps stepping presets).
    EXPECT_GE(work.stateLoads.load(), 4);
    EXPECT_GE(work.presetSteps.load(), 4);
    RecordProperty("state_loads", work.stateLoads.load());
    RecordProperty("preset_steps", work.presetSteps.load());
    RecordProperty("program_changes", work.programChanges.load());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Realtime,
    testing::Values(Scenario{"VST2_Automated", &OpenThroughVST2, true, false},
                    Scenario{"VST3_Automated", &OpenThroughVST3, true, false},
                    Scenario{"VST2_EveryParameterRandom", &OpenThroughVST2, false, true},
                    Scenario{"VST3_EveryParameterRandom", &OpenThroughVST3, false, true}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// An offline render through VST 2.4: the host's process level says so.

/// Renders `blocks` blocks of the instance's noise through a fresh offline instance with Gain at +14.4 dB,
/// with a change to program 1 (slot B, which holds the initial settings) before block `changeAt` (none
/// when negative); the left channel of every block, and the allocations and throws of this thread.
std::vector<float> RenderOffline(int blocks, int changeAt, long& allocations, long& exceptions) {
    const std::unique_ptr<HostedInstance> instance = OpenThroughVST2Offline();
    EXPECT_NE(instance, nullptr);
    if (instance == nullptr)
        return {};
    instance->Set(instance->Find("Gain"), 0.8f);
    std::vector<float> rendered;
    rendered.reserve(static_cast<size_t>(blocks * kFrames));
    const AudioThreadCounter counter;
    for (int block = 0; block < blocks; ++block) {
        if (block == changeAt)
            instance->ChangeProgram(1);
        instance->Block();
        rendered.insert(rendered.end(), instance->Output(0).begin(), instance->Output(0).end());
    }
    allocations = counter.Allocations();
    exceptions = counter.Exceptions();
    return rendered;
}

TEST(RealtimeOffline, AVST2RenderWithAProgramChangeComesOutTheSameEveryTime) {
    constexpr int kRenderBlocks = 24;
    long allocations[3] = {};
    long exceptions[3] = {};
    const std::vector<float> first = RenderOffline(kRenderBlocks, 6, allocations[0], exceptions[0]);
    const std::vector<float> second = RenderOffline(kRenderBlocks, 6, allocations[1], exceptions[1]);
    const std::vector<float> unchanged = RenderOffline(kRenderBlocks, -1, allocations[2], exceptions[2]);
    ASSERT_EQ(first.size(), size_t(kRenderBlocks * kFrames));
    EXPECT_TRUE(first == second) << "two renders of the same program change differ";
    // The switch happened within the render: its end is not the render without the change.
    EXPECT_FALSE(first == unchanged);
    for (int render = 0; render < 3; ++render) {
        EXPECT_EQ(allocations[render], 0) << render;
        EXPECT_EQ(exceptions[render], 0) << render;
    }
}

// With a window system.

TEST(RealtimeWindowSystem, TriggerStepsAndProgramChangesPostNothingFromTheAudioThread) {
    const std::unique_ptr<HostedInstance> instance = OpenThroughVST2();
    ASSERT_NE(instance, nullptr);
    const int32_t next = instance->Find("Preset trigger - next");
    ASSERT_GE(next, 0);
    instance->Block();
    testsupport::WindowSystem windows;
    long allocations = 0;
    long exceptions = 0;
    {
        const AudioThreadCounter counter;
        // Rising triggers, and program changes, which the worker also posts about.
        for (int block = 0; block < 8; ++block) {
            instance->Automate(next, block % 2 == 0 ? 1.0f : 0.0f);
            instance->ChangeProgram(block);
            instance->Block();
        }
        allocations = counter.Allocations();
        exceptions = counter.Exceptions();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(exceptions, 0);
    // The worker posts the steps for the GUI thread.
    for (int wait = 0; wait < 200 && windows.executeRequests.load() == 0; ++wait)
        std::this_thread::sleep_for(10ms);
    EXPECT_GT(windows.executeRequests.load(), 0);
}

} // namespace
