/*
 * Checks the component and processor side of the VST3 adapter through the interfaces a host uses:
 * its life cycle, buses, speaker arrangements, processing set-up, state and connections. A holder
 * is built around a test plug-in and called as a host would call it, and the answers are compared
 * with what the plug-in was told. Tables of cases build a new adapter for each row, so no row
 * starts from what an earlier one negotiated. Small local subclasses of the plug-in and the stream
 * throw or refuse, which shows how failures turn into result codes.
 */
#include "VST3TestHost.h"

#include "data/module/NLibraryEntry.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vst3test;

// Turns a refused `getBusInfo` into the text "(none)", so one comparison covers both a bus's name
// and its absence.
std::u16string BusName(vst3::IComponent& component, int32_t type, int32_t direction, int32_t index) {
    vst3::BusInfo info{};
    if (component.getBusInfo(type, direction, index, info) != vst3::kResultTrue)
        return u"(none)";
    return info.name;
}

TEST(VST3Component, CountsAsAModuleUserFromConstructionOn) {
    // The count is compared with its value at the start, because other objects in the process may
    // be counted as well.
    const int32_t users = NModuleUser::GetCount();
    {
        // Never initialised: its release must not take the module from under other instances.
        AdapterHolder never;
        EXPECT_EQ(NModuleUser::GetCount(), users + 1);
    }
    EXPECT_EQ(NModuleUser::GetCount(), users);
}

TEST(VST3Component, InitialisesOnceThroughEitherSide) {
    AdapterHolder adapter;
    // Read with the holder already built, so the equal count at the end shows that neither
    // initialisation adds a user of its own.
    const int32_t users = NModuleUser::GetCount();
    HostApplication host;
    ASSERT_EQ(adapter.Component().initialize(&host), vst3::kResultOk);
    EXPECT_EQ(adapter->GetHostName(), NString("Test Host"));
    EXPECT_EQ(host.references.load(), 1u) << "the host application is released after reading its name";
    EXPECT_EQ(adapter.plugin->GetHostFormat(), NString("VST3"));
    // Cast to the base the plug-in stores: pointers to different bases of one object can hold
    // different addresses, so both sides must have the same type.
    EXPECT_EQ(adapter.plugin->GetHostAdapter(), static_cast<NAudioPluginAdapter*>(adapter.adapter));

    // The second call comes through the controller and without a host. It succeeds, and the checks
    // below show that buses, parameters and the host name read before are still there.
    ASSERT_EQ(adapter.Controller().initialize(nullptr), vst3::kResultOk);
    // The plug-in's own parameters, then one for bypass and 130 for MIDI controllers; with five of
    // its own that makes 136.
    EXPECT_EQ(adapter.Controller().getParameterCount(), TestParameters::kCount + 1 + 130);
    EXPECT_EQ(adapter.Component().getBusCount(vst3::kAudio, vst3::kInput), 1);
    EXPECT_EQ(adapter->GetHostName(), NString("Test Host"));
    EXPECT_EQ(NModuleUser::GetCount(), users);
}

TEST(VST3Component, InitialiseAndActivateAnswerAFailureWhenProcessingCannotBeSetUp) {
    // Throws from the processing set-up for as long as `fail` is set. It starts set, so the first
    // initialisation already meets the exception, which has to reach the host as a result code and
    // not as a C++ exception.
    class FailingSetUp final : public TestPlugin {
    public:
        void InitProcessing() override {
            if (fail)
                throw NException(NString("No processing."));
            TestPlugin::InitProcessing();
        }
        bool fail = true;
    };
    auto owned = std::make_unique<FailingSetUp>();
    // Taken before the move, to flip `fail` after the holder has received the plug-in.
    FailingSetUp& plugin = *owned;
    AdapterHolder adapter(std::move(owned));
    EXPECT_EQ(adapter.Component().initialize(nullptr), vst3::kInternalError);
    plugin.fail = false;
    ASSERT_EQ(adapter.Component().initialize(nullptr), vst3::kResultOk) << "a failed set-up is tried again";
    // Failing again after a good initialisation shows that activation sets up processing anew and
    // reports its failure too.
    plugin.fail = true;
    EXPECT_EQ(adapter.Component().setActive(true), vst3::kInternalError);
    // Switching off succeeds even though the activation before it failed.
    EXPECT_EQ(adapter.Component().setActive(false), vst3::kResultOk);
}

