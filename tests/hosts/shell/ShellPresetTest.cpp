#include "AllocationCounter.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using shelltest::Shell;

TEST(ShellPresets, StartAsEightCopiesOfTheInitialSettingsWithACurrent) {
    Shell shell;
    EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), 0);
    EXPECT_EQ(shell.plugin->GetRequestedPresetIndex(), 0);
    EXPECT_EQ(shell.plugin->GetPreviousPresetIndex(), -1);
    const NXMLItem first = shell.plugin->GetPresetSlot(0);
    EXPECT_GT(first.GetAttributes().GetCount(), 0);
    for (int32_t i = 1; i < NNimbrelAudioEffectPlugin::kPresetSlotCount; ++i) {
        const NXMLItem slot = shell.plugin->GetPresetSlot(i);
        EXPECT_EQ(slot.GetAttributes().GetCount(), first.GetAttributes().GetCount()) << i;
        EXPECT_EQ(slot.GetAttributeOr("parametergain", "?"), first.GetAttributeOr("parametergain", "!")) << i;
    }
    EXPECT_EQ(NNimbrelAudioEffectPlugin::GetPresetSlotName(0), NString("A"));
    EXPECT_EQ(NNimbrelAudioEffectPlugin::GetPresetSlotName(7), NString("H"));
    EXPECT_TRUE(NNimbrelAudioEffectPlugin::GetPresetSlotName(8).IsEmpty());
}

TEST(ShellPresets, TheHostIsToldOfASwitchWithoutTheSlotsHeld) {
    // A host may take its own lock in the automation call while another of its threads, holding that lock,
    // asks for the state (which reads the slots): the switch tells the host only after letting go of them.
    Shell shell;
    std::vector<std::future<NXMLItem>> readers;
    bool readWhileTold = false;
    shell.host.onAutomation = [&] {
        if (!readers.empty())
            return;
        readers.push_back(std::async(std::launch::async, [&] { return shell.plugin->GetPresetSlot(0); }));
        readWhileTold = readers.back().wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    };
    shell.plugin->SetRequestedPresetIndex(1);
    shell.plugin->OnChangePreset();
    readers.clear();
    EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), 1);
    EXPECT_TRUE(readWhileTold) << "the slots were held while the host was told";
}

TEST(ShellPresets, SwitchingAwayAndBackRestoresEachSlotAndTellsTheHost) {
    Shell shell;
    shell.SetGain(6.0);
    shell.plugin->SetRequestedPresetIndex(2);
    shell.host.automation.clear();
    shell.plugin->OnChangePreset();
    EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), 2);
    EXPECT_EQ(shell.plugin->GetPreviousPresetIndex(), 0);
    EXPECT_NEAR(shell.Gain(), 0.0, 1e-9); // C still holds the initial settings
    ASSERT_EQ(int32_t(shell.host.automation.size()), shell.plugin->GetParameterCount());
    EXPECT_NEAR(shell.host.automation[0].second, 0.5, 1e-9);

    shell.SetGain(-3.0);
    shell.plugin->SetRequestedPresetIndex(0);
    shell.plugin->OnChangePreset();
    EXPECT_NEAR(shell.Gain(), 6.0, 1e-9);
    EXPECT_EQ(shell.Block(), 7.0f); // the live settings are A's
    shell.plugin->SetRequestedPresetIndex(2);
    shell.plugin->OnChangePreset();
    EXPECT_NEAR(shell.Gain(), -3.0, 1e-9);

    // Asking for the current slot or one outside the eight changes nothing.
    shell.host.automation.clear();
    shell.plugin->SetRequestedPresetIndex(9);
    shell.plugin->SetRequestedPresetIndex(-1);
    EXPECT_EQ(shell.plugin->GetRequestedPresetIndex(), 2);
    shell.plugin->OnChangePreset();
    EXPECT_TRUE(shell.host.automation.empty());
}

TEST(ShellPresets, ASlotThatCannotBeLoadedSwitchesNothing) {
    Shell shell;
    shell.SetGain(6.0);
    // Slot D is damaged by a stored state; its load fails.
    NXMLItem state("settings");
    {
        NStoreContext store(NStoreContext::Direction::Store, state);
        shell.plugin->Store(store);
    }
    state.GetOrCreateSubItem("Preset3")->SetAttribute("custom", "broken");
    NStoreContext load(NStoreContext::Direction::Load, state);
    shell.plugin->Store(load);

    shell.plugin->SetRequestedPresetIndex(3);
    shell.plugin->OnChangePreset();
    EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), 0);
    EXPECT_EQ(shell.plugin->GetRequestedPresetIndex(), 0);
    EXPECT_EQ(shell.plugin->GetPreviousPresetIndex(), -1);
    EXPECT_NEAR(shell.Gain(), 6.0, 1e-9);
    EXPECT_EQ(shell.plugin->GetPresetSlot(3).GetAttributeOr("custom", ""), NString("broken"));
}

