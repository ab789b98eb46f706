// The audio thread's side of the VST 3 adapter: one processing call.

#include "hosts/vst3/NAudioPluginVST3Adapter.h"

#include "foundation/NException.h"
#include "plugin/audio/NAudioPlugin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

constexpr int32_t kPointerSlots = NAudioPlugin::kChannelSlots;

/// A host velocity as the plug-in takes it: 0 ... 1, and 0 for NaN.
double NoteVelocity(float velocity) noexcept {
    // NaN fails the comparison and so gives 0; `std::min` alone would pass it through. A velocity
    // of 1.5 gives 1, and -0.2 gives 0.
    return velocity > 0.0f ? std::min(velocity, 1.0f) : 0.0;
}

// Must pass before a channel and pitch are narrowed to `int8_t` in `DeliverEvents`.
bool IsNoteInRange(int32_t channel, int32_t pitch) noexcept {
    return channel >= 0 && channel < 16 && pitch >= 0 && pitch < NMIDIState::kNotes;
}

/// Copies the channel pointers of `groups` host buses into groups of `kGroupStride` slots, at most
/// `perGroup` of each bus; missing channels and buses stay null.
template <class Sample>
void MapBuses(std::array<Sample*, kPointerSlots>& slots, const vst3::AudioBusBuffers* buses, int32_t busCount,
              int32_t groups, int32_t perGroup) noexcept {
    // The callers pass uninitialised arrays, so every slot needs a value before the early exits
    // below.
    slots.fill(nullptr);
    // A `busCount` of 0 keeps `buses` from being read at all; that is how `ProcessBuses` passes an
    // absent bus array.
    const int32_t mapped = std::min({groups, busCount, NAudioPlugin::kMaxGroups});
    for (int32_t group = 0; group < mapped; ++group) {
        const vst3::AudioBusBuffers& bus = buses[group];
        if (bus.channelBuffers32 == nullptr)
            continue;
        // A negative channel count maps nothing, and a bus of 6 channels with `perGroup` 2 maps
        // its first two. Group 1 starts at slot `kGroupStride` however few channels group 0 has.
        // `perGroup` must not be negative, as `std::clamp` needs ordered bounds.
        const int32_t channels =
            std::clamp(bus.numChannels, 0, std::min(perGroup, NAudioPlugin::kGroupStride));
        for (int32_t channel = 0; channel < channels; ++channel)
            slots[static_cast<size_t>(group * NAudioPlugin::kGroupStride + channel)] =
                bus.channelBuffers32[channel];
    }
}

} // namespace

// The host gets `kResultOk` whatever happened. An exception ends the block where it was thrown, so
// the steps after it are skipped.
vst3::tresult NT_VST3_CALL NAudioPluginVST3Adapter::process(vst3::ProcessData& data) {
    NCatchAll("NAudioPluginVST3Adapter::process", [&] { Process(data); });
    return vst3::kResultOk;
}

void NAudioPluginVST3Adapter::Process(vst3::ProcessData& data) {
    plugin_->SetRenderingOffline(data.processMode == vst3::kOffline);
    // Offline, a switch an earlier block asked for comes before this block's changes.
    plugin_->BeforeProcessing();
    // Also in a block of no samples: that is how hosts flush parameter changes.
    ApplyParameterChanges(data.inputParameterChanges);
    // A flush ends here: transport, events and audio are left alone, and kept events go on waiting
    // for a block with samples.
    if (data.numSamples <= 0)
        return;
    // Transport goes before events, because `DeliverEvents` works out note positions from the
    // plug-in's position and tempo.
    if (data.processContext != nullptr)
        ApplyProcessContext(*data.processContext);
    // Events kept from an earlier block must go out even when the host passes no list this time.
    if (data.inputEvents != nullptr || keptEventCount_ > 0)
        DeliverEvents(data.inputEvents);
    // Audio runs before the outgoing queue is flushed, so events queued during it can leave in the
    // same block.
    ProcessBuses(data);
    if (data.outputEvents != nullptr)
        SendQueuedEvents(*data.outputEvents);
}

// Parameter changes.