TEST(VST3Component, AnswersEveryInterfaceOfTheOneObject) {
    AdapterHolder adapter;
    const vst3::Uid* ids[] = {
        &vst3::FUnknown::iid,        &vst3::IPluginBase::iid,      &vst3::IComponent::iid,
        &vst3::IAudioProcessor::iid, &vst3::IEditController::iid,  &vst3::IEditController2::iid,
        &vst3::IUnitInfo::iid,       &vst3::IConnectionPoint::iid, &vst3::IMidiMapping::iid};
    for (const vst3::Uid* id : ids) {
        void* object = nullptr;
        ASSERT_EQ(adapter->queryInterface(id->Data(), &object), vst3::kResultOk);
        // The pointer is the one for the interface asked for, and since each of these derives from
        // FUnknown it can be counted through that base.
        auto* unknown = static_cast<vst3::FUnknown*>(object);
        // Every interface reaches the same object and the same count.
        EXPECT_EQ(unknown->addRef(), 3u);
        unknown->release();
        unknown->release();
    }
    // Starts as a non-null pointer, so the null below proves that a refused query clears the
    // caller's variable.
    void* object = &adapter;
    EXPECT_EQ(adapter->queryInterface(vst3::IPlugView::iid.Data(), &object), vst3::kNoInterface);
    EXPECT_EQ(object, nullptr);
}

TEST(VST3Component, NamesItsBusesAfterThePluginsGroups) {
    struct Case {
        int32_t inputGroups;
        int32_t outputGroups;
        std::vector<std::u16string> inputs;
        std::vector<std::u16string> outputs;
    };
    // A lone output group is called "Stereo Out", but three are numbered from 1. The second input
    // group becomes "Sidechain", and a plug-in with no input group has no input bus at all.
    const Case cases[] = {
        {1, 1, {u"Stereo In"}, {u"Stereo Out"}},
        {2, 1, {u"Stereo In", u"Sidechain"}, {u"Stereo Out"}},
        {1, 3, {u"Stereo In"}, {u"Stereo Out 1", u"Stereo Out 2", u"Stereo Out 3"}},
        {0, 1, {}, {u"Stereo Out"}},
    };
    for (const Case& c : cases) {
        AdapterHolder adapter(std::make_unique<TestPlugin>(c.inputGroups, c.outputGroups));
        ASSERT_EQ(adapter.Component().initialize(nullptr), vst3::kResultOk);
        vst3::IComponent& component = adapter.Component();
        // Asserted and not merely expected, because the loops below ask for exactly this many
        // buses.
        ASSERT_EQ(component.getBusCount(vst3::kAudio, vst3::kInput), static_cast<int32_t>(c.inputs.size()));
        ASSERT_EQ(component.getBusCount(vst3::kAudio, vst3::kOutput), static_cast<int32_t>(c.outputs.size()));
        for (size_t i = 0; i < c.inputs.size(); ++i) {
            vst3::BusInfo info{};
            ASSERT_EQ(component.getBusInfo(vst3::kAudio, vst3::kInput, static_cast<int32_t>(i), info),
                      vst3::kResultTrue);
            EXPECT_EQ(std::u16string(info.name), c.inputs[i]);
            EXPECT_EQ(info.channelCount, 2);
            // The side chain is auxiliary and off until the host activates it.
            EXPECT_EQ(info.busType, i == 0 ? vst3::kMain : vst3::kAux);
            EXPECT_EQ(info.flags, i == 0 ? vst3::BusInfo::kDefaultActive : 0u);
        }
        for (size_t i = 0; i < c.outputs.size(); ++i)
            EXPECT_EQ(BusName(component, vst3::kAudio, vst3::kOutput, static_cast<int32_t>(i)), c.outputs[i]);
        // One past the last bus and -1 are the nearest indices outside the range; both must be
        // refused.
        EXPECT_EQ(BusName(component, vst3::kAudio, vst3::kOutput, static_cast<int32_t>(c.outputs.size())),
                  u"(none)");
        EXPECT_EQ(BusName(component, vst3::kAudio, vst3::kInput, -1), u"(none)");
        // This plug-in was not set to take MIDI, so it offers no event input.
        EXPECT_EQ(component.getBusCount(vst3::kEvent, vst3::kInput), 0);
    }
}