/// Waits up to two seconds for the adapter's worker to make `slot` current.
bool WaitForSlot(const Shell& shell, int32_t slot) {
    for (int32_t i = 0; i < 400 && shell.plugin->GetCurrentPresetIndex() != slot; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return shell.plugin->GetCurrentPresetIndex() == slot;
}

TEST(ShellPresets, AProgramChangeSwitchesOffTheAudioThreadAndTellsTheSelector) {
    Shell shell;
    struct Selector : NEventTarget {
        void OnSelect(NOnItemParams<int32_t>& params) { selected = params.item; }
        int32_t selected = -1;
    } selector;
    shell.plugin->GetPresetSelectionEvent().AddHandler(&selector, &Selector::OnSelect);
    shell.plugin->SetRequestedPresetIndex(2);
    shell.plugin->OnChangePreset();
    shell.SetGain(4.0); // C multiplies by 5
    shell.plugin->SetRequestedPresetIndex(0);
    shell.plugin->OnChangePreset();
    shell.SetGain(2.0); // A by 3

    // The block that brings the change comes out whole with the settings it started with, in place and
    // not, and the audio thread allocates nothing for the change; the worker then switches.
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "separate outputs");
        const int32_t target = shell.plugin->GetCurrentPresetIndex() == 0 ? 2 : 0;
        const float before = target == 2 ? 3.0f : 5.0f;
        std::vector<float> left(64, 1.0f);
        std::vector<float> right(64, 1.0f);
        std::vector<float> in(64, 1.0f);
        std::array<const float*, 8> inputs{inPlace ? left.data() : in.data(),
                                           inPlace ? right.data() : in.data()};
        std::array<float*, 8> outputs{left.data(), right.data()};
        long allocations = 0;
        {
            // As in a host's process call, the change and its block hold the plug-in lock together.
            NSynchronizerLocker block(shell.plugin->GetPluginLock());
            ffttest::AllocationCounter counter;
            shell.plugin->ProcessProgramChange(0, 0.0, 0, target + 8);
            shell.plugin->ProcessAudio(inputs.data(), outputs.data(), 64, true);
            allocations = counter.Count();
        }
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(std::count(left.begin(), left.end(), before), 64);
        EXPECT_EQ(std::count(right.begin(), right.end(), before), 64);
        ASSERT_TRUE(WaitForSlot(shell, target));
        EXPECT_EQ(shell.Block(), target == 2 ? 5.0f : 3.0f);
    }
    // The worker tells the selector last, after the host.
    for (int32_t i = 0; i < 400 && shell.plugin->GetPresetSelectionEvent().GetQueuedCount() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(shell.plugin->GetPresetSelectionEvent().GetQueuedCount(), 2);
    gEventProcessor.ProcessEvents();
    EXPECT_EQ(selector.selected, 0);
    EXPECT_EQ(shell.plugin->GetBusyBlockCount(), 0);

    // A program for the current slot, and one whose low byte is negative, switch nothing; -128 is A. The
    // last of several changes before the worker's round wins.
    shell.plugin->ProcessProgramChange(0, 0.0, 0, 8);
    shell.plugin->ProcessProgramChange(0, 0.0, 0, 0xF9); // -7 as a signed byte
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), 0);
    EXPECT_EQ(shell.plugin->GetPreviousPresetIndex(), 2);
    shell.plugin->ProcessProgramChange(0, 0.0, 0, 10);
    shell.plugin->ProcessProgramChange(0, 0.0, 0, 0x80);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), 0);
    EXPECT_EQ(shell.Block(), 3.0f);
}

TEST(ShellPresets, OfflineAProgramChangeIsMadeByTheWorkerBeforeTheNextBlockAndOnlyThen) {
    Shell shell;
    shell.plugin->SetRequestedPresetIndex(1);
    shell.plugin->OnChangePreset();
    shell.SetGain(4.0); // B multiplies by 5
    shell.plugin->SetRequestedPresetIndex(0);
    shell.plugin->OnChangePreset();
    shell.plugin->SetRenderingOffline(true);
    shell.host.audioThread = std::this_thread::get_id();

    // Buffers made ahead, so that the count sees the plug-in alone.
    constexpr int32_t kFrames = 64;
    std::vector<float> in(kFrames, 1.0f);
    std::vector<float> left(kFrames);
    std::vector<float> right(kFrames);
    const std::array<const float*, 8> inputs{in.data(), in.data()};
    const std::array<float*, 8> outputs{left.data(), right.data()};
    const auto block = [&] {
        shell.plugin->ProcessAudio(inputs.data(), outputs.data(), kFrames, true);
        return left[0];
    };
    block();

    for (int32_t round = 0; round < 4; ++round) {
        const int32_t target = round % 2 == 0 ? 1 : 0;
        shell.host.automation.clear();
        long allocations = 0;
        float carrying = 0.0f;
        float next = 0.0f;
        {
            const ffttest::AllocationCounter counter;
            shell.plugin->ProcessProgramChange(0, 0.0, 0, target);
            carrying = block();
            // Three of the worker's looks: offline it does not switch while no block waits for it.
            std::this_thread::sleep_for(std::chrono::milliseconds(70));
            EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), 1 - target);
            next = block();
            allocations = counter.Count();
        }
        EXPECT_EQ(carrying, target == 1 ? 1.0f : 5.0f);
        EXPECT_EQ(next, target == 1 ? 5.0f : 1.0f);
        EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), target);
        EXPECT_EQ(allocations, 0);
        // The host heard of every value, from the worker.
        EXPECT_EQ(int32_t(shell.host.automation.size()), shell.plugin->GetParameterCount());
        EXPECT_EQ(shell.host.audioThreadCalls.load(), 0);
    }
}

} // namespace
