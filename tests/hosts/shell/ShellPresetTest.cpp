#include "ShellTestSupport.h"

#include <gtest/gtest.h>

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

TEST(ShellPresets, AProgramChangeSwitchesAtTheNextBlockAndTellsTheSelector) {
    Shell shell;
    struct Selector : NEventTarget {
        void OnSelect(NOnItemParams<int32_t>& params) { selected = params.item; }
        int32_t selected = -1;
    } selector;
    shell.plugin->GetPresetSelectionEvent().AddHandler(&selector, &Selector::OnSelect);
    shell.SetGain(2.0);

    shell.plugin->ProcessProgramChange(0, 0.0, 0, 10); // 10 modulo 8: C
    EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), 0);
    shell.Block(); // the switch sets processing up anew within this block
    EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), 2);
    EXPECT_EQ(shell.Block(), 1.0f); // C's settings
    EXPECT_EQ(shell.plugin->GetPresetSelectionEvent().GetQueuedCount(), 1);
    gEventProcessor.ProcessEvents();
    EXPECT_EQ(selector.selected, 2);

    // A program for the current slot, and one whose low byte is negative, switch nothing.
    shell.plugin->ProcessProgramChange(0, 0.0, 0, 2);
    shell.plugin->ProcessProgramChange(0, 0.0, 0, 0xF9); // -7 as a signed byte
    shell.Block();
    EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), 2);
    shell.plugin->ProcessProgramChange(0, 0.0, 0, 0x80); // -128: A
    shell.Block();
    EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), 0);
    EXPECT_EQ(shell.Block(), 3.0f);
}

} // namespace
