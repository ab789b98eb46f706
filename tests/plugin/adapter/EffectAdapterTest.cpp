#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"

#include "../PluginLockProbe.h"
#include "../PluginTestSupport.h"
#include "../WindowSystemSupport.h"
#include "AllocationCounter.h"
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/threads/NSynchronizer.h"
#include "foundation/threads/NThread.h"
#include "presets/NPresetNamePrompt.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Adapter = NAudioEffectPluginToAudioPluginAdapter;
using testsupport::Utf8;

/// A small effect: a gain in dB and a mix, a custom state that a state can declare broken, and a latency
/// that its set-up takes on.
class TestEffect : public NAudioEffectPlugin {
public:
    struct SetUp {
        int32_t channels;
        double rate;
    };

    TestEffect() {
        NDeclareNumberParameter(declarations_[0], "Gain", "Gain", NString(), -24.0, 24.0, 0.0, NString(),
                                nullptr);
        declarations_[0].SetFlag(NParameterFlag::kGain, true);
        NDeclareNumberParameter(declarations_[1], "Mix", "Mix", NString(), 0.0, 1.0, 1.0, NString(), nullptr);
        GetInfo().declarations = declarations_.data();
        GetInfo().declarationCount = static_cast<int32_t>(declarations_.size());
        GetInfo().flags |= NPluginInfo::kWantsTransport;
        latest = this;
    }

    int32_t InitProcessing(int32_t channels, double rate) override {
        setUps.push_back({channels, rate});
        latency_ = latencyAfterSetUp;
        return 0;
    }
    void UpdateFromParameters() override {
        if (latencyOnUpdate >= 0)
            latency_ = latencyOnUpdate;
    }
    void InitProcessingGUI() override {}
    void Process(const NEffectTransport* transport, const float* const* inputs, float* const* outputs,
                 int32_t frames) override {
        seen = *transport;
        longestBlock = std::max(longestBlock, frames);
        const float gain = static_cast<float>(std::pow(10.0, declarations_[0].number.value / 20.0));
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i)
                outputs[c][i] = inputs[c][i] * gain;
    }
    void ProcessUpdate() override {}
    int32_t GetEffectStatus() override { return 0; }
    int32_t GetLatency() override { return latency_; }
    int32_t GetTailSize() override { return -1; }
    void ProcessSilence(int32_t) override {}
    void StoreCustomState(NStoreContext& context) override {
        if (context.IsLoading() && !context.GetAttribute("Broken").IsEmpty())
            throw NException("The custom state is damaged.");
    }
    void CompleteLoad() override {
        if (onCompleteLoad)
            onCompleteLoad();
    }
    void OnLoaded() override {
        if (onLoaded)
            onLoaded();
    }

    double Gain() const { return declarations_[0].number.value; }
    double Mix() const { return declarations_[1].number.value; }

    static inline TestEffect* latest = nullptr;
    static inline int32_t latencyAfterSetUp = 0;
    /// -1 keeps the latency.
    static inline int32_t latencyOnUpdate = -1;
    static inline std::function<void()> onCompleteLoad;
    /// Run by every commit of a load after the values went in (and by its undoing); a throw fails the load.
    static inline std::function<void()> onLoaded;
    std::vector<SetUp> setUps;
    NEffectTransport seen;
    int32_t longestBlock = 0;

private:
    std::array<NParameterDeclaration, 2> declarations_;
    int32_t latency_ = 0;
};

/// The plug-in interface function of an effect library whose effect is an `Effect`.
template <class Effect> intptr_t EffectFunction(intptr_t handle, intptr_t command, NPluginCallArgs* args) {
    NPlugin* plugin = handle != 0 ? reinterpret_cast<NPlugin*>(handle) : new Effect;
    if (command == static_cast<intptr_t>(NPluginCommand::GetEffectObject))
        return reinterpret_cast<intptr_t>(static_cast<NAudioEffectPlugin*>(static_cast<Effect*>(plugin)));
    return plugin->Dispatch(command, args);
}

/// The test effect with an envelope among its parameters.
class EnvelopeEffect : public TestEffect {
public:
    EnvelopeEffect() {
        special_.kind = NSpecialParameterKind::Envelope;
        special_.name = "Curve";
        special_.object = &envelope_;
        GetInfo().specialDeclarations = &special_;
        GetInfo().specialDeclarationCount = 1;
    }

private:
    NEnvelope envelope_;
    NSpecialParameterDeclaration special_;
};

/// The test effect with a supplementary parameter list.
class DynamicEffect : public TestEffect {
public:
    DynamicEffect() {
        NDeclareNumberParameter(extra_, "Extra", "Extra", NString(), 0.0, 1.0, 0.5, NString(), nullptr);
        GetInfo().extraDeclarations.push_back(&extra_);
        GetInfo().flags |= NPluginInfo::kDynamicParameters;
    }

private:
    NParameterDeclaration extra_;
};

intptr_t RefusingFunction(intptr_t, intptr_t, NPluginCallArgs*) {
    return 0;
}

class HostRecorder : public NAudioPluginAdapter {
public:
    void SendAutomation(int32_t index, double value) override {
        automation.push_back({index, value});
        if (onAutomation)
            onAutomation();
    }
    void GenerateMIDIEvent(int32_t, const uint8_t[4]) override {}
    void ReportLatency() override {
        ++latencyReports;
        if (watched != nullptr && LocksHeldElsewhere(*watched))
            ++reportsUnderLock;
        if (onLatency)
            onLatency();
    }

    /// True when another thread finds one of the plug-in's three locks taken.
    static bool LocksHeldElsewhere(NAudioPlugin& plugin) { return testsupport::LocksHeldElsewhere(plugin); }

    struct Change {
        int32_t index;
        double value;
    };
    std::vector<Change> automation;
    /// Run inside every automation call and every latency report, as a host's own handling of them.
    std::function<void()> onAutomation;
    std::function<void()> onLatency;
    std::atomic<int> latencyReports{0};
    /// When set, every report checks that the plug-in holds none of its locks meanwhile.
    NAudioPlugin* watched = nullptr;
    std::atomic<int> reportsUnderLock{0};
};

