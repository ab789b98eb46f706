/*
 * Checks what the adapter answers when a host reads its record, sends it requests or sets
 * parameters outside of audio processing. Most tests build an AdapterFixture from a layout,
 * sometimes with a host version, then compare the answers and what the test plug-in noted.
 * Out-of-range indices, null pointers and NaN are tried beside the valid cases. The last tests
 * count plug-ins and module users to show that neither closing nor a failed construction leaves
 * anything behind.
 */
#include "VSTTestSupport.h"

#include "data/module/NLibraryEntry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using namespace vst2test;
using nt::vst2::EffectOpcode;

TEST(VSTAdapter, RecordDescribesAReplacingEffectWithChunksAndNoEditor) {
    TestPlugin::Layout layout;
    layout.latency = 2048;
    AdapterFixture f(layout);
    const nt::vst2::Effect& e = *f.effect;
    EXPECT_EQ(e.magic, nt::vst2::FourCharacters('V', 's', 't', 'P'));
    EXPECT_EQ(e.uniqueId, 0x4E54715A) << "NTqZ, first character in the high byte";
    EXPECT_EQ(e.flags, nt::vst2::kFlagCanReplace | nt::vst2::kFlagProgramsAreChunks);
    EXPECT_EQ(e.programCount, 0);
    EXPECT_EQ(e.parameterCount, TestPlugin::kParameters);
    EXPECT_EQ(e.inputCount, 2);
    EXPECT_EQ(e.outputCount, 2);
    EXPECT_EQ(e.initialDelay, 2048);
    // A lower bound only, since reporting more than once while being built is allowed.
    EXPECT_GE(f.host.ioChanged, 1) << "the latency was reported";
    EXPECT_EQ(f.plugin->GetHostFormat(), NString("VST"));
    EXPECT_EQ(f.plugin->GetHostAdapter(), f.adapter);

    EXPECT_EQ(f.Dispatch(EffectOpcode::Identify), nt::vst2::FourCharacters('N', 'v', 'E', 'f'));
    EXPECT_EQ(f.Dispatch(EffectOpcode::GetVstVersion), 2400);
    EXPECT_EQ(f.Dispatch(EffectOpcode::GetVendorVersion), 1);
    EXPECT_EQ(f.Dispatch(EffectOpcode::GetPlugCategory), 0);
    EXPECT_EQ(f.Dispatch(EffectOpcode::GetCurrentMidiProgram), -1);
    // The given number itself is the answer.
    EXPECT_EQ(f.Dispatch(EffectOpcode::SetTotalSamplesToProcess, 0, 12345), 12345);
    EXPECT_EQ(f.Dispatch(EffectOpcode::GetTailSize), 0);
    EXPECT_EQ(f.Dispatch(EffectOpcode::SetBypass, 0, 1), 0);
    EXPECT_EQ(f.Dispatch(EffectOpcode::EditorOpen), 0);
    // Starts as a non-null pointer, so that the null below proves the request cleared it and did
    // not just leave it alone.
    void* rect = &rect;
    EXPECT_EQ(f.Dispatch(EffectOpcode::EditorGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(rect, nullptr);
    // A number without a known request must answer 0 as well.
    EXPECT_EQ(f.Dispatch(static_cast<EffectOpcode>(4711)), 0);
    EXPECT_EQ(f.adapter->getAutomationState(), nt::vst2::kAutomationReadWrite);
}

TEST(VSTAdapter, SynthFlagAndCategoryForAMidiPlugInWithoutInputs) {
    TestPlugin::Layout layout;
    layout.inputs = 0;
    layout.midiIn = true;
    AdapterFixture f(layout);
    EXPECT_NE(f.effect->flags & nt::vst2::kFlagIsSynth, 0);
    // The category is 2 here, against 0 for the plain effect in the test above; the synth flag and
    // the category have to agree.
    EXPECT_EQ(f.Dispatch(EffectOpcode::GetPlugCategory), 2);
    EXPECT_GE(f.host.wantMidi, 1) << "a synth asks for MIDI when resumed";
}

TEST(VSTAdapter, OldHostsGetTheOldChannelLayouts) {
    const struct {
        intptr_t version;
        int32_t inputs, outputs, perGroup;
        int32_t expectedInputs, expectedOutputs, expectedPerGroup;
    } cases[] = {
        {2400, 16, 8, 8, 16, 8, 8}, {2200, 4, 2, 2, 4, 2, 2}, {2200, 16, 8, 8, 4, 2, 2},
        {0, 1, 2, 2, 2, 2, 2}, // no answer counts as 1: the oldest hosts see at least two inputs
        {1, 1, 2, 1, 2, 2, 2},
    };
    for (const auto& c : cases) {
        TestPlugin::Layout layout;
        layout.inputs = c.inputs;
        layout.outputs = c.outputs;
        layout.perGroup = c.perGroup;
        AdapterFixture f(layout, c.version);
        EXPECT_EQ(f.effect->inputCount, c.expectedInputs) << c.version << " " << c.inputs;
        EXPECT_EQ(f.effect->outputCount, c.expectedOutputs) << c.version << " " << c.inputs;
        // The plug-in has to be told the reduced group size too, otherwise it would regroup
        // channels differently from what the record announces.
        EXPECT_EQ(f.plugin->GetChannelsPerGroup(), c.expectedPerGroup) << c.version << " " << c.inputs;
        // The record may announce more inputs than the layout has, 2 against 1 in the fourth case,
        // but the list of names must not grow with it.
        EXPECT_LE(f.plugin->GetInputChannelNames().GetCount(), c.inputs) << "cutting never lengthens";
    }
}

TEST(VSTAdapter, TextsAreCutToTheHostsBuffers) {
    AdapterFixture f;
    EXPECT_EQ(f.Text(EffectOpcode::GetEffectName), "NTessella");
    EXPECT_EQ(f.Text(EffectOpcode::GetProductString), "NTessella");
    EXPECT_EQ(f.Text(EffectOpcode::GetVendorString), "Nimbrel");
    // The answer 1 tells the host that a name was written. The temporary buffer lives until the
    // call has returned.
    EXPECT_EQ(f.Dispatch(EffectOpcode::GetEffectName, 0, 0, std::vector<char>(32).data()), 1);

    EXPECT_EQ(f.Text(EffectOpcode::GetParameterName, 0), "Gain");
    EXPECT_EQ(f.Text(EffectOpcode::GetParameterName, 1), "Envelope point 12 smooth") << "24 characters";
    EXPECT_EQ(f.Text(EffectOpcode::GetParameterLabel, 0), "dB");
    const std::string display = f.Text(EffectOpcode::GetParameterDisplay, 0);
    // One less than the buffer, the last place being the terminator: the test plug-in's display
    // text is long enough to be cut.
    EXPECT_EQ(display.size(), size_t(nt::vst2::kParameterTextSize - 1));
    // One below the first, one past the last and one far beyond: each gives an empty text or 0 and
    // must not reach the plug-in's parameters.
    for (const int32_t index : {-1, TestPlugin::kParameters, 1 << 30}) {
        EXPECT_EQ(f.Text(EffectOpcode::GetParameterName, index), "") << index;
        EXPECT_EQ(f.Text(EffectOpcode::GetParameterDisplay, index), "") << index;
        EXPECT_EQ(f.Dispatch(EffectOpcode::CanBeAutomated, index), 0) << index;
    }
    EXPECT_EQ(f.Dispatch(EffectOpcode::CanBeAutomated, 2), 1);
    EXPECT_EQ(f.Text(EffectOpcode::GetProgramName), "");
}

TEST(VSTAdapter, CanDoAnswersExactTextsOnly) {
    // Three answers are possible: 1 for yes, -1 for a known ability that is missing and 0 for a
    // text that is not known. A difference in case alone is enough for 0, as with Bypass.
    const struct {
        const char* text;
        intptr_t withoutMidi;
        intptr_t withMidiIn;
    } cases[] = {
        {"receiveVstMidiEvent", -1, 1},
        {"receiveVstEvents", -1, 1},
        {"sendVstMidiEvent", -1, -1},
        {"plugAsChannelInsert", 1, 1},
        {"canMono", 1, 1},
        {"receiveVstTimeInfo", 1, 1},
        {"bypass", -1, -1},
        {"Bypass", 0, 0},
        {"canmono", 0, 0},
        {"", 0, 0},
        {"offline", 0, 0},
    };
    AdapterFixture plain;
    TestPlugin::Layout midi;
    midi.midiIn = true;
    AdapterFixture withMidi(midi);
    for (const auto& c : cases) {
        EXPECT_EQ(plain.Dispatch(EffectOpcode::CanDo, 0, 0, const_cast<char*>(c.text)), c.withoutMidi)
            << c.text;
        EXPECT_EQ(withMidi.Dispatch(EffectOpcode::CanDo, 0, 0, const_cast<char*>(c.text)), c.withMidiIn)
            << c.text;
    }
    EXPECT_EQ(plain.Dispatch(EffectOpcode::CanDo), 0) << "no text";
}

TEST(VSTAdapter, ParameterSetsAreCheckedClampedAndPassedUnderThePluginLock) {
    AdapterFixture f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Six calls follow and three reach the plug-in: 0.25 as it is, 1.5 lowered to 1.0 and -3.0
    // raised to 0.0. The NaN and the two indices out of range are dropped.
    f.effect->setParameter(f.effect, 1, 0.25f);
    f.effect->setParameter(f.effect, 2, 1.5f);
    f.effect->setParameter(f.effect, 0, -3.0f);
    f.effect->setParameter(f.effect, 0, nan);
    f.effect->setParameter(f.effect, -1, 0.5f);
    f.effect->setParameter(f.effect, TestPlugin::kParameters, 0.5f);
    ASSERT_EQ(f.plugin->sets.size(), 3u);
    EXPECT_EQ(f.plugin->sets[0].index, 1);
    EXPECT_DOUBLE_EQ(f.plugin->sets[0].value, 0.25);
    EXPECT_DOUBLE_EQ(f.plugin->sets[1].value, 1.0);
    EXPECT_DOUBLE_EQ(f.plugin->sets[2].value, 0.0);
    EXPECT_FLOAT_EQ(f.effect->getParameter(f.effect, 1), 0.25f);
    // Reading outside the range gives 0 and not an error.
    EXPECT_EQ(f.effect->getParameter(f.effect, -7), 0.0f);
    EXPECT_EQ(f.effect->getParameter(f.effect, TestPlugin::kParameters), 0.0f);
}

TEST(VSTAdapter, SampleRatesUpTo100HzDoNotReachThePlugIn) {
    AdapterFixture f;
    const int32_t before = f.plugin->initCount;
    // Exactly 100 is still refused; the limit itself does not belong to the accepted rates.
    f.Dispatch(EffectOpcode::SetSampleRate, 0, 0, nullptr, 100.0f);
    EXPECT_EQ(f.plugin->initCount, before);
    EXPECT_NE(f.plugin->GetHostSampleRate(), 100.0);
    // NaN fails every comparison except inequality, so a test for rates that are too low would let
    // it through; it needs to be refused too.
    f.Dispatch(EffectOpcode::SetSampleRate, 0, 0, nullptr, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(f.plugin->initCount, before);
    f.Dispatch(EffectOpcode::SetSampleRate, 0, 0, nullptr, 100.1f);
    EXPECT_EQ(f.plugin->initCount, before + 1);
    // The rate travels as a float, so the expected value is the widened 100.1f, which is not the
    // same double as 100.1.
    EXPECT_DOUBLE_EQ(f.plugin->GetHostSampleRate(), static_cast<double>(100.1f));
    f.Dispatch(EffectOpcode::MainsChanged, 0, 0);
    EXPECT_EQ(f.plugin->initCount, before + 1) << "switching off does nothing";
    f.Dispatch(EffectOpcode::MainsChanged, 0, 1);
    EXPECT_EQ(f.plugin->initCount, before + 2) << "switching on initialises";
}

// Uses the last valid index, 7 of 8, and the ones just outside, -1 and 8. The label counts from 0
// like the index, so the eighth output is "Out 7".
TEST(VSTAdapter, PinPropertiesFollowTheChannelsPerGroup) {
    const struct {
        int32_t perGroup;
        int32_t flags;
        int32_t arrangement;
    } cases[] = {{1, 1, 0}, {2, 3, 1}, {8, 5, 25}};
    for (const auto& c : cases) {
        TestPlugin::Layout layout;
        layout.inputs = layout.outputs = 8;
        layout.perGroup = c.perGroup;
        AdapterFixture f(layout);
        nt::vst2::PinProperties pin{};
        ASSERT_EQ(f.Dispatch(EffectOpcode::GetOutputProperties, 7, 0, &pin), 1) << c.perGroup;
        EXPECT_STREQ(pin.label, "Out 7");
        EXPECT_EQ(pin.flags, c.flags) << c.perGroup;
        EXPECT_EQ(pin.arrangementType, c.arrangement) << c.perGroup;
        for (const int32_t index : {-1, 8})
            EXPECT_EQ(f.Dispatch(EffectOpcode::GetInputProperties, index, 0, &pin), 0) << index;
        // A valid index without a place to write the answer is refused as well.
        EXPECT_EQ(f.Dispatch(EffectOpcode::GetInputProperties, 0, 0, nullptr), 0);
    }
}

TEST(VSTAdapter, SpeakerArrangementsSetTheChannelCountsWithinTheGroup) {
    TestPlugin::Layout layout;
    layout.inputs = layout.outputs = 8;
    layout.perGroup = 8;
    AdapterFixture f(layout);
    // The second number is the channel count, and it alone decides here: up to 8 fits the group, 9
    // and -1 do not.
    nt::vst2::SpeakerArrangementHead six{0, 6}, two{1, 2}, nine{0, 9}, negative{0, -1};
    const auto set = [&](nt::vst2::SpeakerArrangementHead* in, nt::vst2::SpeakerArrangementHead* out) {
        // The input arrangement travels as a number in the value argument and the output
        // arrangement as the pointer.
        return f.Dispatch(EffectOpcode::SetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(in), out);
    };
    EXPECT_EQ(set(&six, &two), 1);
    EXPECT_EQ(f.plugin->GetHostInputChannels(), 6);
    EXPECT_EQ(f.plugin->GetHostOutputChannels(), 2);
    // Follows the accepted 6 and 2, so the 6 below is the count kept from before, while the
    // outputs go from 2 to 1.
    EXPECT_EQ(set(nullptr, nullptr), 1) << "without inputs the input count stays, one output";
    EXPECT_EQ(f.plugin->GetHostInputChannels(), 6);
    EXPECT_EQ(f.plugin->GetHostOutputChannels(), 1);
    EXPECT_EQ(set(&nine, &two), 0);
    EXPECT_EQ(set(&two, &nine), 0);
    EXPECT_EQ(set(&negative, &two), 0);
    EXPECT_EQ(f.plugin->GetHostOutputChannels(), 1) << "a refused arrangement sets nothing";

    // Both start as valid pointers, so the nulls afterwards show that the request clears them
    // although it answers 0.
    nt::vst2::SpeakerArrangementHead* in = &six;
    nt::vst2::SpeakerArrangementHead* out = &six;
    EXPECT_EQ(f.Dispatch(EffectOpcode::GetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out), 0);
    EXPECT_EQ(in, nullptr);
    EXPECT_EQ(out, nullptr);
}

TEST(VSTAdapter, ClosingDeletesThePlugInAndGivesUpTheModuleShare) {
    // Taken before the fixture exists, because other users of the module may be counted already;
    // only the difference matters.
    const int32_t users = NModuleUser::GetCount();
    {
        AdapterFixture f;
        EXPECT_EQ(TestPlugin::alive, 1);
        EXPECT_EQ(NModuleUser::GetCount(), users + 1);
    }
    // The fixture has gone out of scope here, so its plug-in must be deleted and its share given
    // back.
    EXPECT_EQ(TestPlugin::alive, 0);
    EXPECT_EQ(NModuleUser::GetCount(), users);
    EXPECT_EQ(NAudioPluginVSTAdapter::FromEffect(nullptr), nullptr);
}

/// A plug-in whose processing cannot be set up; it notes the host adapter it still has at its end.
class FailingPlugin : public TestPlugin {
public:
    // Keeps a reference, since the result has to be read after the plug-in is gone; the optional
    // must outlive the plug-in.
    explicit FailingPlugin(std::optional<NAudioPluginAdapter*>& adapterAtEnd) : adapterAtEnd_(adapterAtEnd) {}
    // Tells three outcomes apart: an empty optional means the destructor never ran, null that the
    // adapter was detached first, and a pointer that it was still attached. It runs before the
    // base's destructor, so the adapter can still be asked for.
    ~FailingPlugin() override { adapterAtEnd_ = GetHostAdapter(); }
    void InitProcessing() override { throw NException(NString("No processing.")); }

private:
    std::optional<NAudioPluginAdapter*>& adapterAtEnd_;
};

TEST(VSTAdapter, AFailingSetUpDestroysTheHalfBuiltInstance) {
    std::optional<NAudioPluginAdapter*> adapterAtEnd;
    const int32_t users = NModuleUser::GetCount();
    FakeHost host;
    // Set before the construction, during which the adapter may already call the host, and cleared
    // once both attempts are over.
    FakeHost::current = &host;
    // When a constructor throws, the destructor of that object does not run. Deleting the plug-in
    // and giving back the module share must therefore happen on the way out of the constructor.
    EXPECT_THROW(NAudioPluginVSTAdapter(&FakeHost::Callback, std::make_unique<FailingPlugin>(adapterAtEnd)),
                 NException);
    // A missing plug-in ends in the same exception, and its share is covered by the count below.
    EXPECT_THROW(NAudioPluginVSTAdapter(&FakeHost::Callback, nullptr), NException);
    FakeHost::current = nullptr;
    ASSERT_TRUE(adapterAtEnd.has_value()) << "the plug-in was deleted";
    // Relies on the check above, as an empty optional must not be dereferenced.
    EXPECT_EQ(*adapterAtEnd, nullptr) << "the plug-in cannot call the half-built adapter";
    EXPECT_EQ(TestPlugin::alive, 0);
    EXPECT_EQ(NModuleUser::GetCount(), users);
}

} // namespace
