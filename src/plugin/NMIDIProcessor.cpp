/*
 * Turns raw channel messages into typed virtual calls and keeps the held-note and pedal counts
 * behind them. A message runs from ProcessMIDIEvent into DecodeEvent; notes then pass through
 * PerformNote, which counts them before ProcessNote sends them on, while controllers reach
 * HandleController, where a lifted pedal or an all-notes-off turns stored counts back into
 * note-offs. Sub-processors get notes by ProcessNote, which does no counting here, so the counts
 * belong to the processor whose ProcessNotePerform was entered. The bookkeeping rests on sustained
 * staying at or below held, and on heldPerChannel moving together with held.
 */
#include "plugin/NMIDIProcessor.h"

#include "foundation/NException.h"

#include <algorithm>

namespace {

constexpr int32_t kVolumeController = 7;
constexpr int32_t kPanController = 10;
constexpr int32_t kSustainController = 64;
constexpr int32_t kAllNotesOffController = 123;
constexpr int32_t kMonoModeController = 126;

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kPolyPressure = 0xA0;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kChannelPressure = 0xD0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint8_t kSystem = 0xF0;

constexpr int32_t DataByte(uint8_t byte) noexcept {
    return byte & 0x7F;
}

constexpr bool IsChannelRow(int32_t channel) noexcept {
    return channel >= 0 && channel < NMIDIState::kChannelRows;
}

constexpr bool IsNote(int32_t note) noexcept {
    return note >= 0 && note < NMIDIState::kNotes;
}

} // namespace

bool NMIDIProcessor::Accepts(const NMIDIProcessor& processor, int32_t channel) noexcept {
    if (processor.enabled != nullptr && !*processor.enabled)
        return false;
    // Masking keeps the shift below the 32 bits of the mask, since a larger or negative shift
    // would be undefined. Channel 9 tests bit 9, so the mask 0x200 accepts it and refuses channel
    // 8.
    return (processor.channelMask >> (static_cast<uint32_t>(channel) & 31u) & 1u) != 0;
}

template <class Call> void NMIDIProcessor::PassOn(int32_t channel, Call&& call) {
    for (int32_t i = 0; i < subProcessors.GetCount(); ++i) {
        NMIDIProcessor& processor = *subProcessors[i];
        if (Accepts(processor, channel))
            call(processor);
    }
}

void NMIDIProcessor::ProcessNote(NMIDINote* note) {
    PassOn(note->channel, [note](NMIDIProcessor& processor) { processor.ProcessNote(note); });
}

void NMIDIProcessor::ProcessAllNotesOff(int32_t offset, double position) {
    NCatchAll("NMIDIProcessor::ProcessAllNotesOff", [&] { AllNotesOff(offset, position); });
}

// Channels play no part: sub-processors are told even when disabled or masked out, and every row
// is emptied, whatever channel the request came on.
void NMIDIProcessor::AllNotesOff(int32_t offset, double position) {
    for (int32_t i = 0; i < subProcessors.GetCount(); ++i)
        subProcessors[i]->ProcessAllNotesOff(offset, position);
    for (int32_t row = 0; row < kChannelRows; ++row) {
        for (int32_t note = 0; note < kNotes; ++note) {
            // Cleared ahead of the releases, so the held-back count does not exceed the held count
            // while that falls to 0.
            sustained[row][note] = 0;
            // ReleaseHeldNote lowers the count before it sends, so a note held 3 times gives
            // note-offs with held 2, 1 and 0.
            while (held[row][note] > 0)
                ReleaseHeldNote(offset, position, row, note);
        }
    }
}

void NMIDIProcessor::ProcessMonoMode(int32_t offset, double position, int32_t channel) {
    PassOn(channel, [&](NMIDIProcessor& processor) { processor.ProcessMonoMode(offset, position, channel); });
    ProcessAllNotesOff(offset, position);
}

void NMIDIProcessor::ProcessAftertouch(int32_t offset, double position, int32_t channel, int32_t note,
                                       double value) {
    PassOn(channel, [&](NMIDIProcessor& processor) {
        processor.ProcessAftertouch(offset, position, channel, note, value);
    });
}