bool NameEveryPreset(const NString&, NString& text, NObject*) {
    text = "Stored";
    return true;
}

/// Receives the learn events.
class Learner : public NEventTarget {
public:
    void OnLearn(NOnItemParams<NVector2DT<int>>& params) {
        learned.push_back({params.item.x, params.item.y});
    }
    std::vector<std::array<int, 2>> learned;
};

constexpr int32_t kEffectParameters = 2;
constexpr int32_t kAllParameters = kEffectParameters + 160 + 96 + 2;
constexpr int32_t kFrames = 64;

class EffectAdapter : public testing::Test {
protected:
    void SetUp() override {
        TestEffect::latencyAfterSetUp = 0;
        TestEffect::latencyOnUpdate = -1;
        adapter.Initialize("Adapter Test", "Maker", EffectFunction<TestEffect>, {550, 400});
        effect = TestEffect::latest;
        adapter.SetHostAdapter(&host);
        adapter.SetSampleRate(48000.0);
        adapter.SetChannelCounts(2, 2);
        // Every test starts with an empty preset library.
        std::remove(Utf8(adapter.GetPresetManager().GetPresetFilePath()).c_str());
    }
    void TearDown() override {
        NSetPresetNameDialog(nullptr);
        TestEffect::onLoaded = nullptr;
    }

    /// One stereo block of a constant 0.5; the outputs' first samples.
    std::array<float, 2> Block() {
        std::vector<float> left(kFrames, 0.5f), right(kFrames, 0.5f);
        std::vector<float> outLeft(kFrames, 9.0f), outRight(kFrames, 9.0f);
        const float* inputs[NAudioPlugin::kGroupStride] = {left.data(), right.data()};
        float* outputs[NAudioPlugin::kGroupStride] = {outLeft.data(), outRight.data()};
        adapter.ProcessAudio(inputs, outputs, kFrames, true);
        return {outLeft[kFrames - 1], outRight[kFrames - 1]};
    }

    NXMLItem StoredState() {
        NXMLItem item("settings");
        NStoreContext context(NStoreContext::Direction::Store, item);
        adapter.Store(context);
        return item;
    }

    void Load(NXMLItem& item) {
        NStoreContext context(NStoreContext::Direction::Load, item);
        adapter.Store(context);
    }

    /// The library's preset `index`, as stored.
    NXMLItem StoredPreset(int32_t index) {
        NXMLItem library;
        library.LoadFromFile(adapter.GetPresetManager().GetPresetFilePath());
        return *library.GetSubItemAt(index);
    }

    /// A library of two presets, at -12 dB and at +12 dB, the first current.
    Adapter::PresetManager& AddTwoPresets() {
        NSetPresetNameDialog(NameEveryPreset);
        Adapter::PresetManager& presets = adapter.GetPresetManager();
        for (const double gain : {0.25, 0.75}) {
            adapter.SetParameter(0, gain, false);
            EXPECT_TRUE(presets.AddPreset());
        }
        presets.SetCurrentPreset(0);
        return presets;
    }

    // The host outlives the adapter, as a real host's adapter does: a preset step that the adapter's
    // worker is still finishing when a case ends tells the host its parameters until the adapter's end
    // stops the worker.
    HostRecorder host;
    Adapter adapter;
    TestEffect* effect = nullptr;
};

TEST_F(EffectAdapter, ShowsTheEffectsParametersThenTheMIDIParameters) {
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(adapter.GetEffect(), effect);
    EXPECT_EQ(adapter.GetParameterCount(), kAllParameters);
    EXPECT_EQ(Utf8(adapter.GetParameterID(0)), "Gain");
    EXPECT_EQ(Utf8(adapter.GetParameterID(1)), "Mix");
    EXPECT_EQ(Utf8(adapter.GetParameterID(2)), "MIDI controllers - Controller 1 Enabled");
    EXPECT_EQ(Utf8(adapter.GetParameterID(6)), "MIDI controllers - Controller 1 Invert");
    EXPECT_EQ(Utf8(adapter.GetParameterID(161)), "MIDI controllers - Controller 32 Invert");
    EXPECT_EQ(Utf8(adapter.GetParameterID(162)), "MIDI note controllers - Note controller 1 Enabled");
    EXPECT_EQ(Utf8(adapter.GetParameterID(257)), "MIDI note controllers - Note controller 32 MaxValue");
    EXPECT_EQ(Utf8(adapter.GetParameterID(258)), "Preset trigger - previous");
    EXPECT_EQ(Utf8(adapter.GetParameterID(259)), "Preset trigger - next");
}

TEST_F(EffectAdapter, SpecialDeclarationsBecomeParametersToo) {
    Adapter other;
    other.Initialize("EnvelopeTest", "Maker", EffectFunction<EnvelopeEffect>, {550, 400});
    // The envelope's 20 values join the effect's own parameters, before the MIDI parameters.
    EXPECT_EQ(other.GetParameterCount(), kAllParameters + 20);
    EXPECT_EQ(Utf8(other.GetParameterID(kAllParameters + 20 - 1)), "Preset trigger - next");
}