TEST(VST3Component, CountsAPartlyFilledGroupAsABusAndProcessesIt) {
    // One input and one output channel in groups of two: a mono plug-in.
    auto plugin = std::make_unique<TestPlugin>(1, 1);
    // The channel count follows the name lists, so replacing two names by one makes a mono
    // plug-in. One channel divided by a group size of two would round down to no bus; the partly
    // filled group must still count as one.
    plugin->GetInputChannelNames().Clear();
    plugin->GetInputChannelNames().Add(NString("In"));
    plugin->GetOutputChannelNames().Clear();
    plugin->GetOutputChannelNames().Add(NString("Out"));
    AdapterHolder adapter(std::move(plugin));
    ASSERT_EQ(adapter.Component().initialize(nullptr), vst3::kResultOk);
    // The bus keeps its stereo name although only one channel lies behind it.
    EXPECT_EQ(BusName(adapter.Component(), vst3::kAudio, vst3::kInput, 0), u"Stereo In");
    EXPECT_EQ(BusName(adapter.Component(), vst3::kAudio, vst3::kOutput, 0), u"Stereo Out");
    EXPECT_EQ(adapter.Component().getBusCount(vst3::kAudio, vst3::kOutput), 1);

    StereoBlock block(16);
    std::fill(block.left.begin(), block.left.end(), 0.25f);
    ASSERT_EQ(adapter.Processor().process(block.data), vst3::kResultOk);
    // An input of 0.25 must arrive as 0.5, so a block that was merely passed through would fail
    // here.
    EXPECT_NEAR(block.outLeft[7], 0.5f, 1e-6f) << "the group reaches the plug-in";
}

TEST(VST3Component, OffersMidiBusesForAPluginThatUsesMidi) {
    auto plugin = std::make_unique<TestPlugin>();
    // Set before the plug-in is handed over, so the adapter finds both settings when it is
    // initialised.
    plugin->SetAcceptsMIDIInput(true);
    plugin->SetProducesMIDIOutput(true);
    AdapterHolder adapter(std::move(plugin));
    ASSERT_EQ(adapter.Component().initialize(nullptr), vst3::kResultOk);
    for (int32_t direction : {vst3::kInput, vst3::kOutput}) {
        vst3::BusInfo info{};
        ASSERT_EQ(adapter.Component().getBusInfo(vst3::kEvent, direction, 0, info), vst3::kResultTrue);
        EXPECT_EQ(std::u16string(info.name), direction == vst3::kInput ? u"Midi In" : u"Midi Out");
        // An event bus counts MIDI channels here, not audio channels.
        EXPECT_EQ(info.channelCount, 16);
        EXPECT_EQ(info.mediaType, vst3::kEvent);
    }
}

TEST(VST3Component, ReducesArrangementsWiderThanAGroupAndSaysSo) {
    using namespace vst3::speaker;
    // Each speaker is one bit, so six set bits ask for six channels where a group has two.
    constexpr vst3::SpeakerArrangement k51 = 0x3F;
    struct Case {
        std::vector<vst3::SpeakerArrangement> inputs;
        std::vector<vst3::SpeakerArrangement> outputs;
        vst3::tresult answer;
        // What the first bus of each direction reports after the call, whatever the answer was.
        vst3::SpeakerArrangement input;
        vst3::SpeakerArrangement output;
        // The channel counts the plug-in is told, which can differ from the reported arrangement
        // when a direction has no bus in the request.
        int32_t hostInputs;
        int32_t hostOutputs;
    };
    // A refusal still applies what can be had: mono in with six channels out answers false, yet
    // leaves mono in and stereo out, 1 and 2 channels. In the last row no input is requested: the
    // bus still reports stereo, but the plug-in is told of 0 host inputs.
    const Case cases[] = {
        {{kStereo}, {kStereo}, vst3::kResultTrue, kStereo, kStereo, 2, 2},
        // Reduced to what it already was: still refused.
        {{k51}, {kStereo}, vst3::kResultFalse, kStereo, kStereo, 2, 2},
        {{kMono}, {k51}, vst3::kResultFalse, kMono, kStereo, 1, 2},
        {{kMono}, {kMono}, vst3::kResultTrue, kMono, kMono, 1, 1},
        {{}, {kMono}, vst3::kResultTrue, kStereo, kMono, 0, 1},
    };
    for (const Case& c : cases) {
        AdapterHolder adapter;
        ASSERT_EQ(adapter.Component().initialize(nullptr), vst3::kResultOk);
        // Copied because the call takes pointers to non-const arrangements and the table is const.
        auto inputs = c.inputs;
        auto outputs = c.outputs;
        EXPECT_EQ(adapter.Processor().setBusArrangements(inputs.data(), static_cast<int32_t>(inputs.size()),
                                                         outputs.data(),
                                                         static_cast<int32_t>(outputs.size())),
                  c.answer);
        vst3::SpeakerArrangement arrangement = 0;
        ASSERT_EQ(adapter.Processor().getBusArrangement(vst3::kInput, 0, arrangement), vst3::kResultTrue);
        EXPECT_EQ(arrangement, c.input);
        ASSERT_EQ(adapter.Processor().getBusArrangement(vst3::kOutput, 0, arrangement), vst3::kResultTrue);
        EXPECT_EQ(arrangement, c.output);
        vst3::BusInfo info{};
        adapter.Component().getBusInfo(vst3::kAudio, vst3::kInput, 0, info);
        // The bus description must follow the negotiated arrangement, so its channel count is
        // derived from the same value.
        EXPECT_EQ(info.channelCount, NVST3BusList::CountChannels(c.input));
        EXPECT_EQ(adapter.plugin->GetHostInputChannels(), c.hostInputs);
        EXPECT_EQ(adapter.plugin->GetHostOutputChannels(), c.hostOutputs);
    }
    AdapterHolder adapter;
    // One arrangement is announced without an array to read it from; the count must not be trusted
    // over the null pointer.
    EXPECT_EQ(adapter.Processor().setBusArrangements(nullptr, 1, nullptr, 0), vst3::kInvalidArgument);
}