void NMIDIProcessor::ProcessProgramChange(int32_t offset, double position, int32_t channel, int32_t program) {
    PassOn(channel, [&](NMIDIProcessor& processor) {
        processor.ProcessProgramChange(offset, position, channel, program);
    });
}

void NMIDIProcessor::ProcessVolume(int32_t offset, double position, int32_t channel, double value) {
    volume = value;
    PassOn(channel,
           [&](NMIDIProcessor& processor) { processor.ProcessVolume(offset, position, channel, value); });
}

void NMIDIProcessor::ProcessPan(int32_t offset, double position, int32_t channel, double value) {
    pan = value;
    PassOn(channel,
           [&](NMIDIProcessor& processor) { processor.ProcessPan(offset, position, channel, value); });
}

void NMIDIProcessor::ProcessPitchBend(int32_t offset, double position, int32_t channel, double value) {
    pitchBend = value;
    PassOn(channel,
           [&](NMIDIProcessor& processor) { processor.ProcessPitchBend(offset, position, channel, value); });
}

bool NMIDIProcessor::ProcessMIDIController(int32_t offset, double position, int32_t channel,
                                           int32_t controller, double value) {
    return NCatchAllResult("NMIDIProcessor::ProcessMIDIController", false,
                           [&] { return HandleController(offset, position, channel, controller, value); });
}

bool NMIDIProcessor::HandleController(int32_t offset, double position, int32_t channel, int32_t controller,
                                      double value) {
    // Sub-processors get the raw controller first, whether or not the switch knows it. Their
    // results are dropped, so the return value speaks only for this processor.
    PassOn(channel, [&](NMIDIProcessor& processor) {
        processor.ProcessMIDIController(offset, position, channel, controller, value);
    });
    switch (controller) {
    case kVolumeController:
        ProcessVolume(offset, position, channel, value);
        return true;
    case kPanController:
        ProcessPan(offset, position, channel, value * 2.0 - 1.0);
        return true;
    case kSustainController:
        // Of the 7-bit values, 64 / 127 (about 0.504) puts the pedal down and 63 / 127 (about
        // 0.496) lifts it.
        sustain = value >= 0.5;
        if (!sustain)
            ReleaseSustainedNotes(offset, position, channel);
        return true;
    case kAllNotesOffController:
        ProcessAllNotesOff(offset, position);
        return true;
    case kMonoModeController:
        ProcessMonoMode(offset, position, channel);
        return true;
    default:
        return false;
    }
}

void NMIDIProcessor::ReleaseSustainedNotes(int32_t offset, double position, int32_t channel) {
    if (!IsChannelRow(channel))
        return;
    for (int32_t note = 0; note < kNotes; ++note) {
        while (sustained[channel][note] > 0) {
            // Goes down before the held count does, so it stays within held when ProcessNote runs.
            // Instances not held back survive: held 3 with sustained 2 sends two note-offs and
            // leaves held at 1.
            --sustained[channel][note];
            ReleaseHeldNote(offset, position, channel, note);
        }
    }
}

// Needs a held count of at least 1. Calls ProcessNote directly, because ProcessNotePerform would
// count the note-off a second time; on, velocity and sustain keep their defaults of false, 0 and
// false.
void NMIDIProcessor::ReleaseHeldNote(int32_t offset, double position, int32_t row, int32_t note) {
    --held[row][note];
    --heldPerChannel[row];
    NMIDINote off;
    off.offset = offset;
    off.position = position;
    off.channel = static_cast<int8_t>(row);
    off.note = static_cast<int8_t>(note);
    off.held = held[row][note];
    off.heldOnChannel = heldPerChannel[row];
    ProcessNote(&off);
}

void NMIDIProcessor::ProcessNotePerform(NMIDINote* note) {
    NCatchAll("NMIDIProcessor::ProcessNotePerform", [&] { PerformNote(*note); });
}