TEST_F(EffectAdapter, TheEffectsRequestsReachThePlugin) {
    // Request 7: the effect's largest block bounds every block it gets.
    effect->GetInfo().maxBlockLength = 100;
    effect->SendHostRequest(NPluginRequest::UpdateMaxBlockSize, nullptr);
    std::vector<float> in(300, 0.5f), out(300);
    const float* inputs[NAudioPlugin::kGroupStride] = {in.data(), in.data()};
    float* outputs[NAudioPlugin::kGroupStride] = {out.data(), out.data()};
    adapter.ProcessAudio(inputs, outputs, 300, true);
    EXPECT_EQ(effect->longestBlock, 100);

    // Requests 4 and 5 drop and rebuild the supplementary parameters, which hosts do not see, and the
    // controllers find their parameters again.
    Adapter dynamic;
    dynamic.Initialize("DynamicTest", "Maker", EffectFunction<DynamicEffect>, {550, 400});
    const int32_t total = dynamic.GetTotalParameterCount();
    EXPECT_EQ(dynamic.GetParameterCount(), kAllParameters);
    EXPECT_EQ(total, kAllParameters + 1);
    NMIDIController& entry = dynamic.GetControllers().controllers[0];
    entry.parameterName = "Mix";
    entry.parameterIndex = 0;
    NPlugin& dynamicEffect = *dynamic.GetEffect();
    const int32_t adapters = dynamic.GetAutomationAdapterCount();
    const NParameterControlTable& controls = dynamic.GetParameterControlTable();
    const int32_t controlCount = controls.GetCount();
    ASSERT_NE(controls.Find(kEffectParameters), nullptr);
    dynamicEffect.SendHostRequest(NPluginRequest::DestroyTemporaryParameters, nullptr);
    EXPECT_EQ(dynamic.GetAutomationAdapterCount(), adapters - 1);
    // A panel must not find the deleted wrapper of the supplementary parameter.
    EXPECT_EQ(controls.Find(kEffectParameters), nullptr);
    EXPECT_EQ(controls.GetCount(), controlCount - 1);
    EXPECT_NE(controls.Find(0), nullptr);
    dynamicEffect.SendHostRequest(NPluginRequest::RebuildParameters, nullptr);
    EXPECT_EQ(dynamic.GetAutomationAdapterCount(), adapters);
    EXPECT_NE(controls.Find(kEffectParameters), nullptr);
    EXPECT_EQ(controls.GetCount(), controlCount);
    EXPECT_EQ(dynamic.GetTotalParameterCount(), total);
    EXPECT_EQ(dynamic.GetParameterCount(), kAllParameters);
    EXPECT_EQ(entry.parameterIndex, 1);
    // An effect without a supplementary list rebuilds nothing.
    adapter.GetControllers().controllers[0].parameterName = "Mix";
    effect->SendHostRequest(NPluginRequest::RebuildParameters, nullptr);
    EXPECT_EQ(adapter.GetControllers().controllers[0].parameterIndex, 0);
}

TEST_F(EffectAdapter, ASetUpAndBlocksDoNotWaitForAnEditorBuild) {
    // The GUI thread builds an editor, holding the editor lock for as long as the build takes.
    std::promise<void> built;
    std::promise<void> holding;
    std::thread gui([&] {
        NSynchronizerLocker building(adapter.GetEditorLock());
        holding.set_value();
        built.get_future().wait();
    });
    holding.get_future().wait();
    // A host thread sets processing up meanwhile, and the audio thread goes on.
    std::future<void> setUp = std::async(std::launch::async, [&] { adapter.InitProcessing(); });
    const bool setUpDone = setUp.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    std::vector<float> in(64, 0.5f), out(64, 0.0f);
    const float* inputs[NAudioPlugin::kGroupStride] = {in.data(), in.data()};
    float* outputs[NAudioPlugin::kGroupStride] = {out.data(), out.data()};
    adapter.ProcessAudio(inputs, outputs, 64, true);
    built.set_value();
    gui.join();
    setUp.wait();
    EXPECT_TRUE(setUpDone);
    EXPECT_NE(out[63], 0.0f) << "the block was processed, not skipped";
}

TEST_F(EffectAdapter, AnEffectThatCannotBeCreatedFailsTheInitialisation) {
    Adapter other;
    try {
        other.Initialize("Other", "Maker", RefusingFunction, {550, 400});
        FAIL() << "no exception";
    } catch (const NException& exception) {
        EXPECT_EQ(Utf8(exception.Message()), "Error creating plugin.");
    }
    EXPECT_EQ(other.GetEffect(), nullptr);
}

TEST_F(EffectAdapter, ChannelCountsNeverFallBelowOne) {
    adapter.SetChannelCounts(0, 1);
    EXPECT_GE(adapter.GetEffectInputChannels(), 1);
    EXPECT_GE(adapter.GetPluginInputChannels(), 1);
    EXPECT_GE(adapter.GetEffectOutputChannels(), 1);
    ASSERT_FALSE(effect->setUps.empty());
    EXPECT_GE(effect->setUps.back().channels, 1);
    EXPECT_EQ(effect->setUps.back().rate, 48000.0);
}

TEST_F(EffectAdapter, TheEffectSeesTheTransportOnlyWhileItPlays) {
    adapter.tempo = 130.0;
    adapter.position = 8.0;
    adapter.barStart = 4.0;
    adapter.timeSignatureNumerator = 3;
    adapter.timeSignatureDenominator = 8;
    Block();
    EXPECT_EQ(effect->seen.tempo, 130.0);
    EXPECT_EQ(effect->seen.position, -1.0);
    EXPECT_EQ(effect->seen.barStart, -1.0);
    EXPECT_EQ(effect->seen.timeSignatureNumerator, -1);
    EXPECT_EQ(effect->seen.timeSignatureDenominator, -1);
    adapter.GetTransport().playing = true;
    Block();
    EXPECT_EQ(effect->seen.position, 8.0);
    EXPECT_EQ(effect->seen.barStart, 4.0);
    EXPECT_EQ(effect->seen.timeSignatureNumerator, 3);
    EXPECT_EQ(effect->seen.timeSignatureDenominator, 8);
}

TEST_F(EffectAdapter, DelaysFollowTheLatencyTheEffectTakesInItsSetUp) {
    TestEffect::latencyAfterSetUp = 64;
    const int reportsBefore = host.latencyReports;
    adapter.InitProcessing();
    EXPECT_EQ(adapter.GetLatency(), 64);
    EXPECT_EQ(adapter.GetBypassDelayLength(), 64);
    EXPECT_EQ(host.latencyReports, reportsBefore + 1);
}

// The host may call back into the plug-in from its latency report, so no set-up reports under its locks.
TEST_F(EffectAdapter, SetUpsReportTheLatencyAfterReleasingTheLocks) {
    host.watched = &adapter;
    const std::pair<const char*, std::function<void()>> setUps[] = {
        {"set-up", [&] { adapter.InitProcessing(); }},
        {"panic", [&] { adapter.Panic(); }},
        {"random settings", [&] { adapter.GenerateRandomSettings(0.5); }},
    };
    int32_t latency = 32;
    for (const auto& [name, setUp] : setUps) {
        SCOPED_TRACE(name);
        TestEffect::latencyAfterSetUp = latency;
        const int reportsBefore = host.latencyReports;
        setUp();
        EXPECT_EQ(host.latencyReports, reportsBefore + 1);
        EXPECT_EQ(adapter.GetLatency(), latency);
        latency += 32;
    }
    EXPECT_EQ(host.reportsUnderLock, 0);
}

