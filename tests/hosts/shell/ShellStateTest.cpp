/*
 * Each case passes a plug-in's whole state through an NXMLItem and checks what a load restores,
 * keeps or refuses. Storing and loading go through the same Store call, and the context's
 * direction decides which one happens. The current slot travels as the live settings at the top of
 * the item, the other slots as sub-items beside it. Most loads go into a second, fresh shell, so a
 * value found there can only have come from the state.
 */
#include "ShellTestSupport.h"
#include "foundation/text/NFormatter.h"

#include <gtest/gtest.h>

namespace {

using shelltest::Shell;

NXMLItem StoreState(NNimbrelAudioEffectPlugin& plugin) {
    NXMLItem state("settings");
    NStoreContext context(NStoreContext::Direction::Store, state);
    plugin.Store(context);
    return state;
}

void LoadState(NNimbrelAudioEffectPlugin& plugin, NXMLItem& state) {
    NStoreContext context(NStoreContext::Direction::Load, state);
    plugin.Store(context);
}

// The request only names the slot; OnChangePreset makes the switch on the calling thread, so the
// slot's settings are live on return.
void SwitchTo(Shell& shell, int32_t index) {
    shell.plugin->SetRequestedPresetIndex(index);
    shell.plugin->OnChangePreset();
}

TEST(ShellState, HoldsEverySlotButTheCurrentOneWhoseSettingsAreLive) {
    Shell shell;
    shell.SetGain(6.0); // A
    SwitchTo(shell, 1);
    shell.SetGain(-6.0); // B
    SwitchTo(shell, 2);
    shell.SetGain(12.0); // C, current
    shell.plugin->SetGainCompensationRequested(true);

    NXMLItem state = StoreState(*shell.plugin);
    EXPECT_EQ(state.GetAttributeOr("PresetIndex", ""), NString("2"));
    EXPECT_EQ(state.GetAttributeOr("AGC", ""), NString("1"));
    // Slot C is current, so its 12 dB is stored as the live settings and has no sub-item.
    EXPECT_EQ(state.FindSubItem("Preset2"), nullptr);
    for (int32_t i : {0, 1, 3, 4, 5, 6, 7})
        EXPECT_NE(state.FindSubItem(NString("Preset") + NIntToString(i)), nullptr) << i;

    Shell other;
    LoadState(*other.plugin, state);
    EXPECT_EQ(other.plugin->GetCurrentPresetIndex(), 2);
    EXPECT_EQ(other.plugin->GetRequestedPresetIndex(), 2);
    EXPECT_TRUE(other.plugin->IsGainCompensationRequested());
    EXPECT_NEAR(other.Gain(), 12.0, 1e-9);
    SwitchTo(other, 0);
    EXPECT_NEAR(other.Gain(), 6.0, 1e-9);
    SwitchTo(other, 1);
    EXPECT_NEAR(other.Gain(), -6.0, 1e-9);
    // Coming back to C shows that leaving it saved its live settings, as the state brought no
    // Preset2.
    SwitchTo(other, 2);
    EXPECT_NEAR(other.Gain(), 12.0, 1e-9);
}

TEST(ShellState, AStoredIndexOutsideTheSlotsAndMissingKeysChangeNothing) {
    Shell shell;
    // Slot 4 is current so that a fallback to slot 0 would show.
    SwitchTo(shell, 4);
    NXMLItem state = StoreState(*shell.plugin);
    const NXMLItem slotA = shell.plugin->GetPresetSlot(0);
    // 8 and -1 lie just outside 0 to 7, and 2147483648 is one more than an int32_t holds.
    for (const char* index : {"8", "-1", "2147483648", "x", "1x", ""}) {
        SCOPED_TRACE(index);
        state.SetAttribute("PresetIndex", index);
        state.RemoveSubItems("Preset0"); // a missing slot keeps what it had
        state.RemoveAttribute("AGC");
        // Switched on first, since a load that took the missing key as off would otherwise go
        // unnoticed.
        shell.plugin->SetGainCompensationRequested(true);
        LoadState(*shell.plugin, state);
        EXPECT_EQ(shell.plugin->GetCurrentPresetIndex(), 4);
        EXPECT_TRUE(shell.plugin->IsGainCompensationRequested());
        EXPECT_EQ(shell.plugin->GetPresetSlot(0).GetAttributes().GetCount(),
                  slotA.GetAttributes().GetCount());
    }
}

TEST(ShellState, AStateThatFailsToLoadLeavesSettingsAndSlotsAsTheyWere) {
    Shell shell;
    shell.SetGain(3.0);
    NXMLItem state = StoreState(*shell.plugin);
    state.SetAttribute("PresetIndex", "5");
    state.SetAttribute("AGC", "1");
    state.GetOrCreateSubItem("Preset1")->SetAttribute("parametergain", "9");
    // The effect throws on this value, while the index, switch and slot set above are valid and
    // would show if the failed load kept them.
    state.SetAttribute("custom", "broken");

    Shell other;
    EXPECT_THROW(LoadState(*other.plugin, state), NException);
    EXPECT_EQ(other.plugin->GetCurrentPresetIndex(), 0);
    EXPECT_FALSE(other.plugin->IsGainCompensationRequested());
    // Nor was processing set up with the switch that the state asked for.
    EXPECT_FALSE(other.plugin->IsGainCompensationActive());
    EXPECT_NEAR(other.Gain(), 0.0, 1e-9);
    EXPECT_NE(other.plugin->GetPresetSlot(1).GetAttributeOr("parametergain", ""), NString("9"));

    // Mended, the state loads; of the stored switch only the low byte counts.
    state.RemoveAttribute("custom");
    state.SetAttribute("AGC", "256");
    // 256 is 0x100, whose low byte is 0, so the load has to turn this request off.
    other.plugin->SetGainCompensationRequested(true);
    LoadState(*other.plugin, state);
    EXPECT_EQ(other.plugin->GetCurrentPresetIndex(), 5);
    EXPECT_FALSE(other.plugin->IsGainCompensationRequested());
    EXPECT_EQ(other.plugin->GetPresetSlot(1).GetAttributeOr("parametergain", ""), NString("9"));
}

} // namespace
