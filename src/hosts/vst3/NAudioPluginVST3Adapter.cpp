/*
 * Presents one `NAudioPlugin` to a VST 3 host as a single object that is component, audio
 * processor and edit controller at once. The host's calls arrive in the interface methods, which
 * check the arguments and run most of the plug-in's work inside `NCatchAllResult`, so that an
 * exception becomes a result code. `initialize` comes first: it builds the buses and the parameter
 * list that later calls read. Arrangement, state and set-up calls then change the plug-in and the
 * bus lists together. The reference count ends the instance, and the plug-in is cut off from the
 * host before anything is deleted.
 */
#include "hosts/vst3/NAudioPluginVST3Adapter.h"

#include "foundation/NException.h"
#include "hosts/common/NHostState.h"
#include "hosts/common/NHostText.h"
#include "plugin/audio/NAudioPlugin.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

/// Bytes read from the host's stream per call.
constexpr int32_t kStateReadPiece = 1024;
// The rate the plug-in is prepared with in `Initialize`, until `setupProcessing` brings a usable
// one.
constexpr double kInitialSampleRate = 44100.0;
// One event bus carries the 16 channels of MIDI.
constexpr int32_t kEventBusChannels = 16;
/// The tail answer of a plug-in whose output ends with its input.
constexpr uint32_t kNoTail = 0;

vst3::tresult Answer(bool success) noexcept {
    return success ? vst3::kResultTrue : vst3::kResultFalse;
}

/// The largest channel count among `count` arrangements; 0 for none.
int32_t LargestChannelCount(const vst3::SpeakerArrangement* arrangements, int32_t count) noexcept {
    // With a count of 0 the loop reads nothing, so a null array is fine then.
    int32_t largest = 0;
    for (int32_t i = 0; i < count; ++i)
        largest = std::max(largest, NVST3BusList::CountChannels(arrangements[i]));
    return largest;
}

/// The arrangement that stands in for one of more channels than a group holds.
vst3::SpeakerArrangement ReducedArrangement(int32_t channelsPerGroup) noexcept {
    // Only a group of two gets stereo; every other group size gets the eight-channel music
    // arrangement.
    return channelsPerGroup == 2 ? vst3::speaker::kStereo : vst3::speaker::k71Music;
}

} // namespace

// Takes ownership of the plug-in. A null one throws here, so the other methods use `plugin_`
// without a check. After that throw the destructor does not run, and `LeaveHost` never meets an
// empty `plugin_`.
NAudioPluginVST3Adapter::NAudioPluginVST3Adapter(std::unique_ptr<NAudioPlugin> plugin)
    : plugin_(std::move(plugin)) {
    if (!plugin_)
        throw NException(NString("No plug-in to present."));
}

NAudioPluginVST3Adapter::~NAudioPluginVST3Adapter() {
    // The plug-in's own threads end first: they call back into this adapter, whose members (the handler,
    // its lock, the queues) go before the plug-in does. Then it must not call back at all.
    LeaveHost();
}

// Runs twice when an instance ends through `release`: once as the count reaches zero and again
// from the destructor. Each step therefore has to bear being repeated; the handler and the peer
// do, because they are swapped for null before they are released.
void NAudioPluginVST3Adapter::LeaveHost() noexcept {
    plugin_.CutOffFromHost();
    frame_ = nullptr;
    ReleaseHandler();
    ReleasePeer();
}

// The function is `noexcept`, so an exception from the host's `release` would end the process if
// `NCatchAll` did not stop it.
void NAudioPluginVST3Adapter::ReleaseHandler() noexcept {
    NCatchAll("NAudioPluginVST3Adapter::ReleaseHandler", [this] {
        vst3::IComponentHandler* handler = nullptr;
        {
            // The lock covers only the swap. Whoever takes the lock afterwards finds null, so the
            // handler is released once even if two calls meet here.
            NSynchronizerLocker guard(handlerLock_);
            handler = std::exchange(handler_, nullptr);
        }
        // Released outside the lock, because this runs host code that may take long or call back
        // into the adapter.
        if (handler != nullptr)
            handler->release();
    });
}