TEST_F(EffectAdapter, ALatencyChangedByAParameterReachesTheDelaysAndTheHost) {
    const int reportsBefore = host.latencyReports;
    TestEffect::latencyOnUpdate = 256;
    adapter.SetParameter(1, 0.3, false);
    Block();
    // Not on the audio thread: the adapter's worker refreshes soon after the block, and reports last.
    for (int waited = 0; waited < 400 && host.latencyReports == reportsBefore; ++waited)
        NSleep(5);
    EXPECT_EQ(host.latencyReports, reportsBefore + 1);
    EXPECT_EQ(adapter.GetBypassDelayLength(), 256);
    EXPECT_EQ(adapter.GetLatency(), 256);
}

// A load moves its settings in without setting processing up, unless it asks for a new channel mode; the
// delays and the host follow the latency the loaded settings give, when the load returns.
TEST_F(EffectAdapter, AStateLoadSetsProcessingUpOnlyForANewChannelMode) {
    adapter.InitProcessing();
    const size_t setUps = effect->setUps.size();
    const int reportsBefore = host.latencyReports;
    NXMLItem state = StoredState();
    state.SetAttribute("parameterGain", "-6");
    TestEffect::latencyOnUpdate = 128;
    Load(state);
    EXPECT_EQ(effect->setUps.size(), setUps);
    EXPECT_DOUBLE_EQ(effect->Gain(), -6.0);
    EXPECT_EQ(adapter.GetBypassDelayLength(), 128);
    EXPECT_EQ(host.latencyReports, reportsBefore + 1);
    EXPECT_EQ(adapter.GetBusyBlockCount(), 0);

    state.SetAttribute("ChannelMode", "Left");
    Load(state);
    EXPECT_EQ(effect->setUps.size(), setUps + 1);
    EXPECT_EQ(adapter.GetActiveChannelMode(), NChannelMode::Left);
}

TEST_F(EffectAdapter, StateKeysAndTheirDefaults) {
    NXMLItem stored = StoredState();
    EXPECT_EQ(Utf8(stored.GetAttributeOr("Version", "")), "461312");
    EXPECT_EQ(Utf8(stored.GetAttributeOr("ChannelMode", "")), "Left + Right");
    // The adapter starts at 32, which differs from the state's default of 256.
    EXPECT_EQ(Utf8(stored.GetAttributeOr("MaxLFOBlockSize", "")), "32");
    EXPECT_EQ(stored.FindAttribute("Bypass"), nullptr);
    EXPECT_EQ(stored.FindAttribute("ControllersEnabled"), nullptr);
    EXPECT_NE(stored.FindAttribute("CurrentPresetIndex"), nullptr);
    EXPECT_NE(stored.FindSubItem("PreviousNextPresetController"), nullptr);
    EXPECT_NE(stored.FindSubItem("Controllers"), nullptr);

    NXMLItem empty("settings");
    Load(empty);
    EXPECT_EQ(adapter.GetProcessingContext().stateVersion, Adapter::kUnversionedStateVersion);
    EXPECT_EQ(adapter.GetMaxLFOBlockSize(), Adapter::kDefaultMaxLFOBlockSize);

    NXMLItem older("settings");
    older.SetAttribute("ChannelMode", "Mono");
    older.SetAttribute("Bypass", "1");
    older.SetAttribute("MaxLFOBlockSize", "-5");
    Load(older);
    EXPECT_EQ(adapter.GetChannelMode(), NChannelMode::Mid);
    EXPECT_TRUE(adapter.IsBypassed());
    EXPECT_EQ(adapter.GetMaxLFOBlockSize(), 1);
    EXPECT_TRUE(adapter.GetProcessingContext().midSide);
}

TEST_F(EffectAdapter, SurroundNeedsEightChannelsPerGroup) {
    NXMLItem state("settings");
    state.SetAttribute("ChannelMode", "Surround");
    state.SetAttribute("SurroundChannelsEnable", "1011");
    Load(state);
    EXPECT_EQ(adapter.GetChannelMode(), NChannelMode::LeftRight);

    adapter.SetChannelsPerGroup(8);
    Load(state);
    EXPECT_EQ(adapter.GetChannelMode(), NChannelMode::Surround);
    const bool expected[8] = {true, false, true, true, true, true, true, true};
    for (int32_t channel = 0; channel < 8; ++channel)
        EXPECT_EQ(adapter.IsSurroundChannelEnabled(channel), expected[channel]) << channel;
    EXPECT_EQ(Utf8(StoredState().GetAttributeOr("SurroundChannelsEnable", "")), "10111111");
    // Stored again outside surround, the item keeps neither the selection nor an older key.
    adapter.SetChannelMode(NChannelMode::LeftRight);
    state.SetAttribute("EnableSurroundProcessing", "1");
    NStoreContext store(NStoreContext::Direction::Store, state);
    adapter.Store(store);
    EXPECT_EQ(state.FindAttribute("SurroundChannelsEnable"), nullptr);
    EXPECT_EQ(state.FindAttribute("EnableSurroundProcessing"), nullptr);

    // The older key overrides the mode's name.
    NXMLItem older("settings");
    older.SetAttribute("ChannelMode", "Surround");
    older.SetAttribute("EnableSurroundProcessing", "0");
    Load(older);
    EXPECT_EQ(adapter.GetChannelMode(), NChannelMode::LeftRight);
}

