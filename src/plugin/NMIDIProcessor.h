#pragma once

#include "foundation/containers/NList.h"

#include <cstdint>

class NMIDIProcessor;

/// One note event, as the host adapters decode it and as `NMIDIProcessor::ProcessNote` receives it.
struct NMIDINote {
    /// Sample offset of the event in the block.
    int32_t offset = 0;
    /// Position of the event in quarter notes.
    double position = 0.0;
    /// 0 ... 15; the held-note tables also have a row 16.
    int8_t channel = 0;
    /// 0 ... 127.
    int8_t note = 0;
    /// 0 ... 1.
    double velocity = 0.0;
    bool on = false;
    /// Filled by `ProcessNotePerform`: the held count of this channel and note after the event.
    int32_t held = 0;
    /// Filled by `ProcessNotePerform`: the held count of the whole channel after the event.
    int32_t heldOnChannel = 0;
    /// Filled by `ProcessNotePerform`: whether the sustain pedal is down.
    bool sustain = false;
};

/// The controller values and the routing of a MIDI processor.
struct NMIDIProcessorBase {
    /// Last controller 7 value, 0 ... 1.
    double volume = 0.5;
    /// Last controller 10 value mapped to -1 ... 1.
    double pan = 0.0;
    /// Last pitch bend, -1 ... 1.
    double pitchBend = 0.0;
    /// Processors that receive every call after this one; not owned. Filled while the owner is set up,
    /// never while events are delivered.
    NList<NMIDIProcessor*> subProcessors;
    /// The channels this processor accepts as a sub-processor: bit (channel & 31).
    uint32_t channelMask = 0xFFFFFFFFu;
    /// When set and false, this processor is skipped as a sub-processor.
    const bool* enabled = nullptr;
};

/// The musical state: transport, written by the host adapters before each block, and the held notes.
struct NMIDIState {
    static constexpr int32_t kChannelRows = 17;
    static constexpr int32_t kNotes = 128;

    /// Beats per minute.
    double tempo = 120.0;
    /// Position of the block start in quarter notes.
    double position = 0.0;
    /// Position of the current bar's start in quarter notes.
    double barStart = 0.0;
    int32_t timeSignatureNumerator = 4;
    int32_t timeSignatureDenominator = 4;
    /// Hz.
    double sampleRate = 44100.0;
    /// Loop start and end in quarter notes; -1 without a loop.
    double cycleStart = -1.0;
    double cycleEnd = -1.0;
    /// Sustain pedal (controller 64) down.
    bool sustain = false;
    /// Per channel row and note: note-offs held back by the pedal; never above `held`.
    int32_t sustained[kChannelRows][kNotes] = {};
    /// Per channel row and note: notes on minus notes off; never below 0.
    int32_t held[kChannelRows][kNotes] = {};
    /// Per channel row: the sum of its held counts.
    int32_t heldPerChannel[kChannelRows] = {};
};

/// The MIDI half of an audio plug-in: decodes channel messages into typed calls, keeps the musical state
/// (transport, sustain pedal, held notes per channel), sends note-offs for the all-notes-off controller and
/// for a released pedal, passes every call on to its sub-processors filtered by channel, and sends MIDI
/// out through `GenerateMIDIEvent`.
///
/// Everything runs on the audio thread (or the thread on which the host delivers events) and allocates
/// nothing. No byte of a message and no note record can index outside the tables: data bytes are read
/// as 7 bits, and notes outside the tables are dropped.
class NMIDIProcessor : public NMIDIProcessorBase, public NMIDIState {
public:
    NMIDIProcessor() noexcept = default;
    NMIDIProcessor(const NMIDIProcessor&) = delete;
    NMIDIProcessor& operator=(const NMIDIProcessor&) = delete;
    virtual ~NMIDIProcessor() = default;

    /// A note after the held-note bookkeeping of `ProcessNotePerform`. Passes it on.
    virtual void ProcessNote(NMIDINote* note);
    /// Passes the call on to every sub-processor, clears the pedal's held-back note-offs and sends one
    /// note-off for each held instance of every note of every channel row.
    virtual void ProcessAllNotesOff(int32_t offset, double position);
    /// Passes it on, then `ProcessAllNotesOff`.
    virtual void ProcessMonoMode(int32_t offset, double position, int32_t channel);
    /// Polyphonic or, with note -1, channel pressure, 0 ... 1. Passes it on.
    virtual void ProcessAftertouch(int32_t offset, double position, int32_t channel, int32_t note,
                                   double value);
    virtual void ProcessProgramChange(int32_t offset, double position, int32_t channel, int32_t program);
    /// Stores the volume, then passes it on.
    virtual void ProcessVolume(int32_t offset, double position, int32_t channel, double value);
    /// Stores the pan (-1 ... 1), then passes it on.
    virtual void ProcessPan(int32_t offset, double position, int32_t channel, double value);
    /// Stores the bend (-1 ... 1), then passes it on.
    virtual void ProcessPitchBend(int32_t offset, double position, int32_t channel, double value);
    /// A controller value 0 ... 1. Passes it on, then handles 7 (volume), 10 (pan), 64 (sustain pedal,
    /// down from 0.5), 123 (all notes off) and 126 (mono mode): true for these, false for any other.
    virtual bool ProcessMIDIController(int32_t offset, double position, int32_t channel, int32_t controller,
                                       double value);
    /// Decodes one channel message of `message[0..2]` at a sample offset (reduced by one above 0) into the
    /// typed calls. False for status bytes outside 0x80 ... 0xEF, for program changes and for controllers
    /// that `ProcessMIDIController` does not handle.
    virtual bool ProcessMIDIEvent(int32_t offset, const uint8_t message[4]);
    /// Sends a note as a four-byte message through `GenerateMIDIEvent`.
    virtual void GenerateNote(int32_t offset, int8_t channel, int8_t note, double velocity, bool on);
    /// Sends a message to the host; drops it here.
    virtual void GenerateMIDIEvent(int32_t offset, const uint8_t message[4]);

    /// The entry for notes: counts a note-on, counts a note-off of a held note (or holds it back while the
    /// pedal is down), fills the record's held counts and sustain flag and calls `ProcessNote`. A note-off
    /// of a note that is not held, or whose every held instance the pedal already holds back, is dropped,
    /// and so is a note outside channel rows 0 ... 16 or notes 0 ... 127.
    void ProcessNotePerform(NMIDINote* note);

private:
    /// Whether `processor` takes calls on `channel` as a sub-processor.
    static bool Accepts(const NMIDIProcessor& processor, int32_t channel) noexcept;
    /// Calls `call(processor)` on every sub-processor that accepts `channel`.
    template <class Call> void PassOn(int32_t channel, Call&& call);
    /// Takes one instance of a note off the held counts and sends its note-off.
    void ReleaseHeldNote(int32_t offset, double position, int32_t row, int32_t note);
    void ReleaseSustainedNotes(int32_t offset, double position, int32_t channel);
    void PerformNote(NMIDINote& note);
    void AllNotesOff(int32_t offset, double position);
    bool HandleController(int32_t offset, double position, int32_t channel, int32_t controller, double value);
    bool DecodeEvent(int32_t offset, const uint8_t message[4]);
};