// FUnknown.

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::queryInterface(const vst3::TUID interfaceId,
                                                                   void** object) {
    if (object == nullptr)
        return vst3::kInvalidArgument;
    void* found = nullptr;
    // Each cast matters: the interfaces are separate bases with addresses of their own, and a
    // plain `this` in a `void*` would give the host the wrong method table. `FUnknown` and
    // `IPluginBase` are reachable through several bases, so both are always answered through
    // `IComponent`; a host that compares `FUnknown` pointers to tell objects apart then sees the
    // same one every time.
    if (vst3::FUnknown::iid.Matches(interfaceId) || vst3::IPluginBase::iid.Matches(interfaceId) ||
        vst3::IComponent::iid.Matches(interfaceId))
        found = static_cast<vst3::IComponent*>(this);
    else if (vst3::IAudioProcessor::iid.Matches(interfaceId))
        found = static_cast<vst3::IAudioProcessor*>(this);
    else if (vst3::IEditController::iid.Matches(interfaceId))
        found = static_cast<vst3::IEditController*>(this);
    else if (vst3::IEditController2::iid.Matches(interfaceId))
        found = static_cast<vst3::IEditController2*>(this);
    else if (vst3::IUnitInfo::iid.Matches(interfaceId))
        found = static_cast<vst3::IUnitInfo*>(this);
    else if (vst3::IConnectionPoint::iid.Matches(interfaceId))
        found = static_cast<vst3::IConnectionPoint*>(this);
    else if (vst3::IMidiMapping::iid.Matches(interfaceId))
        found = static_cast<vst3::IMidiMapping*>(this);
    *object = found;
    // An unknown interface leaves null in `*object` and takes no reference. A found one carries a
    // reference that the caller has to release.
    if (found == nullptr)
        return vst3::kNoInterface;
    addRef();
    return vst3::kResultOk;
}

uint32_t NT_VST3_CALL NAudioPluginVST3Adapter::addRef() {
    return ++references_;
}

uint32_t NT_VST3_CALL NAudioPluginVST3Adapter::release() {
    // The count is kept in a local because the object may be gone by the return. At zero the
    // adapter first leaves the host, then asks the editor to put the deletion off. True means the
    // editor runs the deletion later; false, also the answer when the request throws, deletes at
    // once. Nothing may touch a member after that.
    const uint32_t count = --references_;
    if (count == 0)
        LeaveHost();
    // While a dialog of the editor runs its loop, the instance goes once that loop has unwound.
    if (count == 0 && !NCatchAllResult("NAudioPluginVST3Adapter::release", false,
                                       [this] { return editor_.DeferDestruction([this] { delete this; }); }))
        delete this;
    return count;
}

// IPluginBase.

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::initialize(vst3::FUnknown* context) {
    return NCatchAllResult("NAudioPluginVST3Adapter::initialize", vst3::kInternalError, [&] {
        // A repeated call without `terminate` in between changes nothing and still succeeds.
        // `Initialize` sets the flag as its last step, so a set-up that throws leaves it false and
        // the host can try again.
        if (!initialized_)
            Initialize(context);
        return vst3::kResultOk;
    });
}