// The settings window changes the channel mode and the surround selection on the GUI thread while the
// host stores and loads states on its own.
TEST_F(EffectAdapter, ChannelSettingsChangeWhileAnotherThreadStoresAndLoads) {
    adapter.SetChannelsPerGroup(8);
    NXMLItem surround("settings");
    surround.SetAttribute("ChannelMode", "Surround");
    surround.SetAttribute("SurroundChannelsEnable", "10101010");
    std::atomic<bool> done{false};
    std::thread gui([&] {
        for (int round = 0; !done.load(); ++round) {
            adapter.SetSurroundChannelEnabled(round % 8, round % 3 != 0);
            adapter.SetChannelMode(round % 2 == 0 ? NChannelMode::Surround : NChannelMode::Mid);
        }
    });
    for (int round = 0; round < 20; ++round) {
        NXMLItem saved = StoredState();
        Load(round % 2 == 0 ? surround : saved);
    }
    done = true;
    gui.join();

    Load(surround);
    EXPECT_EQ(adapter.GetChannelMode(), NChannelMode::Surround);
    EXPECT_EQ(Utf8(StoredState().GetAttributeOr("SurroundChannelsEnable", "")), "10101010");
}

TEST_F(EffectAdapter, AStateThatCannotBeReadLeavesTheSettingsAsTheyWere) {
    adapter.SetParameter(0, 0.75, false);
    adapter.GetControllers().controllersEnabled = true;
    adapter.SetChannelMode(NChannelMode::Left);
    const double gain = effect->Gain();
    const size_t setUps = effect->setUps.size();

    NXMLItem broken = StoredState();
    broken.SetAttribute("ChannelMode", "Right");
    broken.SetAttribute("ControllersEnabled", "0");
    broken.SetAttribute("parameterGain", "-12");
    broken.SetAttribute("Broken", "1");
    EXPECT_THROW(Load(broken), NException);
    EXPECT_EQ(effect->Gain(), gain);
    EXPECT_EQ(adapter.GetChannelMode(), NChannelMode::Left);
    EXPECT_TRUE(adapter.GetControllers().controllersEnabled);
    // The channel mode asked for before the load still differs from the one in use: it is set up.
    EXPECT_GT(effect->setUps.size(), setUps);

    // A preset that cannot be read is declined the same way.
    NXMLItem preset("preset");
    preset.SetAttribute("parameterGain", "-12");
    preset.SetAttribute("Broken", "1");
    EXPECT_FALSE(adapter.LoadPreset(preset, nullptr));
    EXPECT_EQ(effect->Gain(), gain);
}

// The effect's last step of a load, which may set up what its commit could not take over ready-made, runs
// once the plug-in's locks are released, after a load that failed too.
TEST_F(EffectAdapter, AStateLoadCompletesTheEffectsLoadOnceTheLocksAreReleased) {
    int completions = 0;
    int underLock = 0;
    TestEffect::onCompleteLoad = [&] {
        ++completions;
        underLock += HostRecorder::LocksHeldElsewhere(adapter) ? 1 : 0;
    };
    NXMLItem state = StoredState();
    Load(state);
    NXMLItem broken = StoredState();
    broken.SetAttribute("Broken", "1");
    EXPECT_THROW(Load(broken), NException);
    TestEffect::onCompleteLoad = nullptr;
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(underLock, 0);
}

TEST_F(EffectAdapter, PresetsHoldNeitherBypassNorChannelMode) {
    NXMLItem preset("preset");
    NStoreContext store(NStoreContext::Direction::Store, preset);
    adapter.StoreSettings(store);
    EXPECT_EQ(preset.FindAttribute("Version"), nullptr);
    EXPECT_EQ(preset.FindAttribute("ChannelMode"), nullptr);
    EXPECT_NE(preset.FindAttribute("parameterGain"), nullptr);
    EXPECT_NE(preset.FindAttribute("CurrentPresetIndex"), nullptr);

    preset.SetAttribute("parameterGain", "6");
    preset.SetAttribute("Bypass", "1");
    preset.SetAttribute("ChannelMode", "Right");
    host.automation.clear();
    EXPECT_TRUE(adapter.GetPresetManager().LoadPresetItem(preset, nullptr));
    EXPECT_DOUBLE_EQ(effect->Gain(), 6.0);
    EXPECT_FALSE(adapter.IsBypassed());
    EXPECT_EQ(adapter.GetChannelMode(), NChannelMode::LeftRight);
    // The host learns every parameter's new value.
    EXPECT_EQ(host.automation.size(), static_cast<size_t>(kAllParameters));
}

TEST_F(EffectAdapter, TriggerParametersStepThroughThePresetsOncePerRise) {
    NSetPresetNameDialog(NameEveryPreset);
    Adapter::PresetManager& presets = adapter.GetPresetManager();
    for (const double gain : {0.25, 0.5, 0.75}) {
        adapter.SetParameter(0, gain, false);
        ASSERT_TRUE(presets.AddPreset());
    }
    presets.SetCurrentPreset(0);
    adapter.SetParameter(0, 0.25, false);
    const int32_t next = kAllParameters - 1;
    const int32_t previous = kAllParameters - 2;
    // Without a window system the adapter's worker loads the preset, off the audio thread; it takes the
    // plug-in lock only to move the loaded settings in.
    const auto current = [&] { return adapter.GetCurrentPreset(); };
    // A host goes on playing meanwhile.
    const auto settle = [&](int32_t expected) {
        for (int waited = 0; waited < 400 && current() != expected; ++waited) {
            NSleep(5);
            Block();
        }
        EXPECT_EQ(current(), expected);
    };

    adapter.SetParameter(next, 0.5, false);
    Block();
    NSleep(60);
    EXPECT_EQ(current(), 0);
    adapter.SetParameter(next, 0.9, false);
    // The block that asks for the step is played with the settings it had: 0.5 at -12 dB.
    EXPECT_NEAR(Block()[0], 0.5f * std::pow(10.0f, -12.0f / 20.0f), 1e-4f);
    settle(1);
    EXPECT_DOUBLE_EQ(effect->Gain(), 0.0);
    EXPECT_NEAR(Block()[0], 0.5f, 1e-4f);
    NSleep(60);
    EXPECT_EQ(current(), 1);
    adapter.SetParameter(next, 0.5, false);
    Block();
    adapter.SetParameter(next, 2.0 / 3.0, false);
    Block();
    settle(2);
    EXPECT_DOUBLE_EQ(effect->Gain(), 12.0);
    // On past the end to the first, and back again.
    adapter.SetParameter(next, 0.5, false);
    Block();
    adapter.SetParameter(next, 1.0, false);
    Block();
    settle(0);
    EXPECT_DOUBLE_EQ(effect->Gain(), -12.0);
    adapter.SetParameter(previous, 1.0, false);
    Block();
    settle(2);
    EXPECT_DOUBLE_EQ(effect->Gain(), 12.0);
    // Two rises in quick succession step twice, whether or not the worker came round between them.
    for (int rise = 0; rise < 2; ++rise) {
        adapter.SetParameter(next, 0.5, false);
        Block();
        adapter.SetParameter(next, 1.0, false);
        Block();
    }
    settle(1);
    EXPECT_DOUBLE_EQ(effect->Gain(), 0.0);
    // No step ever kept a block out.
    EXPECT_EQ(adapter.GetBusyBlockCount(), 0);
}