void NAudioPluginVST3Adapter::ApplyParameterChanges(vst3::IParameterChanges* changes) {
    // Only the last point of each queue counts. Values wait in `pending_` until the locks are taken, so a
    // block that finds the processing lock busy keeps them for the next one.
    const int32_t queues = changes != nullptr ? changes->getParameterCount() : 0;
    // Read once, before the queues, as the stamp of this block's changes. If a change is stamped 4
    // and the counter reads 5 once the locks are held, the change is dropped.
    const uint32_t loads = stateLoads_.load();
    for (int32_t i = 0; i < queues; ++i) {
        vst3::IParamValueQueue* queue = changes->getParameterData(i);
        if (queue == nullptr)
            continue;
        const int32_t position = parameters_.Find(queue->getParameterId());
        const int32_t points = queue->getPointCount();
        int32_t offset = 0;
        double value = 0.0;
        if (position < 0 || points <= 0 || queue->getPoint(points - 1, offset, value) != vst3::kResultOk)
            continue;
        if (const auto normalized = NHostNormalizedValue(value)) {
            // The value the host set last, as the controller answers it from now on.
            parameters_.KeepDelivered(position, *normalized);
            // One slot per parameter: a newer value replaces one still waiting, so missed blocks
            // never make the store grow.
            pending_[static_cast<size_t>(position)] = {true, *normalized, loads};
            anyPending_ = true;
        }
    }
    // Tested before locking, so a block with nothing waiting takes no lock here.
    if (!anyPending_)
        return;
    NAudioPlugin& plugin = *plugin_;
    const NSynchronizerTryLocker processing(plugin.GetProcessingLock());
    // `anyPending_` stays set on this return, which makes the next block try again even without
    // new changes.
    if (!processing.Owns())
        return;
    // The processing lock comes first and is only tried; the plug-in lock comes second and is
    // waited for. `DeliverEvents` uses the same order, and it must stay the same in both.
    NSynchronizerLocker guard(plugin.GetPluginLock());
    anyPending_ = false;
    // A change that came before the latest state load began is older than the loaded settings: dropped.
    const uint32_t current = stateLoads_.load();
    // Changes are applied in order of parameter position, not in the order of the host's queues.
    for (size_t position = 0; position < pending_.size(); ++position) {
        PendingChange& change = pending_[position];
        if (!change.waiting)
            continue;
        // Cleared before the age test, so a dropped change does not come back in a later block.
        change.waiting = false;
        if (change.loads != current)
            continue;
        ApplyParameterChange(parameters_.GetId(static_cast<int32_t>(position)), change.value);
    }
}

// Called with both the processing lock and the plug-in lock held. The single ids are compared
// before the controller range, which has no upper bound here.
void NAudioPluginVST3Adapter::ApplyParameterChange(vst3::ParamID id, double value) {
    NAudioPlugin& plugin = *plugin_;
    if (echoGuard_.IsEcho(static_cast<int32_t>(id)))
        return;
    if (id == kBypassId) {
        plugin.SetBypass(value > 0.5);
    } else if (id == kPitchBendId) {
        // Maps 0 ... 1 to -1 ... 1, so the host's 0.5 is the centre, 0.
        plugin.ProcessPitchBend(0, plugin.position, 0, value * 2.0 - 1.0);
    } else if (id == kChannelPressureId) {
        plugin.ProcessAftertouch(0, plugin.position, 0, -1, value);
    } else if (id >= kFirstControllerId) {
        // The controller number is the distance from the first id: `kFirstControllerId + 7` is
        // controller 7.
        plugin.ProcessMIDIController(0, plugin.position, 0, static_cast<int32_t>(id - kFirstControllerId),
                                     value);
    } else if (IsPluginParameter(id)) {
        plugin.SetParameterIfChanged(static_cast<int32_t>(id), value, false);
    }
}

// Transport.

void NAudioPluginVST3Adapter::ApplyProcessContext(const vst3::ProcessContext& context) {
    using Context = vst3::ProcessContext;
    NAudioPlugin& plugin = *plugin_;
    // A plug-in that needs no transport gets only the two flags set; the host's context is not
    // read.
    if (!plugin.NeedsTransport()) {
        plugin.GetTransport().positionUpdated = true;
        plugin.GetTransport().tempoUpdated = true;
        return;
    }
    const uint32_t state = context.state;
    NHostTimeInfo time;
    // A field is copied only when its state bit says that the host filled it in; otherwise it
    // keeps the default of `NHostTimeInfo`.
    if (state & Context::kProjectTimeMusicValid)
        time.position = context.projectTimeMusic;
    if (state & Context::kTempoValid)
        time.tempo = context.tempo;
    if (state & Context::kTimeSigValid)
        time.timeSignature = NHostTimeSignature{context.timeSigNumerator, context.timeSigDenominator};
    if (state & Context::kBarPositionValid)
        time.barStart = context.barPositionMusic;
    if ((state & Context::kCycleActive) && NIsValidCycle(context.cycleStartMusic, context.cycleEndMusic))
        time.cycle = NHostCycle{context.cycleStartMusic, context.cycleEndMusic};
    time.playing = (state & Context::kPlaying) != 0;
    timeTracker_.Apply(plugin, time);
}

// Incoming events.

