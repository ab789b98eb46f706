#include "../shell/ShellTestSupport.h"
#include "ShellHeaderFixture.h"
#include "data/streams/NMemoryStream.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeBlend.h"
#include "editor/framework/NParameterControl.h"
#include "editor/framework/NPluginParameters.h"
#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NControlValue.h"
#include "gui/system/NClipboard.h"
#include "gui/widgets/NButton.h"
#include "hosts/common/NHostState.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/shell/NABCDEditor.h"
#include "hosts/shell/NAGCMeasurement.h"
#include "hosts/shell/NChannelModeCaptionButton.h"
#include "hosts/shell/NShellSettingsClipboard.h"
#include "presets/NPresetNamePrompt.h"
#include "values/NStoreContext.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace shellhead;

/// The shell's live settings as a preset holds them.
NXMLItem LiveSettings(Shell& shell) {
    NXMLItem settings("NAudioPluginSettings");
    NStoreContext store(NStoreContext::Direction::Store, settings);
    shell.StoreSettings(store);
    return settings;
}

/// The item as compact XML, under the name "item" when it has none (a slot's).
std::string Text(NXMLItem item) {
    if (item.Name().IsEmpty())
        item.SetName("item");
    NMemoryStream stream;
    item.WriteDocument(stream, true, "utf-8");
    const NSharedBytes data = stream.GetData();
    return std::string(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(stream.GetSize()));
}