void NMIDIProcessor::PerformNote(NMIDINote& note) {
    const int32_t row = note.channel;
    const int32_t key = note.note;
    // The record's fields are signed and may be negative, so both ends are checked before the
    // references below bind to table cells.
    if (!IsChannelRow(row) || !IsNote(key))
        return;
    int32_t& h = held[row][key];
    int32_t& s = sustained[row][key];
    int32_t& c = heldPerChannel[row];
    if (note.on) {
        ++h;
        ++c;
    } else if (sustain) {
        // Every held instance already has its note-off held back: this one has nothing left to end.
        if (s >= h)
            return;
        // The held count stays, yet the note-off is still passed on. Two note-ons and then one
        // note-off under the pedal give h = 2 and s = 1, and a record with on false, held 2 and
        // sustain true.
        ++s;
    } else {
        // Stops a note-off that has no note-on, or that arrives after an all-notes-off already
        // released the note; the counts would otherwise go negative.
        if (h < 1)
            return;
        --h;
        --c;
        // Instances held back on another channel's pedal can outnumber what is still held.
        s = std::min(s, h);
    }
    note.held = h;
    note.heldOnChannel = c;
    note.sustain = sustain;
    ProcessNote(&note);
}

bool NMIDIProcessor::ProcessMIDIEvent(int32_t offset, const uint8_t message[4]) {
    return NCatchAllResult("NMIDIProcessor::ProcessMIDIEvent", false,
                           [&] { return DecodeEvent(offset, message); });
}

bool NMIDIProcessor::DecodeEvent(int32_t offset, const uint8_t message[4]) {
    // Lowered before the position is computed and any call is made, so both agree: 100 becomes 99,
    // 0 stays 0.
    if (offset > 0)
        --offset;
    const uint8_t status = message[0];
    // Below 0x80 a byte is data, not a status; from 0xF0 on, the low four bits no longer name a
    // channel.
    if (status < kNoteOff || status >= kSystem)
        return false;
    // Converts samples to quarter notes: at 120 beats per minute and 44100 Hz, offset 22050 lies
    // 22050 * 120 / 2646000 = 1.0 after the block start. Without a positive sample rate the block
    // start itself is used, which avoids a division by zero.
    const double eventPosition =
        sampleRate > 0.0 ? offset * tempo / (sampleRate * 60.0) + NMIDIState::position : NMIDIState::position;
    const int32_t channel = status & 0x0F;
    const int32_t first = DataByte(message[1]);
    const int32_t second = DataByte(message[2]);
    switch (status & 0xF0) {
    case kNoteOff:
    case kNoteOn: {
        NMIDINote note;
        note.offset = offset;
        note.position = eventPosition;
        note.channel = static_cast<int8_t>(channel);
        note.note = static_cast<int8_t>(first);
        note.velocity = second > 0 ? (second - 1) / 127.0 : 0.0;
        // By MIDI convention, a note-on with velocity 0 means note-off.
        note.on = (status & 0xF0) == kNoteOn && second != 0;
        ProcessNotePerform(&note);
        return true;
    }
    case kPolyPressure:
        ProcessAftertouch(offset, eventPosition, channel, first, second / 127.0);
        return true;
    case kControlChange:
        return ProcessMIDIController(offset, eventPosition, channel, first, second / 127.0);
    case kProgramChange:
        ProcessProgramChange(offset, eventPosition, channel, first);
        return false;
    case kChannelPressure:
        ProcessAftertouch(offset, eventPosition, channel, -1, first / 127.0);
        return true;
    case kPitchBend:
        // The first byte carries the low seven bits, the second the high seven: 0 gives -1, 16383
        // gives 1 and 8192 about 0.00006.
        ProcessPitchBend(offset, eventPosition, channel, (first | second << 7) / 8191.5 - 1.0);
        return true;
    }
    return false;
}

void NMIDIProcessor::GenerateNote(int32_t offset, int8_t channel, int8_t note, double velocity, bool on) {
    // A velocity that is not a number sends 0.
    const double scaled = velocity > 0.0 ? std::min(velocity, 1.0) * 127.0 : 0.0;
    // The masks keep channel and note from spilling into other bits of the message. The velocity
    // is cut, not rounded: 0.5 * 127 = 63.5 goes out as 63.
    const uint8_t message[4] = {static_cast<uint8_t>((on ? kNoteOn : kNoteOff) | (channel & 0x0F)),
                                static_cast<uint8_t>(note & 0x7F), static_cast<uint8_t>(scaled), 1};
    GenerateMIDIEvent(offset, message);
}

void NMIDIProcessor::GenerateMIDIEvent(int32_t, const uint8_t*) {}
