#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using shelltest::Shell;

// Program changes on the audio thread while another thread saves, loads and switches: no switch may tear
// a state or leave an index outside the slots, and since none changes the processing set-up, no block
// finds the processing lock taken.
TEST(ShellThreads, ProgramChangesDuringStatesAndSwitchesOnAnotherThread) {
    Shell shell;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int32_t block = 0; !done.load(); ++block) {
            if (block % 7 == 0)
                shell.plugin->ProcessProgramChange(0, 0.0, 0, block / 7);
            shell.Block(32);
        }
    });
    for (int32_t round = 0; round < 200; ++round) {
        NXMLItem state("settings");
        NStoreContext store(NStoreContext::Direction::Store, state);
        shell.plugin->Store(store);
        const int32_t stored = int32_t(state.GetAttributeOr("PresetIndex", "-1").ToInteger());
        ASSERT_GE(stored, 0);
        ASSERT_LT(stored, 8);
        EXPECT_EQ(state.FindSubItem(NString("Preset") + state.GetAttributeOr("PresetIndex", "")), nullptr);
        NStoreContext load(NStoreContext::Direction::Load, state);
        shell.plugin->Store(load);
        shell.plugin->SetRequestedPresetIndex(round % 8);
        shell.plugin->OnChangePreset();
    }
    done = true;
    audio.join();
    EXPECT_EQ(shell.plugin->GetBusyBlockCount(), 0);
    const int32_t current = shell.plugin->GetCurrentPresetIndex();
    EXPECT_GE(current, 0);
    EXPECT_LT(current, 8);
}

} // namespace