TEST_F(EffectAdapter, PanicWaitsWhileAnotherThreadHoldsTheEditorLock) {
    const size_t setUps = effect->setUps.size();
    std::atomic<bool> done{false};
    std::thread gui;
    {
        // The editor is being made or rebuilt elsewhere.
        NSynchronizerLocker editor(adapter.GetEditorLock());
        gui = std::thread([&] {
            adapter.Panic();
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(done);
    }
    gui.join();
    EXPECT_EQ(effect->setUps.size(), setUps + 1);
}

/// Runs `afterLoad` where the preset manager repaints after a load, before its step ends.
class HookedDisplay final : public NPresetDisplay {
public:
    NObject* GetPresetParent() noexcept override { return nullptr; }
    void RepaintAfterPreset() override { afterLoad(); }
    std::function<void()> afterLoad;
};

TEST_F(EffectAdapter, AStateStoredWhileTheEditorStepsPresetsHasTheLoadedSettingsWithTheirIndex) {
    Adapter::PresetManager& presets = AddTwoPresets();
    adapter.SetParameter(0, 0.25, false);

    // A host stores the state on its own thread just as the step's load is done; it may wait for the
    // step, which goes on meanwhile.
    NXMLItem stored;
    std::atomic<bool> done{false};
    std::thread hostThread;
    HookedDisplay display;
    display.afterLoad = [&] {
        hostThread = std::thread([&] {
            stored = StoredState();
            done = true;
        });
        for (int waited = 0; waited < 50 && !done; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    NPresetDisplay* kept = presets.GetDisplay();
    presets.SetDisplay(&display);
    // What the editor's "next" arrow does.
    EXPECT_TRUE(presets.StepPreset(nullptr, 1));
    presets.SetDisplay(kept);
    hostThread.join();

    ASSERT_NE(stored.FindAttribute("CurrentPresetIndex"), nullptr);
    EXPECT_EQ(Utf8(stored.FindAttribute("CurrentPresetIndex")->value), "1");
    EXPECT_DOUBLE_EQ(effect->Gain(), 12.0);
    ASSERT_NE(stored.FindAttribute("parameterGain"), nullptr);
    EXPECT_DOUBLE_EQ(std::stod(Utf8(stored.FindAttribute("parameterGain")->value)), 12.0);
}

// A host that, while it is told of a preset's values or of the latency they give, waits for its own thread
// storing the state (as hosts that guard those calls and their state calls with one lock of theirs do) is
// not kept waiting by the preset change that called it.
TEST_F(EffectAdapter, TheHostIsToldOfALoadedPresetWithThePresetLockFree) {
    Adapter::PresetManager& presets = AddTwoPresets();
    const NXMLItem second = StoredPreset(1);
    const std::pair<const char*, std::function<bool()>> loads[] = {
        {"next", [&] { return presets.StepPreset(nullptr, 1); }},
        {"by index", [&] { return presets.LoadPresetByIndex(nullptr, 1); }},
        {"random", [&] { return presets.SelectRandomPreset(nullptr); }},
        {"as current", [&] { return presets.LoadPresetAsCurrent(second, 1, nullptr); }}};
    int32_t latency = 0;
    for (const auto& [name, load] : loads) {
        presets.SetCurrentPreset(0);
        adapter.SetParameter(0, 0.5, false);
        // Each load gives the effect a new latency, which the host is told of first.
        TestEffect::latencyOnUpdate = latency += 32;
        const int reportsBefore = host.latencyReports;
        bool storedMeanwhile = false;
        std::future<NXMLItem> stored;
        host.onLatency = host.onAutomation = [&] {
            if (stored.valid())
                return;
            stored = std::async(std::launch::async, [&] { return StoredState(); });
            storedMeanwhile = stored.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
        };
        EXPECT_TRUE(load()) << name;
        host.onLatency = host.onAutomation = nullptr;
        EXPECT_EQ(host.latencyReports, reportsBefore + 1) << name;
        EXPECT_EQ(adapter.GetLatency(), latency) << name;
        ASSERT_TRUE(stored.valid()) << name;
        const NXMLItem state = stored.get();
        EXPECT_TRUE(storedMeanwhile) << name;
        // What the host stored has the loaded settings with their index.
        const int32_t index = presets.GetCurrentPreset();
        EXPECT_EQ(Utf8(state.GetAttributeOr("CurrentPresetIndex", "")), std::to_string(index)) << name;
        EXPECT_DOUBLE_EQ(std::stod(Utf8(state.GetAttributeOr("parameterGain", ""))),
                         index == 0 ? -12.0 : 12.0)
            << name;
    }
}

// A preset that fails to load after its values went in leaves the settings from before, whose undoing gave
// the effect a new latency here: the host hears of it at once, with every lock free, not with a later load.
TEST_F(EffectAdapter, APresetThatFailsToLoadReportsTheLatencyItLeft) {
    Adapter::PresetManager& presets = AddTwoPresets();
    const NXMLItem second = StoredPreset(1);
    const std::pair<const char*, std::function<bool()>> loads[] = {
        {"next", [&] { return presets.StepPreset(nullptr, 1); }},
        {"by index", [&] { return presets.LoadPresetByIndex(nullptr, 1); }},
        {"as current", [&] { return presets.LoadPresetAsCurrent(second, 1, nullptr); }},
        {"item", [&] { return presets.LoadPresetItem(second, nullptr); }}};
    host.watched = &adapter;
    int32_t latency = 0;
    for (const auto& [name, load] : loads) {
        presets.SetCurrentPreset(0);
        adapter.SetParameter(0, 0.5, false);
        TestEffect::latencyOnUpdate = latency += 32;
        bool failed = false;
        TestEffect::onLoaded = [&] {
            if (!failed) {
                failed = true;
                throw NException("The preset is damaged.");
            }
        };
        const int reportsBefore = host.latencyReports;
        EXPECT_FALSE(load()) << name;
        TestEffect::onLoaded = nullptr;
        EXPECT_TRUE(failed) << name;
        EXPECT_DOUBLE_EQ(adapter.GetParameter(0), 0.5) << name;
        EXPECT_EQ(presets.GetCurrentPreset(), 0) << name;
        EXPECT_EQ(host.latencyReports, reportsBefore + 1) << name;
        EXPECT_EQ(adapter.GetLatency(), latency) << name;
    }
    EXPECT_EQ(host.reportsUnderLock, 0);
}

TEST_F(EffectAdapter, WithAWindowSystemPresetStepsAndLearningHappenOnTheGUIThread) {
    Adapter::PresetManager& presets = AddTwoPresets();
    testsupport::WindowSystem windows;
    Learner learner;
    adapter.GetControllerLearnEvent().AddHandler(&learner, &Learner::OnLearn);
    adapter.GetNoteLearnEvent().AddHandler(&learner, &Learner::OnLearn);

    adapter.SetParameter(kAllParameters - 1, 1.0, false);
    // The block is not interrupted: the step waits for the worker, which posts it to the GUI thread.
    EXPECT_NE(Block()[0], 0.0f);
    EXPECT_EQ(presets.GetCurrentPreset(), 0);

    // Learning goes on while the controllers are off; the worker posts what was learned.
    const uint8_t controller[4] = {0xB2, 21, 5, 0};
    const uint8_t note[4] = {0x93, 64, 100, 0};
    const auto learn = [&](size_t count) {
        for (int wait = 0; wait < 200 && (learner.learned.size() < count || presets.GetCurrentPreset() != 1);
             ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            gEventProcessor.ProcessEvents();
        }
    };
    adapter.ProcessMIDIEvent(0, controller);
    learn(1);
    adapter.ProcessMIDIEvent(0, note);
    learn(3);
    EXPECT_GT(windows.executeRequests.load(), 0);
    EXPECT_EQ(presets.GetCurrentPreset(), 1);
    EXPECT_DOUBLE_EQ(effect->Gain(), 12.0);
    const std::vector<std::array<int, 2>> expected = {{3, 21}, {4, NMIDISource::kVelocityOn}, {4, 64}};
    EXPECT_EQ(learner.learned, expected);
}

TEST_F(EffectAdapter, AControllerSweptWhileLearningWaitsAsOneNoticeAndIsLearnedAsItsLatestMessage) {
    testsupport::WindowSystem windows;
    Learner learner;
    adapter.GetControllerLearnEvent().AddHandler(&learner, &Learner::OnLearn);
    const auto sweep = [&](int first) {
        for (int value = first; value < first + 1000; ++value) {
            const uint8_t message[4] = {0xB0, 7, static_cast<uint8_t>(value & 0x7F), 0};
            adapter.ProcessMIDIEvent(0, message);
            if (value % 100 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    sweep(0);
    const uint8_t last[4] = {0xB4, 11, 1, 0};
    adapter.ProcessMIDIEvent(0, last);
    // However many rounds the worker made meanwhile, one notice waits for the GUI thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(gEventProcessor.GetPendingCount(), 1);
    gEventProcessor.ProcessEvents();
    const std::vector<std::array<int, 2>> latest = {{5, 11}};
    EXPECT_EQ(learner.learned, latest);

    // Nothing is learned twice, and a message after the delivery gets a notice of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(gEventProcessor.GetPendingCount(), 0);
    adapter.ProcessMIDIEvent(0, last);
    for (int wait = 0; wait < 200 && learner.learned.size() < 2; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        gEventProcessor.ProcessEvents();
    }
    EXPECT_EQ(learner.learned.size(), 2U);
}

TEST_F(EffectAdapter, MIDIMovesParametersThroughTheControllers) {
    NMIDIController& entry = adapter.GetControllers().controllers[0];
    entry.enabled.toggle.value = true;
    entry.source = 20;
    entry.parameterIndex = 1;
    entry.value.number.value = 0.2;
    entry.maxValue.number.value = 0.6;
    const uint8_t high[4] = {0xB0, 20, 127, 0};
    adapter.ProcessMIDIEvent(0, high);
    EXPECT_DOUBLE_EQ(effect->Mix(), 1.0);
    adapter.GetControllers().controllersEnabled = true;
    adapter.ProcessMIDIEvent(0, high);
    EXPECT_NEAR(effect->Mix(), 0.6, 1e-12);
    entry.source = NMIDISource::kVelocityOn;
    const uint8_t noteOn[4] = {0x95, 60, 1, 0};
    adapter.ProcessMIDIEvent(0, noteOn);
    EXPECT_NEAR(effect->Mix(), 0.2, 1e-12);
}

TEST_F(EffectAdapter, SteadyBlocksWithMIDIControlAllocateNothing) {
    NMIDIController& entry = adapter.GetControllers().controllers[0];
    entry.enabled.toggle.value = true;
    entry.source = 20;
    entry.parameterIndex = 0;
    adapter.GetControllers().controllersEnabled = true;
    std::vector<float> in(kFrames, 0.5f), out(kFrames);
    const float* inputs[NAudioPlugin::kGroupStride] = {in.data(), in.data()};
    float* outputs[NAudioPlugin::kGroupStride] = {out.data(), out.data()};
    const auto run = [&](int blocks) {
        for (int block = 0; block < blocks; ++block) {
            const uint8_t controller[4] = {0xB0, 20, static_cast<uint8_t>(block % 128), 0};
            const uint8_t note[4] = {0x90, static_cast<uint8_t>(block % 128), 100, 0};
            adapter.ProcessMIDIEvent(0, controller);
            adapter.ProcessMIDIEvent(0, note);
            adapter.SetParameter(kAllParameters - 1, (block % 2) * 0.5, false);
            adapter.ProcessAudio(inputs, outputs, kFrames, true);
        }
    };
    run(4);
    ffttest::AllocationCounter counter;
    run(100);
    EXPECT_EQ(counter.Count(), 0);
}

TEST_F(EffectAdapter, RandomSettingsReachTheHostAndLeaveMIDISettingsAlone) {
    const double gain = effect->Gain();
    const double mix = effect->Mix();
    host.automation.clear();
    adapter.GenerateRandomSettings(1.0);
    EXPECT_TRUE(effect->Gain() != gain || effect->Mix() != mix);
    EXPECT_EQ(host.automation.size(), static_cast<size_t>(kAllParameters));
    for (const NMIDIController& entry : adapter.GetControllers().controllers)
        EXPECT_FALSE(entry.IsEnabled());
    EXPECT_EQ(adapter.GetParameter(kAllParameters - 1), 0.0);
}

TEST_F(EffectAdapter, RandomPresetsNeedTwoPresetsToMix) {
    NSetPresetNameDialog(NameEveryPreset);
    Adapter::PresetManager& presets = adapter.GetPresetManager();
    adapter.SetParameter(0, 0.25, false);
    ASSERT_TRUE(presets.AddPreset());
    const double gain = effect->Gain();
    host.automation.clear();
    EXPECT_EQ(adapter.GenerateRandomSettingsSmart(), 0);
    EXPECT_EQ(effect->Gain(), gain);
    EXPECT_TRUE(host.automation.empty());

    for (const double value : {0.5, 0.75}) {
        adapter.SetParameter(0, value, false);
        ASSERT_TRUE(presets.AddPreset());
    }
    EXPECT_EQ(adapter.GenerateRandomSettingsSmart(), 3);
    // Every mixed gain is one of the stored ones.
    EXPECT_TRUE(effect->Gain() == -12.0 || effect->Gain() == 0.0 || effect->Gain() == 12.0) << effect->Gain();
    EXPECT_FALSE(host.automation.empty());
}

// Random presets tell the host of their values once, after every lock of the plug-in is released: a host
// that waits inside its automation call for its own thread storing the state is not kept waiting.
TEST_F(EffectAdapter, RandomPresetsTellTheHostOnceWithTheLocksFree) {
    AddTwoPresets();
    host.watched = &adapter;
    host.automation.clear();
    // The mixture's load changes the latency before the set-up that follows it.
    TestEffect::latencyOnUpdate = 96;
    const int reportsBefore = host.latencyReports;
    bool storedMeanwhile = false;
    bool locksFree = false;
    std::future<NXMLItem> stored;
    host.onAutomation = [&] {
        if (stored.valid())
            return;
        locksFree = !HostRecorder::LocksHeldElsewhere(adapter);
        stored = std::async(std::launch::async, [&] { return StoredState(); });
        storedMeanwhile = stored.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    };
    EXPECT_EQ(adapter.GenerateRandomSettingsSmart(), 2);
    host.onAutomation = nullptr;
    ASSERT_TRUE(stored.valid());
    stored.get();
    EXPECT_TRUE(storedMeanwhile);
    EXPECT_TRUE(locksFree);
    EXPECT_EQ(host.automation.size(), static_cast<size_t>(kAllParameters));
    EXPECT_EQ(host.latencyReports, reportsBefore + 1);
    EXPECT_EQ(adapter.GetLatency(), 96);
    EXPECT_EQ(host.reportsUnderLock, 0);
}

// Loads that keep the processing set-up move their settings in between two blocks: none is kept out.
TEST_F(EffectAdapter, BlocksGoOnWhileAnotherThreadSetsStoresAndLoads) {
    adapter.InitProcessing();
    NXMLItem state = StoredState();
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::atomic<int> silent{0};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::vector<float> in(kFrames, 0.5f), out(kFrames);
        const float* inputs[NAudioPlugin::kGroupStride] = {in.data(), in.data()};
        float* outputs[NAudioPlugin::kGroupStride] = {out.data(), out.data()};
        const uint8_t controller[4] = {0xB0, 20, 64, 0};
        while (!done.load()) {
            adapter.ProcessMIDIEvent(0, controller);
            adapter.ProcessAudio(inputs, outputs, kFrames, true);
            for (const float sample : out)
                if (!std::isfinite(sample))
                    finite = false;
            silent += out[kFrames - 1] == 0.0f ? 1 : 0;
            ++blocks;
        }
    });
    for (int round = 0; round < 50; ++round) {
        adapter.SetParameter(0, (round % 10) / 10.0, false);
        adapter.SetParameter(kAllParameters - 1, round % 2, false);
        NXMLItem saved = StoredState();
        Load(round % 2 == 0 ? state : saved);
    }
    while (blocks.load() < 10)
        std::this_thread::yield();
    done = true;
    audio.join();
    EXPECT_TRUE(finite.load());
    EXPECT_EQ(silent.load(), 0);
    EXPECT_EQ(adapter.GetBusyBlockCount(), 0);
}

TEST_F(EffectAdapter, GainCorrectionAddsDecibelsToTheGainParameter) {
    EXPECT_FALSE(adapter.ApplyGainCorrection(0.0));
    EXPECT_FALSE(adapter.ApplyGainCorrection(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(adapter.ApplyGainCorrection(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(effect->Gain(), 0.0);
    EXPECT_TRUE(adapter.ApplyGainCorrection(2.0));
    EXPECT_NEAR(effect->Gain(), static_cast<double>(20.0L * std::log10(2.0L)), 1e-12);
    EXPECT_TRUE(adapter.ApplyGainCorrection(1000.0));
    EXPECT_EQ(effect->Gain(), 24.0);
}

} // namespace