/// Puts `bytes` on the clipboard under the settings' format.
void PutOnClipboard(const std::string& bytes) {
    NSetClipboardData(NRegisterClipboardFormat(Shell::kSettingsClipboardFormat),
                      std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

/// A MIDI program change `program` in a block, then blocks until the worker has made `slot` current and,
/// when there is an editor, has posted its selection event; for up to two seconds each. Whether it did.
bool SwitchByProgramChange(Shell& shell, int32_t program, int32_t slot) {
    {
        // As in a host's process call, the change and its block hold the plug-in lock together.
        NSynchronizerLocker lock(shell.GetPluginLock());
        shell.ProcessProgramChange(0, 0.0, 0, program);
    }
    std::vector<float> samples(64, 0.5F);
    const std::array<const float*, NAudioPlugin::kChannelSlots> inputs{samples.data(), samples.data()};
    std::vector<float> left(64), right(64);
    const std::array<float*, NAudioPlugin::kChannelSlots> outputs{left.data(), right.data()};
    for (int32_t i = 0; i < 400 && shell.GetCurrentPresetIndex() != slot; ++i) {
        shell.ProcessAudio(inputs.data(), outputs.data(), 64, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!shell.HasEditor())
        return shell.GetCurrentPresetIndex() == slot;
    for (int32_t i = 0; i < 400 && shell.GetPresetSelectionEvent().GetQueuedCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return shell.GetCurrentPresetIndex() == slot && shell.GetPresetSelectionEvent().GetQueuedCount() > 0;
}

TEST_F(ShellHeader, TheCaptionAndTheBarAreWholeInEveryEditorMode) {
    for (const NEditorMode mode : {NEditorMode::Sliders, NEditorMode::Knobs, NEditorMode::Buttons}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ASSERT_TRUE(shell->SetEditorMode(mode));
        ASSERT_TRUE(shell->RebuildEditor());
        Pump();
        EXPECT_EQ(shell->GetCurrentEditorMode(), mode);
        NPluginEditorWindow& editor = Editor();
        EXPECT_EQ(CaptionButtonIds(editor), kCaptionButtons);
        const NContentRef caption = editor.GetCaptionContent();
        ASSERT_TRUE(caption);
        EXPECT_TRUE(caption->HasRichText());

        // The mode's short name replaced the placeholder; Settings shows that it opens a menu.
        NChannelModeCaptionButton* mode = Header().GetChannelModeButton();
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(Utf8(mode->GetCaption()), "L+R");
        EXPECT_EQ(mode->GetMinimalSize().width, NChannelModeCaptionButton::kMinimalWidth);
        EXPECT_TRUE(Header().GetSettingsButton()->GetFlags().GetFlag(NCaptionButton::kOpensMenu));
        EXPECT_FALSE(Header().GetChannelModeButton()->GetFlags().GetFlag(NCaptionButton::kOpensMenu));

        // The bar runs along the whole bottom, its controls left to right in their order.
        EXPECT_EQ(ChildIds(Bar()), kBarControls);
        const NRect client = editor.GetFullClientRectangle();
        const NRect bar = Bar().GetRectangleInParent();
        EXPECT_EQ(bar.bottom, client.bottom);
        EXPECT_EQ(bar.left, client.left);
        EXPECT_EQ(bar.right, client.right);
        int32_t left = -1;
        for (const NControl* control : Bar().GetChildren()) {
            EXPECT_GT(control->GetX(), left) << Utf8(control->GetID());
            EXPECT_GT(control->GetWidth(), 0) << Utf8(control->GetID());
            left = control->GetX();
        }
        EXPECT_EQ(Presets().GetItemCount(), Shell::kPresetSlotCount);
        EXPECT_EQ(Presets().GetSelected(), 0);
    }
    ASSERT_TRUE(shell->SetEditorMode(NEditorMode::Knobs));
}

TEST_F(ShellHeader, APieceThatCannotBeBuiltIsLeftOutAndTheRestOfTheHeaderIsBuilt) {
    // A product name that is no valid markup (a comment that never ends): the rich caption cannot be
    // made of it.
    Shell broken;
    broken.Initialize("NTessella <!--", "Nimbrel", &shellwin::TwoParameterInterface, {550, 400});
    ASSERT_TRUE(broken.CreateEditor());
    const auto& editor = *dynamic_cast<NPluginEditorWindow*>(broken.GetEditor());
    EXPECT_EQ(Utf8(editor.GetCaption()), "NTessella <!--") << "the frame's plain caption stays";
    EXPECT_EQ(CaptionButtonIds(editor), kCaptionButtons);
    NShellEditorHeader& header = *broken.GetEditorHeader();
    ASSERT_NE(header.GetBar(), nullptr);
    EXPECT_EQ(ChildIds(*header.GetBar()), kBarControls);
    broken.DestroyEditor();
}

class ShellHeaderWithoutOutputGain : public ShellHeader {
protected:
    ShellHeaderWithoutOutputGain() : ShellHeader(&shelltest::GainEffectInterface) {}
};

TEST_F(ShellHeaderWithoutOutputGain, HasNoSetButtonAndBuildingChangesNoParameter) {
    shell->SetParameter(0, 0.75, false);
    host.automation.clear();
    ASSERT_TRUE(shell->RebuildEditor());
    Pump();
    EXPECT_EQ(ChildIds(Bar()), (std::vector<std::string>{"AGC", "presets", "AH", "Morph", "copy", "paste"}));
    EXPECT_DOUBLE_EQ(shell->GetParameter(0), 0.75);
    EXPECT_TRUE(host.automation.empty());
}

class ShellHeaderOverTheEqualizer : public ShellHeader {
protected:
    ShellHeaderOverTheEqualizer() : ShellHeader(&NPlotShaperAudioEffectPluginInterface) {}
};

TEST_F(ShellHeaderOverTheEqualizer, TheMorphMovesTheKnobsAndTheGainAxisWithTheHandle) {
    using Effect = NPlotShaperAudioEffectPlugin;
    auto* effect = dynamic_cast<Effect*>(shell->GetEffect());
    auto* panel = dynamic_cast<NPluginParameters*>(shell->MainParameterPanel());
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(panel, nullptr);
    auto* knob = dynamic_cast<NControlValue*>(panel->GetControl(Effect::kRange));
    ASSERT_NE(knob, nullptr);
    const NParameterDeclaration& range = effect->GetInfo().GetDeclarations()[Effect::kRange];
    // Range in slot B at its top, in A (current) lower; everything else alike in A to D.
    PickPreset(1);
    shell->SetParameter(Effect::kRange, 1.0, false);
    const double axisOfB = effect->GetGainAxisMaximum();
    PickPreset(0);
    shell->SetParameter(Effect::kRange, 0.25, false);
    const double axisOfA = effect->GetGainAxisMaximum();
    ASSERT_NE(axisOfA, axisOfB);
    Tick();
    host.automation.clear();

    Shell::ABCDEditor morph(&Editor(), *shell);
    struct Move {
        double x;
        double axis;
    };
    for (const Move m : {Move{1.0, axisOfB}, Move{0.0, axisOfA}, Move{0.5, (axisOfA + axisOfB) / 2}}) {
        SCOPED_TRACE(m.x);
        morph.MoveHandle(m.x, 0.0);
        EXPECT_NEAR(effect->GetGainAxisMaximum(), m.axis, 1e-6);
        EXPECT_EQ(Utf8(knob->GetValue()->GetText()), Utf8(NParameterValueText(range, range.number.value)));
    }
    Tick();
    // The host hears of Range, once a move, and of nothing else.
    ASSERT_EQ(host.automation.size(), 3U);
    for (const auto& change : host.automation)
        EXPECT_EQ(change.index, Effect::kRange);
    morph.RestoreSettings();
}

TEST_F(ShellHeaderOverTheEqualizer, EachCornerGivesItsSlotsWholeCurveAndTheMiddleTheirMeanResponse) {
    using Effect = NPlotShaperAudioEffectPlugin;
    constexpr double kLow = Effect::kMinX;
    constexpr double kHigh = Effect::kMaxX;
    const auto at = [&](double share) { return kLow + share * (kHigh - kLow); };
    // x as a share of the frequency axis, y of ±Range. A and B: four points at the same frequencies;
    // C: eight, a step among them (more than the parameters show); D: a single point, a level curve.
    struct Slot {
        std::vector<std::array<double, 2>> points;
    };
    const std::array<Slot, 4> slots{{
        {{{0, 0}, {0.3, 0.6}, {0.6, -0.5}, {1, 0}}},
        {{{0, -0.3}, {0.3, 0.2}, {0.6, 0.9}, {1, 0.1}}},
        {{{0, 0.2},
          {0.1, -0.8},
          {0.2, 0.4},
          {0.4, 0.4},
          {0.4 + 1e-11, -0.4},
          {0.7, 0.7},
          {0.9, 0.3},
          {1, 0}}},
        {{{0.5, 0.5}}},
    }};
    for (int32_t k = 3; k >= 0; --k) {
        PickPreset(k);
        auto* effect = dynamic_cast<Effect*>(shell->GetEffect());
        ASSERT_NE(effect, nullptr);
        NPluginLockGuard lock(*effect);
        NEnvelope& curve = effect->GetShapeEnvelope();
        curve.ClearPoints();
        for (const auto& [x, y] : slots[static_cast<size_t>(k)].points)
            curve.AddPoint(at(x), y, 0.0).flags |= NEnvelopePoint::kFixedX;
    }
    // The curves as the slots give them back, once each has been through a load and a store; A current.
    std::array<NEnvelope, 4> expected;
    for (const bool take : {false, true})
        for (const int32_t k : {1, 2, 3, 0}) {
            PickPreset(k);
            if (take)
                expected[static_cast<size_t>(k)] =
                    dynamic_cast<Effect*>(shell->GetEffect())->GetShapeEnvelope();
        }
    ASSERT_EQ(expected[2].GetPointCount(), 8);
    // The effect gives a curve of one point its two ends on loading.
    ASSERT_LE(expected[3].GetPointCount(), 2);
    Tick();
    host.automation.clear();

    Shell::ABCDEditor morph(&Editor(), *shell);
    auto* effect = dynamic_cast<Effect*>(shell->GetEffect());
    const NEnvelope& live = effect->GetShapeEnvelope();
    const std::array<std::array<double, 2>, 4> corners{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
    for (const int32_t k : {1, 2, 3, 0}) {
        SCOPED_TRACE(k);
        morph.MoveHandle(corners[static_cast<size_t>(k)][0], corners[static_cast<size_t>(k)][1]);
        EXPECT_TRUE(NEnvelopesEqual(live, expected[static_cast<size_t>(k)])) << live.GetPointCount();
    }
    ASSERT_FALSE(host.automation.empty()) << "the curve's shown points changed";

    morph.MoveHandle(0.5, 0.5);
    for (int32_t i = 1; i < live.GetPointCount(); ++i)
        ASSERT_GT(live.GetPoint(i).x, live.GetPoint(i - 1).x) << i;
    // Range is the same in every slot, so the mean of the curves is the mean of the responses in dB.
    for (int32_t i = 0; i <= 600; ++i) {
        const double x = at(i / 600.0);
        double mean = 0.0;
        for (const NEnvelope& curve : expected)
            mean += curve.GetValueAt(x) / 4;
        ASSERT_NEAR(live.GetValueAt(x), mean, 1e-9) << i;
    }
    // The same move again changes nothing, and tells the host nothing.
    Tick();
    host.automation.clear();
    morph.MoveHandle(0.5, 0.5);
    morph.MoveHandle(0.5, 0.5);
    Tick();
    EXPECT_TRUE(host.automation.empty()) << host.automation.size();
    morph.RestoreSettings();
}

TEST_F(ShellHeader, TheSelectorAndABSwitchSlots) {
    shell->SetParameter(1, 0.9, false); // Tone of A
    // Before any switch A/B goes to B, then back to A.
    ClickMiddle(BarControl("AH"));
    EXPECT_EQ(shell->GetCurrentPresetIndex(), 1);
    EXPECT_EQ(Presets().GetSelected(), 1);
    EXPECT_DOUBLE_EQ(shell->GetParameter(1), 0.5);
    ClickMiddle(BarControl("AH"));
    EXPECT_EQ(shell->GetCurrentPresetIndex(), 0);
    EXPECT_DOUBLE_EQ(shell->GetParameter(1), 0.9);

    host.automation.clear();
    PickPreset(3);
    EXPECT_EQ(shell->GetCurrentPresetIndex(), 3);
    EXPECT_EQ(shell->GetPreviousPresetIndex(), 0);
    EXPECT_EQ(static_cast<int32_t>(host.automation.size()), shell->GetParameterCount());
    ClickMiddle(BarControl("AH"));
    EXPECT_EQ(shell->GetCurrentPresetIndex(), 0);
    ClickMiddle(BarControl("AH"));
    EXPECT_EQ(shell->GetCurrentPresetIndex(), 3);
    EXPECT_EQ(Presets().GetSelected(), 3);

    // The current slot again switches nothing.
    host.automation.clear();
    PickPreset(3);
    EXPECT_TRUE(host.automation.empty());
}

TEST_F(ShellHeader, ABBeforeAnySwitchWithBCurrentChangesNothing) {
    // A state that names B current: the selector shows it at the next tick, and no switch was made.
    NXMLItem state("settings");
    {
        NStoreContext store(NStoreContext::Direction::Store, state);
        shell->Store(store);
    }
    state.SetAttributeInt("PresetIndex", 1);
    NStoreContext load(NStoreContext::Direction::Load, state);
    shell->Store(load);
    Tick();
    EXPECT_EQ(Presets().GetSelected(), 1);
    host.automation.clear();
    ClickMiddle(BarControl("AH"));
    EXPECT_EQ(shell->GetCurrentPresetIndex(), 1);
    EXPECT_EQ(shell->GetPreviousPresetIndex(), -1);
    EXPECT_TRUE(host.automation.empty());
}

TEST_F(ShellHeaderWithoutOutputGain, ASwitchThatFailsShowsTheSlotThatStayed) {
    // Slot D is damaged by a stored state; its load fails.
    NXMLItem state("settings");
    {
        NStoreContext store(NStoreContext::Direction::Store, state);
        shell->Store(store);
    }
    state.GetOrCreateSubItem("Preset3")->SetAttribute("custom", "broken");
    NStoreContext load(NStoreContext::Direction::Load, state);
    shell->Store(load);
    PickPreset(3);
    EXPECT_EQ(shell->GetCurrentPresetIndex(), 0);
    EXPECT_EQ(Presets().GetSelected(), 0);
}

TEST_F(ShellHeader, TheAGCSwitchSwitchesTheShellAndFollowsIt) {
    auto& agc = dynamic_cast<NButton&>(BarControl("AGC"));
    EXPECT_FALSE(agc.IsSwitched());
    ClickMiddle(agc);
    EXPECT_TRUE(shell->IsGainCompensationRequested());
    EXPECT_TRUE(shell->IsGainCompensationActive());
    EXPECT_TRUE(agc.IsSwitched());

    // With the compensation on, Set folds its gain in at once and tells the host.
    Process(20);
    host.automation.clear();
    ClickMiddle(BarControl("SetAGC"));
    EXPECT_EQ(static_cast<int32_t>(host.automation.size()), shell->GetParameterCount());

    // A state that switches it off shows at the next tick.
    NXMLItem state("settings");
    {
        NStoreContext store(NStoreContext::Direction::Store, state);
        shell->Store(store);
    }
    state.SetAttributeInt("AGC", 0);
    NStoreContext load(NStoreContext::Direction::Load, state);
    shell->Store(load);
    Tick();
    EXPECT_FALSE(agc.IsSwitched());
    ClickMiddle(agc);
    ClickMiddle(agc);
    EXPECT_FALSE(shell->IsGainCompensationRequested());
    EXPECT_FALSE(agc.IsSwitched());
}

TEST_F(ShellHeader, TheMeasuredGainShowsInItsControlAsTheMeasurementWindowCloses) {
    // Gain +6 dB: the measurement brings the output back to the input's loudness.
    auto* panel = dynamic_cast<NPluginParameters*>(shell->MainParameterPanel());
    ASSERT_NE(panel, nullptr);
    auto* gain = dynamic_cast<NControlValue*>(panel->GetControl(0));
    ASSERT_NE(gain, nullptr);
    shell->SetParameter(0, (6.0 + 24.0) / 48.0, false);
    Process(1);
    // A host's change reaches the control through the automation update thread.
    for (int round = 0; round < 100 && Utf8(gain->GetValue()->GetText()) != "+6.00 dB"; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Pump();
    }
    const std::string before = Utf8(gain->GetValue()->GetText());
    ASSERT_EQ(before, "+6.00 dB");
    // One step at a time, each with about 107 ms of audio; the text the control shows when the last step
    // has ended the window, before its loop returns.
    std::string atTheClose;
    int32_t steps = 0;
    std::function<void()> step = [&] {
        Process(10);
        Desktop().AdvanceClock(Shell::kAGCStepMs);
        for (NControl* window : Manager().GetTopLevelControls())
            if (auto* measurement = dynamic_cast<NAGCMeasurementWindow*>(window);
                measurement != nullptr && measurement->GetStepsDone() == Shell::kAGCSteps) {
                atTheClose = Utf8(gain->GetValue()->GetText());
                return;
            }
        // Also before the window is there; bounded, so that a window that never ends fails the case.
        if (++steps < 4 * Shell::kAGCSteps)
            Desktop().Post(step);
    };
    Desktop().Post(step);
    ClickMiddle(BarControl("SetAGC"));
    EXPECT_NEAR(shell->GetParameter(0) * 48.0 - 24.0, 0.0, 1.0);
    const std::string after = Utf8(gain->GetValue()->GetText());
    EXPECT_NE(after, before);
    EXPECT_EQ(atTheClose, after);
}

TEST_F(ShellHeader, TheChannelModeCaptionFollowsAStateLoadAtTheNextTick) {
    auto& button = *Header().GetChannelModeButton();
    shell->SetChannelMode(NChannelMode::MidSide);
    NXMLItem state("settings");
    {
        NStoreContext store(NStoreContext::Direction::Store, state);
        shell->Store(store);
    }
    shell->SetChannelMode(NChannelMode::LeftRight);
    shell->UpdateChannelModeButton();
    ASSERT_EQ(Utf8(button.GetCaption()), "L+R");

    // A host thread loads it; the caption follows on the GUI thread.
    std::thread([&] {
        NStoreContext load(NStoreContext::Direction::Load, state);
        shell->Store(load);
    }).join();
    ASSERT_EQ(shell->GetChannelMode(), NChannelMode::MidSide);
    Tick();
    EXPECT_EQ(Utf8(button.GetCaption()), "M+S");
}

TEST_F(ShellHeader, CopyThenPasteBringsTheSettingsBackAndTellsTheHost) {
    shell->SetParameter(1, 0.8, false);
    const NXMLItem copied = LiveSettings(*shell);
    EXPECT_TRUE(shell->CopySettings());
    ClickMiddle(BarControl("copy"));
    const std::vector<uint8_t> block =
        NGetClipboardData(NRegisterClipboardFormat(Shell::kSettingsClipboardFormat));
    const std::string text(block.begin(), block.end());
    EXPECT_EQ(text.rfind("<NAudioPluginSettings", 0), 0u) << text.substr(0, 40);
    EXPECT_EQ(block.back(), 0);

    shell->SetParameter(0, 0.7, false);
    shell->SetParameter(1, 0.2, false);
    const NXMLItem slotB = shell->GetPresetSlot(1);
    host.automation.clear();
    ClickMiddle(BarControl("paste"));
    EXPECT_DOUBLE_EQ(shell->GetParameter(0), 0.5);
    EXPECT_DOUBLE_EQ(shell->GetParameter(1), 0.8);
    EXPECT_EQ(Text(LiveSettings(*shell)), Text(copied));
    EXPECT_EQ(Text(shell->GetPresetSlot(1)), Text(slotB));
    ASSERT_EQ(static_cast<int32_t>(host.automation.size()), shell->GetParameterCount());
    EXPECT_DOUBLE_EQ(host.automation[1].value, 0.8);

    // Another instance takes them too.
    Shell other;
    other.Initialize("NTessella", "Nimbrel", &shellwin::TwoParameterInterface, {550, 400});
    EXPECT_TRUE(other.PasteSettings());
    EXPECT_DOUBLE_EQ(other.GetParameter(1), 0.8);
}

TEST_F(ShellHeaderWithoutOutputGain, APasteThatCannotBeReadChangesNothing) {
    shell->SetParameter(0, 0.75, false);
    const std::string before = Text(LiveSettings(*shell));
    const std::string kHuge = "<NAudioPluginSettings x=\"" + std::string(size_t{64} << 20, 'a') + "\"/>";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", std::string(1, '\0')},
        {"not XML", "settings of another program"},
        {"another root", "<settings parametergain=\"0.1\"/>"},
        {"cut short", "<NAudioPluginSettings parametergain=\"0.1\"><Controllers>"},
        {"beyond the state's limit", kHuge},
        {"refused by the effect", "<NAudioPluginSettings custom=\"broken\"/>"},
    };
    // Of a huge block only what tells it too large is read.
    PutOnClipboard(kHuge);
    EXPECT_EQ(NGetSettingsClipboardBlock().size(), static_cast<size_t>(kMaxHostStateSize) + 1);
    // Nothing of the format on the clipboard yet.
    host.automation.clear();
    EXPECT_FALSE(shell->PasteSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutOnClipboard(c.bytes);
        EXPECT_FALSE(shell->PasteSettings());
        ClickMiddle(BarControl("paste"));
        EXPECT_EQ(Text(LiveSettings(*shell)), before);
    }
    EXPECT_TRUE(host.automation.empty());
}

TEST_F(ShellHeader, AProgramChangeMovesTheSelectorAlsoAfterTheEditorWasAway) {
    host.automation.clear();
    ASSERT_TRUE(SwitchByProgramChange(*shell, 3, 3));
    // The worker made the switch; the host hears of the new values from the GUI thread.
    EXPECT_TRUE(host.automation.empty());
    Pump();
    EXPECT_EQ(Presets().GetSelected(), 3);
    EXPECT_EQ(static_cast<int32_t>(host.automation.size()), shell->GetParameterCount());
    EXPECT_EQ(host.sendsOffTheGUIThread, 0);

    // Without an editor the switch is made all the same; the next editor shows it.
    shell->DestroyEditor();
    ASSERT_TRUE(SwitchByProgramChange(*shell, 13, 5));
    Pump();
    OpenEditor();
    EXPECT_EQ(Presets().GetSelected(), 5);
}

TEST_F(ShellHeader, RebuildAndDestructionLeaveNoPointerIntoTheGoneControls) {
    ASSERT_TRUE(shell->RebuildEditor());
    Pump();
    // Whatever reaches the buttons now reaches the new ones.
    shell->SetChannelMode(NChannelMode::MidSide);
    shell->UpdateChannelModeButton();
    EXPECT_EQ(Utf8(Header().GetChannelModeButton()->GetCaption()), "M+S");
    ASSERT_TRUE(SwitchByProgramChange(*shell, 2, 2));
    Pump();
    EXPECT_EQ(Presets().GetSelected(), 2);

    shell->DestroyEditor();
    EXPECT_EQ(shell->GetEditorHeader(), nullptr);
    shell->SetChannelMode(NChannelMode::Left);
    shell->UpdateChannelModeButton();
    shell->ProcessUpdate();
    shell->OnABButton();
    ASSERT_TRUE(SwitchByProgramChange(*shell, 4, 4));
    Pump();
    OpenEditor();
    EXPECT_EQ(Utf8(Header().GetChannelModeButton()->GetCaption()), "L");
}

// The morph window's cancel (also the one a closing host makes) puts back settings whose latency may
// differ: the host hears of it with the slots let go, as a host's thread asking for the state meanwhile
// needs them.
TEST_F(ShellHeaderWithoutOutputGain, CancellingTheMorphTellsTheHostOfTheLatencyWithoutTheSlotsHeld) {
    struct LatencyHost : NTestAutomationHost {
        void ReportLatency() override {
            ++reports;
            if (onLatency)
                onLatency();
        }
        std::function<void()> onLatency;
        int reports = 0;
    } latencyHost;
    shell->SetHostAdapter(&latencyHost);
    bool readWhileTold = false;
    std::future<NXMLItem> reader;
    latencyHost.onLatency = [&] {
        if (reader.valid())
            return;
        reader = std::async(std::launch::async, [&] { return shell->GetPresetSlot(1); });
        readWhileTold = reader.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    };
    {
        Shell::ABCDEditor morph(&Editor(), *shell);
        shelltest::GainEffect::latency = 64;
        morph.RestoreSettings();
    }
    shelltest::GainEffect::latency = 0;
    latencyHost.onLatency = nullptr;
    if (reader.valid())
        reader.get();
    shell->SetHostAdapter(&host);
    EXPECT_EQ(latencyHost.reports, 1);
    EXPECT_TRUE(readWhileTold) << "the slots were held while the host was told";
}

bool NameEveryPreset(const NString&, NString& text, NObject*) {
    text = "Stored";
    return true;
}

// A preset step that another thread makes while the morph window is open (a controller's, say) comes in
// whole: neither the window's cancel nor a slot switch asked for during the step puts the settings from
// before the morph over the stepped preset.
TEST_F(ShellHeaderWithoutOutputGain, APresetStepOnAnotherThreadIsNeitherUndoneNorLostByTheMorph) {
    auto& presets = shell->GetPresetManager();
    std::remove(Utf8(presets.GetPresetFilePath()).c_str());
    NSetPresetNameDialog(NameEveryPreset);
    for (const double gain : {0.25, 0.75}) {
        shell->SetParameter(0, gain, false);
        ASSERT_TRUE(presets.AddPreset());
    }
    NSetPresetNameDialog(nullptr);
    const auto gainOf = [](const NXMLItem& settings) {
        return std::stod(Utf8(settings.GetAttributeOr("parametergain", "")));
    };
    // The step holds the slots until it is done: a cancel waits for it and then finds the stepped
    // preset, not the settings it saved, live; a switch waits for it and keeps the stepped preset in
    // the slot it leaves.
    struct During {
        const char* name;
        std::function<void(Shell::ABCDEditor&)> act;
        bool switches;
    };
    const During during[] = {{"cancel", [](Shell::ABCDEditor& morph) { morph.RestoreSettings(); }, false},
                             {"switch",
                              [&](Shell::ABCDEditor&) {
                                  shell->SetRequestedPresetIndex(1);
                                  shell->OnChangePreset();
                              },
                              true}};
    for (const auto& [name, act, switches] : during) {
        ASSERT_EQ(shell->GetCurrentPresetIndex(), 0) << name;
        shell->SetParameter(0, 0.5, false);
        presets.SetCurrentPreset(0);
        {
            Shell::ABCDEditor morph(&Editor(), *shell);
            std::promise<void> entered;
            std::promise<void> acting;
            std::shared_future<void> asked = acting.get_future().share();
            std::atomic<bool> armed{true};
            // The step's load waits inside, with what it holds, until this thread has asked.
            shelltest::GainEffect::onLoad = [&] {
                if (armed.exchange(false)) {
                    entered.set_value();
                    asked.wait();
                }
            };
            std::thread stepper([&] { presets.StepPreset(nullptr, 1); });
            ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(2)), std::future_status::ready)
                << name;
            acting.set_value();
            act(morph);
            stepper.join();
            shelltest::GainEffect::onLoad = nullptr;
            if (!switches) {
                EXPECT_EQ(shell->GetCurrentPresetIndex(), 0) << name;
                EXPECT_DOUBLE_EQ(shell->GetParameter(0), 0.75) << name;
                EXPECT_EQ(presets.GetCurrentPreset(), 1) << name;
            } else {
                EXPECT_EQ(shell->GetCurrentPresetIndex(), 1) << name;
                EXPECT_DOUBLE_EQ(gainOf(shell->GetPresetSlot(0)), 12.0) << name;
                shell->SetRequestedPresetIndex(0);
                shell->OnChangePreset();
            }
        }
    }
}

} // namespace