TEST(VST3Component, RoundsTheSampleRateToWholeHertz) {
    struct Case {
        double given;
        double taken;
    };
    // 44100.4 goes down to 44100 and 88199.5 up to 88200. A rate of 100 is not taken: the call
    // still answers success, but the plug-in is given 44100.
    const Case cases[] = {{44100.4, 44100.0}, {88199.5, 88200.0}, {48000.0, 48000.0}, {100.0, 44100.0}};
    for (const Case& c : cases) {
        AdapterHolder adapter;
        ASSERT_EQ(adapter.Component().initialize(nullptr), vst3::kResultOk);
        vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, c.given};
        EXPECT_EQ(adapter.Processor().setupProcessing(setup), vst3::kResultOk);
        EXPECT_EQ(adapter.plugin->GetHostSampleRate(), c.taken) << c.given;
        EXPECT_EQ(adapter.plugin->GetMaxBlockSize(), 512);
        EXPECT_EQ(adapter->GetProcessMode(), vst3::kRealtime);
    }
    AdapterHolder adapter;
    // 64-bit samples are refused by the set-up as well as by the query, so a host that skips the
    // query still learns of it.
    vst3::ProcessSetup doubles{vst3::kRealtime, vst3::kSample64, 512, 48000.0};
    EXPECT_EQ(adapter.Processor().setupProcessing(doubles), vst3::kResultFalse);
    EXPECT_EQ(adapter.Processor().canProcessSampleSize(vst3::kSample64), vst3::kResultFalse);
}

TEST(VST3Component, AnswersLatencyAndTail) {
    AdapterHolder adapter;
    ASSERT_EQ(adapter.Component().initialize(nullptr), vst3::kResultOk);
    // Changed after initialisation, so the answer has to come from the plug-in at the time of the
    // call and not from an earlier copy.
    adapter.plugin->latency = 2048;
    EXPECT_EQ(adapter.Processor().getLatencySamples(), 2048u);
    // Without a tail the answer is "no tail" (0), never the largest value, which means an endless tail.
    for (const auto& [tail, answer] : {std::pair<int32_t, uint32_t>{-1, 0u}, {0, 0u}, {300, 300u}}) {
        // Converting -1 directly to the unsigned answer would give 4294967295; any negative tail
        // has to become 0 first.
        adapter.plugin->tail = tail;
        EXPECT_EQ(adapter.Processor().getTailSamples(), answer) << tail;
    }
}