void NAudioPluginVST3Adapter::DeliverEvents(vst3::IEventList* events) {
    NAudioPlugin& plugin = *plugin_;
    // Like parameter changes, events do not wait for a set-up that holds the processing lock.
    const NSynchronizerTryLocker processing(plugin.GetProcessingLock());
    // Holds the plug-in lock and also tells the loop below whether to deliver an event now or keep
    // it.
    std::optional<NSynchronizerLocker> guard;
    if (processing.Owns()) {
        guard.emplace(plugin.GetPluginLock());
        // Kept events are older than this block's, so they go first; otherwise a note's off could
        // overtake its on.
        for (int32_t i = 0; i < keptEventCount_; ++i)
            DeliverEvent(keptEvents_[static_cast<size_t>(i)]);
        keptEventCount_ = 0;
    }
    const double rate = plugin.GetHostSampleRate();
    // The rate test also guards the division in the note position below.
    const bool timed = plugin.NeedsTransport() && rate > 0.0;
    const int32_t count = events != nullptr ? events->getEventCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        vst3::EventSpace space{};
        vst3::Event& event = space.event;
        if (events->getEvent(i, event) != vst3::kResultOk)
            continue;
        KeptEvent kept;
        switch (event.type) {
        case vst3::Event::kNoteOnEvent:
        case vst3::Event::kNoteOffEvent: {
            const bool on = event.type == vst3::Event::kNoteOnEvent;
            const int32_t channel = on ? event.noteOn.channel : event.noteOff.channel;
            const int32_t pitch = on ? event.noteOn.pitch : event.noteOff.pitch;
            if (!IsNoteInRange(channel, pitch))
                continue;
            kept.isNote = true;
            kept.note.offset = event.sampleOffset;
            // Samples become beats: at 44100 Hz and tempo 120, an offset of 22050 gives 22050 *
            // 120 / (44100 * 60) = 1 beat after the block's position.
            kept.note.position =
                timed ? plugin.position + event.sampleOffset * plugin.tempo / (rate * 60.0) : 0.0;
            kept.note.channel = static_cast<int8_t>(channel);
            kept.note.note = static_cast<int8_t>(pitch);
            kept.note.velocity = NoteVelocity(on ? event.noteOn.velocity : event.noteOff.velocity);
            kept.note.on = on;
            break;
        }
        case vst3::Event::kDataEvent:
            if (event.data.bytes == nullptr || event.data.size == 0)
                continue;
            kept.note.offset = event.sampleOffset;
            // Copies no more than `kept.message` holds; longer data is cut to its first bytes.
            std::memcpy(kept.message, event.data.bytes,
                        std::min<size_t>(event.data.size, sizeof kept.message));
            break;
        default:
            continue;
        }
        if (guard) {
            DeliverEvent(kept);
        } else if (keptEventCount_ < kKeptEvents) {
            // Kept for the next block's start.
            kept.note.offset = 0;
            // With `kKeptEvents` already waiting, further events of a locked-out block are
            // dropped, so nothing is allocated here.
            keptEvents_[static_cast<size_t>(keptEventCount_++)] = kept;
        }
    }
}

void NAudioPluginVST3Adapter::DeliverEvent(const KeptEvent& event) {
    NAudioPlugin& plugin = *plugin_;
    if (event.isNote) {
        // `ProcessNotePerform` takes a pointer to a note it may change, so it gets a copy.
        NMIDINote note = event.note;
        plugin.ProcessNotePerform(&note);
    } else {
        plugin.ProcessMIDIEvent(event.note.offset, event.message);
    }
}

// Audio.

void NAudioPluginVST3Adapter::ProcessBuses(vst3::ProcessData& data) {
    const bool hasInputs = data.numInputs > 0 && data.inputs != nullptr;
    const bool hasOutputs = data.numOutputs > 0 && data.outputs != nullptr;
    // `MapBuses` reads the 32-bit channel pointers, which hold only for `kSample32`; a block of
    // another sample size gets no audio processing.
    if ((!hasInputs && !hasOutputs) || data.symbolicSampleSize != vst3::kSample32)
        return;
    NAudioPlugin& plugin = *plugin_;
    const int32_t perGroup = plugin.GetChannelsPerGroup();
    std::array<float*, kPointerSlots> inputs;
    std::array<float*, kPointerSlots> outputs;
    MapBuses(inputs, data.inputs, hasInputs ? data.numInputs : 0, plugin.GetInputGroupCount(), perGroup);
    MapBuses(outputs, data.outputs, hasOutputs ? data.numOutputs : 0, plugin.GetOutputGroupCount(), perGroup);
    plugin.ProcessAudio(inputs.data(), outputs.data(), data.numSamples, true);
}

// Outgoing events.

void NAudioPluginVST3Adapter::SendQueuedEvents(vst3::IEventList& list) {
    // The queue is only tried and never grows: while a producer appends, its events wait for the next block.
    events_.Flush([&list](std::span<const vst3::Event> events) {
        for (const vst3::Event& event : events) {
            vst3::EventSpace space{};
            // `addEvent` takes a mutable event while the queue's are const, hence the copy. Its
            // answer is not looked at, so one refused event does not stop the rest.
            space.event = event;
            list.addEvent(space.event);
        }
    });
}
