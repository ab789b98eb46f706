// One block on the host's audio thread: transport, incoming MIDI, channel regrouping, processing and the
// MIDI the plug-in produced.

#include "hosts/vst2/NAudioPluginVSTAdapter.h"

#include "foundation/NException.h"
#include "hosts/vst2/NVST2ChannelGroups.h"
#include "plugin/audio/NAudioPlugin.h"

#include <algorithm>

using namespace nt::vst2;

namespace {

/// The host's transport in the adapters' shared form. The values are taken as the host gives them; the
/// shared rules ignore those that cannot be right.
NHostTimeInfo ToHostTimeInfo(const TimeInfo& info) {
    NHostTimeInfo time;
    time.position = info.musicalPosition;
    time.tempo = info.tempo;
    time.timeSignature = NHostTimeSignature{info.timeSignatureNumerator, info.timeSignatureDenominator};
    time.barStart = info.barStart;
    // The cycle counts whenever its range is valid, whatever the cycle-active flag says.
    time.cycle = NHostCycle{info.cycleStart, info.cycleEnd};
    time.playing = (info.flags & kTransportPlaying) != 0;
    return time;
}

/// Whether the host's arrays already have the plug-in's layout: whole groups of eight on both sides. The
/// plug-in reads eight pointers for every group, also for a group of two channels, so any other layout is
/// regrouped; a host's array of two pointers is never read past its end.
bool HostArraysFit(int32_t inputs, int32_t outputs, int32_t perGroup) noexcept {
    return perGroup == kGroupSlots && inputs > 0 && outputs > 0 && inputs % kGroupSlots == 0 &&
           outputs % kGroupSlots == 0;
}

} // namespace

void NAudioPluginVSTAdapter::processReplacing(float** inputs, float** outputs, int32_t frames) noexcept {
    PerformProcessing(inputs, outputs, frames, true);
}

void NAudioPluginVSTAdapter::process(float** inputs, float** outputs, int32_t frames) noexcept {
    PerformProcessing(inputs, outputs, frames, false);
}

void NAudioPluginVSTAdapter::PerformProcessing(float** inputs, float** outputs, int32_t frames,
                                               bool replacing) noexcept {
    if (frames <= 0 || outputs == nullptr)
        return;
    NCatchAll("NAudioPluginVSTAdapter::PerformProcessing", [&] {
        plugin_->SetRenderingOffline(host_.IsRenderingOffline());
        plugin_->BeforeProcessing();
        PrepareProcessing();
        if (keptMIDIWritten_.load(std::memory_order_acquire) != keptMIDIRead_.load(std::memory_order_relaxed))
            DeliverMIDI(nullptr, 0);
        const int32_t perGroup = plugin_->GetChannelsPerGroup();
        const int32_t inputChannels = plugin_->GetInputChannelNames().GetCount();
        const int32_t outputChannels = plugin_->GetOutputChannelNames().GetCount();
        if (inputs != nullptr && HostArraysFit(inputChannels, outputChannels, perGroup)) {
            plugin_->ProcessAudio(inputs, outputs, frames, replacing);
        } else {
            // On the stack: processing allocates nothing.
            float* groupedInputs[kGroupedChannelSlots];
            float* groupedOutputs[kGroupedChannelSlots];
            NGroupHostChannels(inputs, inputChannels, perGroup, groupedInputs);
            NGroupHostChannels(outputs, outputChannels, perGroup, groupedOutputs);
            plugin_->ProcessAudio(groupedInputs, groupedOutputs, frames, replacing);
        }
        SendQueuedMIDIEvents();
    });
}

void NAudioPluginVSTAdapter::PrepareProcessing() noexcept {
    NCatchAll("NAudioPluginVSTAdapter::PrepareProcessing", [this] {
        if (!plugin_->NeedsTransport()) {
            NHostTransport& transport = plugin_->GetTransport();
            transport.positionUpdated = true;
            transport.tempoUpdated = true;
            return;
        }
        const TimeInfo* info = host_.GetTimeInfo(kBlockTimeRequest);
        if (info == nullptr)
            return;
        time_.Apply(*plugin_, ToHostTimeInfo(*info));
    });
}