TEST(VST3Component, StateSurvivesARoundTripInPiecesAndAnUnreadableStateChangesNothing) {
    AdapterHolder source;
    ASSERT_EQ(source.Component().initialize(nullptr), vst3::kResultOk);
    source.plugin->parameters->values = {0.9, 0.25, 1.0, 0.0, 0.625};
    MemoryStream stream;
    ASSERT_EQ(source.Component().getState(&stream), vst3::kResultOk);
    // The whole state goes out in a single write.
    EXPECT_EQ(stream.writes, 1);

    AdapterHolder target;
    ASSERT_EQ(target.Controller().initialize(nullptr), vst3::kResultOk);
    // At most seven bytes come back per read, so a short read must not be taken for the end of the
    // state.
    stream.readLimit = 7; // a host that hands the state over in small pieces
    ASSERT_EQ(target.Controller().setState(&stream), vst3::kResultOk);
    EXPECT_EQ(target.plugin->parameters->values, source.plugin->parameters->values);

    // The values after the good load; every later attempt is measured against them, so even a
    // partly applied state would show.
    const auto before = target.plugin->parameters->values;
    // An empty stream holds nothing to load: no failure, and nothing changes.
    MemoryStream empty;
    EXPECT_EQ(target.Component().setState(&empty), vst3::kResultOk);
    EXPECT_EQ(target.plugin->parameters->values, before);

    std::vector<std::vector<uint8_t>> unreadable = {{'<', 's', 'e', 't'}, {0x78, 0x9C, 1, 2, 3}};
    // The first half of a real state: its beginning is genuine, so the damage is found only when
    // the rest is missing.
    std::vector<uint8_t> cut = stream.bytes;
    cut.resize(cut.size() / 2);
    unreadable.push_back(cut);
    for (const auto& bytes : unreadable) {
        MemoryStream damaged;
        damaged.bytes = bytes;
        EXPECT_EQ(target.Component().setState(&damaged), vst3::kResultFalse);
        EXPECT_EQ(target.plugin->parameters->values, before);
    }
    EXPECT_EQ(target.Component().setState(nullptr), vst3::kInvalidArgument);

    // Reports 0 bytes just as an empty stream does, so only the result code tells the two apart.
    // The empty stream above answered success; this one must not.
    class FailingStream final : public HostObject<vst3::IBStream> {
    public:
        vst3::tresult NT_VST3_CALL read(void*, int32_t, int32_t* bytesRead) override {
            if (bytesRead != nullptr)
                *bytesRead = 0;
            return vst3::kInternalError;
        }
        vst3::tresult NT_VST3_CALL write(void*, int32_t, int32_t*) override { return vst3::kInternalError; }
        vst3::tresult NT_VST3_CALL seek(int64_t, int32_t, int64_t*) override { return vst3::kInternalError; }
        vst3::tresult NT_VST3_CALL tell(int64_t*) override { return vst3::kInternalError; }
    } failing;
    EXPECT_EQ(target.Component().setState(&failing), vst3::kResultFalse)
        << "a stream that fails is no empty state";
}

TEST(VST3Component, GetStateFailsWhenTheStateCannotBeMadeOrTheStreamTakesLess) {
    AdapterHolder adapter;
    ASSERT_EQ(adapter.Component().initialize(nullptr), vst3::kResultOk);
    MemoryStream stream;
    // The stream accepts 10 bytes and no more, so a shortened state has to be reported as a
    // failure.
    stream.writeLimit = 10;
    EXPECT_EQ(adapter.Component().getState(&stream), vst3::kResultFalse);

    // Throws while the state is being made. With no write recorded below, the host's stream is not
    // touched until the state is complete.
    class Unstorable final : public TestPlugin {
    public:
        void Store(NStoreContext&) override { throw NException(NString("Cannot store.")); }
    };
    AdapterHolder failing(std::make_unique<Unstorable>());
    ASSERT_EQ(failing.Component().initialize(nullptr), vst3::kResultOk);
    MemoryStream empty;
    EXPECT_EQ(failing.Component().getState(&empty), vst3::kInternalError);
    EXPECT_EQ(empty.writes, 0);
}

TEST(VST3Component, ConnectsToOnePeerAtATime) {
    AdapterHolder adapter;
    vst3::IConnectionPoint& point = *adapter.adapter;
    EXPECT_EQ(point.connect(nullptr), vst3::kInvalidArgument);
    // Component and controller are one object: the host may connect it to itself.
    EXPECT_EQ(point.connect(&point), vst3::kResultTrue);
    // A second connection is refused even to the peer already connected, and a disconnect works
    // once per connection.
    EXPECT_EQ(point.connect(&point), vst3::kResultFalse);
    EXPECT_EQ(point.disconnect(&point), vst3::kResultTrue);
    EXPECT_EQ(point.disconnect(&point), vst3::kResultFalse);
    // The holder's reference plus the one just added; a reference held for the connection would
    // have kept the object alive through itself. The release below restores the count.
    EXPECT_EQ(adapter->addRef(), 2u) << "a connection to itself holds no reference";
    adapter->release();
}

} // namespace