void NAudioPluginVST3Adapter::Initialize(vst3::FUnknown* context) {
    ReadHostName(context);
    NAudioPlugin& plugin = *plugin_;
    plugin.SetHostFormat(NString("VST3"));
    timeTracker_.Reset();
    activating_ = false;
    resizing_ = false;
    plugin.SetHostAdapter(this);

    // `BuildBuses` reads these two fields, so they are set before it. The plug-in is told the
    // matching count, two channels a side.
    inputArrangement_ = vst3::speaker::kStereo;
    outputArrangement_ = vst3::speaker::kStereo;
    plugin.SetChannelCounts(2, 2);
    BuildBuses();
    // `BuildBuses` clears the audio lists itself, but the event lists are filled only here.
    // Without the clearing, a second `initialize` after `terminate` would add the MIDI buses
    // again.
    eventInputs_.Clear();
    eventOutputs_.Clear();
    if (plugin.AcceptsMIDIInput())
        eventInputs_.Add({.name = NString("Midi In"), .channelCount = kEventBusChannels});
    if (plugin.ProducesMIDIOutput())
        eventOutputs_.Add({.name = NString("Midi Out"), .channelCount = kEventBusChannels});
    BuildParameterList();

    // The rate goes in before `InitProcessing`, as in `setupProcessing`, so that the plug-in
    // prepares for the rate it will run at.
    plugin.SetSampleRate(kInitialSampleRate);
    plugin.InitProcessing();
    initialized_ = true;
}