int32_t NAudioPluginVSTAdapter::processEvents(const EventList* events) noexcept {
    NCatchAll("NAudioPluginVSTAdapter::processEvents", [this, events] {
        if (events == nullptr || events->count <= 0)
            return;
        if (const TimeInfo* info = host_.GetTimeInfo(kEventTimeRequest))
            NApplyHostPosition(*plugin_, ToHostTimeInfo(*info));
        // The list's pointers run past the two that the record declares: read them through a pointer.
        DeliverMIDI(events->events, events->count);
    });
    return 1;
}

void NAudioPluginVSTAdapter::DeliverMIDI(const Event* const* events, int32_t count) {
    NAudioPlugin& plugin = *plugin_;
    const NSynchronizerTryLocker processing(plugin.GetProcessingLock());
    const auto midiAt = [events](int32_t i) -> const MidiEvent* {
        const Event* event = events[i];
        return event != nullptr && event->type == kEventMidi ? reinterpret_cast<const MidiEvent*>(event)
                                                             : nullptr;
    };
    if (!processing.Owns()) {
        // A set-up holds the lock: the messages wait for the next block rather than for the set-up.
        uint32_t written = keptMIDIWritten_.load(std::memory_order_relaxed);
        for (int32_t i = 0; i < count; ++i) {
            const MidiEvent* midi = midiAt(i);
            if (midi == nullptr || written - keptMIDIRead_.load(std::memory_order_acquire) >= kKeptMIDIEvents)
                continue;
            const uint32_t packed = uint32_t{midi->midiData[0]} | uint32_t{midi->midiData[1]} << 8 |
                                    uint32_t{midi->midiData[2]} << 16 | uint32_t{midi->midiData[3]} << 24;
            keptMIDI_[written % kKeptMIDIEvents].store(packed, std::memory_order_relaxed);
            keptMIDIWritten_.store(++written, std::memory_order_release);
        }
        return;
    }
    NSynchronizerLocker guard(plugin.GetPluginLock());
    const uint32_t written = keptMIDIWritten_.load(std::memory_order_acquire);
    for (uint32_t read = keptMIDIRead_.load(std::memory_order_relaxed); read != written; ++read) {
        const uint32_t packed = keptMIDI_[read % kKeptMIDIEvents].load(std::memory_order_relaxed);
        keptMIDIRead_.store(read + 1, std::memory_order_release);
        const uint8_t message[4] = {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                                    static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24)};
        plugin.ProcessMIDIEvent(0, message);
    }
    for (int32_t i = 0; i < count; ++i)
        if (const MidiEvent* midi = midiAt(i))
            plugin.ProcessMIDIEvent(std::max(midi->deltaFrames, 0), midi->midiData);
}

void NAudioPluginVSTAdapter::GenerateMIDIEvent(int32_t offset, const uint8_t message[4]) {
    NCatchAll("NAudioPluginVSTAdapter::GenerateMIDIEvent", [&] {
        MidiEvent event{};
        event.type = kEventMidi;
        event.byteSize = sizeof(MidiEvent);
        event.deltaFrames = offset;
        std::copy(message, message + 4, event.midiData);
        midiOut_.Append(event);
    });
}

EventList* NAudioPluginVSTAdapter::OutgoingEventList(int32_t count) {
    const size_t words = (EventListSize(count) + sizeof(intptr_t) - 1) / sizeof(intptr_t);
    if (eventListBlock_.size() < words)
        eventListBlock_.resize(words);
    auto* list = reinterpret_cast<EventList*>(eventListBlock_.data());
    list->count = count;
    list->reserved = 0;
    return list;
}

void NAudioPluginVSTAdapter::SendQueuedMIDIEvents() noexcept {
    NCatchAll("NAudioPluginVSTAdapter::SendQueuedMIDIEvents", [this] {
        midiOut_.Flush([this](std::span<const MidiEvent> events) {
            if (!host_.IsConnected())
                return;
            EventList* list = OutgoingEventList(static_cast<int32_t>(events.size()));
            // The host reads the records only during the call; the queue keeps them until it returns. The
            // block holds a pointer for each, past the two that the record declares.
            Event** pointers = list->events;
            for (size_t i = 0; i < events.size(); ++i)
                pointers[i] = reinterpret_cast<Event*>(const_cast<MidiEvent*>(&events[i]));
            host_.ProcessEvents(list);
        });
    });
}