void NAudioPluginVST3Adapter::ReadHostName(vst3::FUnknown* context) {
    // Emptied first, so that a missing context, a host without `IHostApplication` or a failed
    // `getName` leaves no name from an earlier `initialize`.
    hostName_ = NString();
    void* object = nullptr;
    if (context == nullptr ||
        context->queryInterface(vst3::IHostApplication::iid.Data(), &object) != vst3::kResultOk ||
        object == nullptr)
        return;
    auto* application = static_cast<vst3::IHostApplication*>(object);
    vst3::String128 name = {};
    if (application->getName(name) == vst3::kResultOk) {
        // The host's text is read within its field, terminated or not.
        name[std::size(name) - 1] = 0;
        hostName_ = NString(name);
    }
    // Gives back the reference that came with `queryInterface`, whether or not the name could be
    // read.
    application->release();
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::terminate() {
    return NCatchAllResult("NAudioPluginVST3Adapter::terminate", vst3::kInternalError, [&] {
        // Lets go of the host's objects but keeps the plug-in. With `initialized_` false again,
        // the next `initialize` does the whole set-up anew.
        ReleaseHandler();
        ReleasePeer();
        // A host that terminates with a view still attached has closed the editor.
        if (attachedView_ != nullptr) {
            // Cleared before `Detach`, so that code running during the detach already finds no
            // attached view.
            attachedView_ = nullptr;
            editor_.Detach();
        }
        initialized_ = false;
        return vst3::kResultOk;
    });
}

// Buses.

void NAudioPluginVST3Adapter::BuildBuses() {
    // The plug-in's own group counts, a partly filled group included: a mono plug-in still gets its buses.
    const NAudioPlugin& plugin = *plugin_;
    const int32_t inputGroups = plugin.GetInputGroupCount();
    const int32_t outputGroups = plugin.GetOutputGroupCount();

    audioInputs_.Clear();
    // One group gives the main input, two add the sidechain; with any other number there is no
    // audio input bus. The sidechain is an auxiliary bus that starts inactive, so the host has to
    // switch it on.
    if (inputGroups == 1 || inputGroups == 2)
        audioInputs_.Add({.name = NString("Stereo In"), .arrangement = inputArrangement_});
    if (inputGroups == 2)
        audioInputs_.Add({.name = NString("Sidechain"),
                          .arrangement = inputArrangement_,
                          .type = vst3::kAux,
                          .defaultActive = false});

    audioOutputs_.Clear();
    // Groups count from 1 for the names: three groups give "Stereo Out 1" to "Stereo Out 3", a
    // single one plain "Stereo Out". The names stay the same when the arrangement is not stereo.
    for (int32_t group = 1; group <= outputGroups; ++group) {
        NString name("Stereo Out");
        if (outputGroups > 1)
            name += NString::Format(" %d", static_cast<int>(group));
        audioOutputs_.Add({.name = name, .arrangement = outputArrangement_});
    }
}

NVST3BusList* NAudioPluginVST3Adapter::GetBusList(int32_t type, int32_t direction) noexcept {
    const bool input = direction == vst3::kInput;
    // The direction is a plain integer from the host. Without this check, any value other than
    // `kInput` would pass for an output. Callers turn the null answer into 0 buses or
    // `kInvalidArgument`.
    if (direction != vst3::kInput && direction != vst3::kOutput)
        return nullptr;
    if (type == vst3::kAudio)
        return input ? &audioInputs_ : &audioOutputs_;
    if (type == vst3::kEvent)
        return input ? &eventInputs_ : &eventOutputs_;
    return nullptr;
}

// IComponent.

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getControllerClassId(vst3::TUID) {
    // There is no separate controller class to name: this object is the controller too, and
    // `queryInterface` hands it out as `IEditController`.
    return vst3::kResultFalse;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::setIoMode(int32_t) {
    return vst3::kNotImplemented;
}

int32_t NT_VST3_CALL NAudioPluginVST3Adapter::getBusCount(int32_t type, int32_t direction) {
    const NVST3BusList* buses = GetBusList(type, direction);
    return buses != nullptr ? buses->GetCount() : 0;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getBusInfo(int32_t type, int32_t direction, int32_t index,
                                                               vst3::BusInfo& bus) {
    return NCatchAllResult("NAudioPluginVST3Adapter::getBusInfo", vst3::kInternalError, [&] {
        const NVST3BusList* buses = GetBusList(type, direction);
        // The casts run only once `GetBusList` has accepted the type and the direction, so they
        // see known values.
        const bool found =
            buses != nullptr && buses->GetInfo(index, static_cast<vst3::MediaType>(type),
                                               static_cast<vst3::BusDirection>(direction), bus);
        return found ? vst3::kResultTrue : vst3::kInvalidArgument;
    });
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getRoutingInfo(vst3::RoutingInfo&, vst3::RoutingInfo&) {
    return vst3::kNotImplemented;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::activateBus(int32_t type, int32_t direction,
                                                                int32_t index, vst3::TBool state) {
    NVST3BusList* buses = GetBusList(type, direction);
    // Any nonzero state activates the bus. An unknown list or a refused index gives
    // `kInvalidArgument`.
    return buses != nullptr && buses->Activate(index, state != 0) ? vst3::kResultTrue
                                                                  : vst3::kInvalidArgument;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::setActive(vst3::TBool state) {
    // Marks the time in which the host switches the plug-in on or off. It is reset after the
    // catching call, so an `InitProcessing` that throws cannot leave it set. Only switching on
    // prepares the plug-in; switching off just succeeds.
    activating_ = true;
    const vst3::tresult result =
        NCatchAllResult("NAudioPluginVST3Adapter::setActive", vst3::kInternalError, [&] {
            if (state != 0)
                plugin_->InitProcessing();
            return vst3::kResultOk;
        });
    activating_ = false;
    return result;
}

// The state.

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::setState(vst3::IBStream* state) {
    if (state == nullptr)
        return vst3::kInvalidArgument;
    return NCatchAllResult("NAudioPluginVST3Adapter::setState", vst3::kResultFalse,
                           [&] { return SetState(*state); });
}

vst3::tresult NAudioPluginVST3Adapter::SetState(vst3::IBStream& state) {
    std::vector<uint8_t> bytes;
    uint8_t piece[kStateReadPiece];
    bool readFailed = false;
    // Reads until the stream has no more: a state of 2500 bytes can come as 1024, 1024 and 452
    // bytes, and a further read of 0 bytes ends the loop.
    for (;;) {
        int32_t count = 0;
        // A failed read ends the loop but keeps what came before it. Those bytes are still offered
        // to the load; the failure decides the answer only when nothing arrived at all.
        if (state.read(piece, kStateReadPiece, &count) != vst3::kResultOk) {
            readFailed = true;
            break;
        }
        if (count <= 0)
            break;
        // The count is the host's word. One larger than the buffer would make the insert read past
        // `piece`.
        count = std::min(count, kStateReadPiece);
        // Tested before the insert and in 64 bits, so `bytes` never grows beyond the limit; a
        // state of exactly the limit still passes.
        if (static_cast<int64_t>(bytes.size()) + count > kMaxHostStateSize)
            return vst3::kResultFalse;
        bytes.insert(bytes.end(), piece, piece + count);
    }
    // Hosts hand over empty streams when they have nothing stored: nothing to load, and no failure.
    if (bytes.empty())
        return Answer(!readFailed);
    // Counted before the load swaps the settings in: changes that a block brought before it and that still
    // wait for the processing lock are then dropped instead of applied over the loaded state.
    ++stateLoads_;
    if (!NLoadHostState(*plugin_, bytes.data(), static_cast<int64_t>(bytes.size())))
        return vst3::kResultFalse;
    // Reached only after a successful load.
    RefreshControllerValues();
    return vst3::kResultOk;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getState(vst3::IBStream* state) {
    if (state == nullptr)
        return vst3::kInvalidArgument;
    return NCatchAllResult("NAudioPluginVST3Adapter::getState", vst3::kInternalError,
                           [&] { return GetState(*state); });
}

vst3::tresult NAudioPluginVST3Adapter::GetState(vst3::IBStream& state) {
    // The stored document is a snapshot, so whatever this call hands to the plug-in has to arrive
    // before it is taken.
    DeliverControllerValues();
    const NSharedBytes document = NStoreHostState(*plugin_);
    if (document.Size() <= 0)
        return vst3::kInternalError;
    // Stays -1 if the stream does not report a count; its result code is then enough. For a
    // document of 5000 bytes, -1 or 5000 is a success and 4096 a failure.
    int32_t written = -1;
    const vst3::tresult result =
        state.write(const_cast<uint8_t*>(document.Data()), document.Size(), &written);
    if (result != vst3::kResultOk)
        return result;
    // A stream that says it took less has lost the state.
    return written == -1 || written == document.Size() ? vst3::kResultOk : vst3::kResultFalse;
}

// IAudioProcessor set-up.

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::setBusArrangements(vst3::SpeakerArrangement* inputs,
                                                                       int32_t inputCount,
                                                                       vst3::SpeakerArrangement* outputs,
                                                                       int32_t outputCount) {
    // A null array is accepted only together with a count of 0.
    if (inputCount < 0 || outputCount < 0 || (inputCount > 0 && inputs == nullptr) ||
        (outputCount > 0 && outputs == nullptr))
        return vst3::kInvalidArgument;
    return NCatchAllResult("NAudioPluginVST3Adapter::setBusArrangements", vst3::kResultFalse,
                           [&] { return SetBusArrangements(inputs, inputCount, outputs, outputCount); });
}

vst3::tresult NAudioPluginVST3Adapter::SetBusArrangements(const vst3::SpeakerArrangement* inputs,
                                                          int32_t inputCount,
                                                          const vst3::SpeakerArrangement* outputs,
                                                          int32_t outputCount) {
    const int32_t perGroup = plugin_->GetChannelsPerGroup();
    // The first bus of a side sets the arrangement for all its buses, while the channel count is
    // the largest found on that side. A side passed without buses keeps its present arrangement
    // and counts 0 channels.
    vst3::SpeakerArrangement newInput = inputCount > 0 ? inputs[0] : inputArrangement_;
    vst3::SpeakerArrangement newOutput = outputCount > 0 ? outputs[0] : outputArrangement_;
    int32_t inputChannels = LargestChannelCount(inputs, inputCount);
    int32_t outputChannels = LargestChannelCount(outputs, outputCount);
    const bool inputReduced = inputChannels > perGroup;
    const bool outputReduced = outputChannels > perGroup;
    // With two channels per group, a request for six channels becomes stereo: `newInput` is
    // `kStereo`, `inputChannels` drops from 6 to 2, and the final answer is false. The host can
    // then read what it got through `getBusArrangement`.
    if (inputReduced) {
        newInput = ReducedArrangement(perGroup);
        inputChannels = NVST3BusList::CountChannels(newInput);
    }
    if (outputReduced) {
        newOutput = ReducedArrangement(perGroup);
        outputChannels = NVST3BusList::CountChannels(newOutput);
    }
    const bool reduced = inputReduced || outputReduced;
    const bool changed = newInput != inputArrangement_ || newOutput != outputArrangement_;
    // A request that matches the present arrangements returns without touching the plug-in. A
    // reduced one goes on even if its replacement is already in place, because it has to be
    // answered with false.
    if (!changed && !reduced)
        return vst3::kResultTrue;
    // The fields come first, since `BuildBuses` takes the arrangements from them.
    if (changed) {
        inputArrangement_ = newInput;
        outputArrangement_ = newOutput;
        BuildBuses();
    }
    // The plug-in works with what the buses now carry, reduced or not.
    plugin_->SetChannelCounts(inputChannels, outputChannels);
    return Answer(!reduced);
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getBusArrangement(int32_t direction, int32_t index,
                                                                      vst3::SpeakerArrangement& arrangement) {
    const NVST3BusList* buses = GetBusList(vst3::kAudio, direction);
    const NVST3BusList::Bus* bus = buses != nullptr ? buses->Get(index) : nullptr;
    if (bus == nullptr)
        return vst3::kInvalidArgument;
    arrangement = bus->arrangement;
    return vst3::kResultTrue;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::canProcessSampleSize(int32_t symbolicSampleSize) {
    // Only 32-bit samples are accepted; `setupProcessing` answers by the same test.
    return Answer(symbolicSampleSize == vst3::kSample32);
}

uint32_t NT_VST3_CALL NAudioPluginVST3Adapter::getLatencySamples() {
    // A negative latency is raised to 0 before the cast, which would otherwise turn -1 into
    // 4294967295 samples.
    return NCatchAllResult("NAudioPluginVST3Adapter::getLatencySamples", uint32_t{0},
                           [&] { return static_cast<uint32_t>(std::max(plugin_->GetLatency(), 0)); });
}

uint32_t NT_VST3_CALL NAudioPluginVST3Adapter::getTailSamples() {
    return NCatchAllResult("NAudioPluginVST3Adapter::getTailSamples", uint32_t{0}, [&] {
        // A plug-in without a tail has none for the host either: the largest value would mean a tail that
        // never ends, and the host would never stop processing the plug-in.
        const int32_t tail = plugin_->GetHostTailSize();
        return tail > 0 ? static_cast<uint32_t>(tail) : kNoTail;
    });
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::setupProcessing(vst3::ProcessSetup& setup) {
    // Kept outside the catching call, so the mode is stored even if the plug-in throws below.
    processMode_ = setup.processMode;
    NCatchAll("NAudioPluginVST3Adapter::setupProcessing", [&] {
        // A rate of 100 Hz or less, an infinite one or a NaN, which fails every comparison, leaves
        // the present rate in place.
        if (setup.sampleRate > 100.0 && std::isfinite(setup.sampleRate)) {
            // Whole hertz, halves up.
            const double whole = std::floor(setup.sampleRate);
            // 44100.5 becomes 44101 and 44100.4 becomes 44100.
            plugin_->SetSampleRate(setup.sampleRate - whole >= 0.5 ? whole + 1.0 : whole);
        }
        if (setup.maxSamplesPerBlock > 0)
            plugin_->SetMaxBlockSize(setup.maxSamplesPerBlock);
        // Follows both setters, so that the plug-in prepares once, with the new rate and block
        // size.
        plugin_->InitProcessing();
    });
    // The answer speaks for the sample size alone.
    return Answer(canProcessSampleSize(setup.symbolicSampleSize) == vst3::kResultTrue);
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::setProcessing(vst3::TBool) {
    return vst3::kNotImplemented;
}

// IUnitInfo.

int32_t NT_VST3_CALL NAudioPluginVST3Adapter::getUnitCount() {
    return 1;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getUnitInfo(int32_t index, vst3::UnitInfo& info) {
    if (index != 0)
        return vst3::kInvalidArgument;
    // Starts from a fresh value, so that nothing the host left in the record remains.
    info = vst3::UnitInfo{};
    info.id = vst3::kRootUnitId;
    info.parentUnitId = vst3::kNoParentUnitId;
    // The size is counted in characters of the name field, not in bytes.
    NCopyHostText(info.name, static_cast<int32_t>(std::size(info.name)), NString("Root"));
    info.programListId = vst3::kNoProgramListId;
    return vst3::kResultTrue;
}

int32_t NT_VST3_CALL NAudioPluginVST3Adapter::getProgramListCount() {
    // With no program list, no list id is valid, and the program calls below refuse whatever they
    // are given.
    return 0;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getProgramListInfo(int32_t, vst3::ProgramListInfo&) {
    return vst3::kInvalidArgument;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getProgramName(vst3::ProgramListID, int32_t,
                                                                   vst3::String128) {
    return vst3::kInvalidArgument;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getProgramInfo(vst3::ProgramListID, int32_t, const char*,
                                                                   vst3::String128) {
    return vst3::kInvalidArgument;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::hasProgramPitchNames(vst3::ProgramListID, int32_t) {
    return vst3::kResultFalse;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getProgramPitchName(vst3::ProgramListID, int32_t, int16_t,
                                                                        vst3::String128) {
    return vst3::kResultFalse;
}

vst3::UnitID NT_VST3_CALL NAudioPluginVST3Adapter::getSelectedUnit() {
    return selectedUnit_;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::selectUnit(vst3::UnitID id) {
    // The root is the only unit that `getUnitInfo` describes. Another id is refused and the
    // selection stays as it was.
    if (id != vst3::kRootUnitId)
        return vst3::kInvalidArgument;
    selectedUnit_ = id;
    return vst3::kResultTrue;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::getUnitByBus(int32_t, int32_t, int32_t, int32_t,
                                                                 vst3::UnitID&) {
    return vst3::kResultFalse;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::setUnitProgramData(int32_t, int32_t, vst3::IBStream*) {
    return vst3::kResultFalse;
}

// IConnectionPoint.

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::connect(vst3::IConnectionPoint* other) {
    if (other == nullptr)
        return vst3::kInvalidArgument;
    // One peer at a time: the host has to disconnect before it connects another. Connecting the
    // same peer twice is refused too, so its reference is never taken twice.
    if (peer_ != nullptr)
        return vst3::kResultFalse;
    // A host may connect the object to itself (component and controller are one); holding that would keep
    // it alive for ever.
    if (other != static_cast<vst3::IConnectionPoint*>(this))
        other->addRef();
    peer_ = other;
    return vst3::kResultTrue;
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::disconnect(vst3::IConnectionPoint* other) {
    // Null is refused on its own, since it would otherwise equal an empty `peer_` and count as a
    // successful disconnect.
    if (other == nullptr || other != peer_)
        return vst3::kResultFalse;
    ReleasePeer();
    return vst3::kResultTrue;
}

void NAudioPluginVST3Adapter::ReleasePeer() noexcept {
    // `peer_` is emptied before the release, so a call back from the peer finds none and a second
    // `ReleasePeer` does nothing. An adapter connected to itself took no reference in `connect`;
    // releasing one here would use up a reference that belongs to somebody else.
    vst3::IConnectionPoint* peer = std::exchange(peer_, nullptr);
    if (peer != nullptr && peer != static_cast<vst3::IConnectionPoint*>(this))
        peer->release();
}

vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::notify(vst3::IMessage* message) {
    // No message is understood, whatever its content.
    return message == nullptr ? vst3::kInvalidArgument : vst3::kResultFalse;
}
