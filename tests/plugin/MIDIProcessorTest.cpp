/*
 * Feeds raw MIDI messages to a processor and checks the typed calls, counts and ranges that come
 * out. The recording subclass stands between decoding and the base's handlers: it logs each call
 * it overrides, then passes it on, except for generated messages, which it only stores. State
 * builds up from event to event within a test, so the order of messages matters. Most tests read
 * the held-note tables directly, since a wrong count there would leave notes hanging or end them
 * too early.
 */
#include "plugin/NMIDIProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

/// Records what reaches the typed operations after the base's bookkeeping.
class Recorder : public NMIDIProcessor {
public:
    // Values copied out of the record during the call, so a test can look at them after the event
    // has returned. The counts are those after the event's own bookkeeping.
    struct Note {
        int channel;
        int note;
        bool on;
        int held;
        int heldOnChannel;
        bool sustain;
        double velocity;
        double position;
    };

    void ProcessNote(NMIDINote* note) override {
        notes.push_back({note->channel, note->note, note->on, note->held, note->heldOnChannel, note->sustain,
                         note->velocity, note->position});
        NMIDIProcessor::ProcessNote(note);
    }
    void ProcessMonoMode(int32_t offset, double position, int32_t channel) override {
        calls.push_back("mono " + std::to_string(channel));
        NMIDIProcessor::ProcessMonoMode(offset, position, channel);
    }
    void ProcessAftertouch(int32_t offset, double position, int32_t channel, int32_t note,
                           double value) override {
        calls.push_back("pressure " + std::to_string(channel) + " " + std::to_string(note));
        lastValue = value;
        NMIDIProcessor::ProcessAftertouch(offset, position, channel, note, value);
    }
    void ProcessProgramChange(int32_t offset, double position, int32_t channel, int32_t program) override {
        calls.push_back("program " + std::to_string(channel) + " " + std::to_string(program));
        NMIDIProcessor::ProcessProgramChange(offset, position, channel, program);
    }
    bool ProcessMIDIController(int32_t offset, double position, int32_t channel, int32_t controller,
                               double value) override {
        calls.push_back("controller " + std::to_string(channel) + " " + std::to_string(controller));
        lastValue = value;
        return NMIDIProcessor::ProcessMIDIController(offset, position, channel, controller, value);
    }
    void GenerateMIDIEvent(int32_t offset, const uint8_t message[4]) override {
        // The offset is narrowed to one byte so that it compares together with the message in a
        // single array; the tests keep it below 256.
        sent.push_back({static_cast<uint8_t>(offset), message[0], message[1], message[2], message[3]});
    }

    bool Event(uint8_t status, uint8_t first, uint8_t second, int32_t offset = 0) {
        const uint8_t message[4] = {status, first, second, 0};
        return ProcessMIDIEvent(offset, message);
    }
    // The two values lie on either side of the 0.5 threshold: 64 / 127 is about 0.504 and presses,
    // 38 / 127 is about 0.299 and releases. The channel is ORed into the status byte, so it must
    // be 0 to 15.
    void Pedal(int channel, bool down) { Event(static_cast<uint8_t>(0xB0 | channel), 64, down ? 64 : 38); }

    std::vector<Note> notes;
    std::vector<std::string> calls;
    std::vector<std::array<uint8_t, 5>> sent;
    // Lies outside the range of all decoded values, so a test can tell that no call carrying a
    // value arrived.
    double lastValue = -99.0;
};

/// The tables' invariants: nothing negative, the pedal never holds back more than is held, each channel's
/// count is the sum of its notes.
void ExpectConsistentTables(const NMIDIState& state) {
    for (int row = 0; row < NMIDIState::kChannelRows; ++row) {
        int sum = 0;
        for (int note = 0; note < NMIDIState::kNotes; ++note) {
            ASSERT_GE(state.held[row][note], 0) << row << " " << note;
            ASSERT_GE(state.sustained[row][note], 0) << row << " " << note;
            // A note-off held back by the pedal leaves its note counted as held, so this count can
            // reach the held count but not pass it. An assertion here leaves only this helper, and
            // the calling test runs on.
            ASSERT_LE(state.sustained[row][note], state.held[row][note]) << row << " " << note;
            sum += state.held[row][note];
        }
        ASSERT_EQ(state.heldPerChannel[row], sum) << row;
    }
}

TEST(MIDIProcessor, CountsHeldNotesAndDropsUnmatchedNoteOffs) {
    Recorder midi;
    midi.Event(0x91, 60, 100);
    midi.Event(0x91, 60, 100);
    midi.Event(0x81, 60, 0);
    midi.Event(0x81, 61, 0); // never held
    // Four events give three records: the note-off for 61 finds a count of zero and is dropped
    // before the typed call.
    ASSERT_EQ(midi.notes.size(), 3u);
    EXPECT_EQ(midi.notes[0].held, 1);
    EXPECT_EQ(midi.notes[1].held, 2);
    EXPECT_EQ(midi.notes[1].heldOnChannel, 2);
    EXPECT_FALSE(midi.notes[2].on);
    EXPECT_EQ(midi.notes[2].held, 1);
    EXPECT_EQ(midi.held[1][60], 1);
    EXPECT_EQ(midi.heldPerChannel[1], 1);
}

TEST(MIDIProcessor, ThePedalHoldsNoteOffsBackUntilItIsReleased) {
    Recorder midi;
    midi.Event(0x90, 60, 100);
    midi.Event(0xB0, 64, 64); // 64 / 127 is just above 0.5
    EXPECT_TRUE(midi.sustain);
    midi.Event(0x80, 60, 0);
    // A second note-off for the one held instance has nothing left to hold back.
    midi.Event(0x80, 60, 0);
    ASSERT_EQ(midi.notes.size(), 2u);
    EXPECT_FALSE(midi.notes[1].on);
    EXPECT_TRUE(midi.notes[1].sustain);
    // The held-back note-off is reported with the sustain flag but does not lower the count; that
    // waits for the pedal.
    EXPECT_EQ(midi.notes[1].held, 1);
    EXPECT_EQ(midi.sustained[0][60], 1);

    // A value of 0.3 is below the threshold, so the release delivers the waiting note-off as a
    // third record, now without the sustain flag and with the count down from 1 to 0.
    EXPECT_TRUE(midi.ProcessMIDIController(0, 0.0, 0, 64, 0.3));
    ASSERT_EQ(midi.notes.size(), 3u);
    EXPECT_FALSE(midi.notes[2].on);
    EXPECT_FALSE(midi.notes[2].sustain);
    EXPECT_EQ(midi.notes[2].held, 0);
    EXPECT_EQ(midi.notes[2].heldOnChannel, 0);
    ExpectConsistentTables(midi);
}

TEST(MIDIProcessor, ThePedalPressesAtHalfWay) {
    Recorder midi;
    // Called directly because no 7-bit value gives exactly 0.5: 63 / 127 is about 0.496 and 64 /
    // 127 about 0.504. The threshold itself counts as pressed.
    midi.ProcessMIDIController(0, 0.0, 0, 64, 0.5);
    EXPECT_TRUE(midi.sustain);
    midi.ProcessMIDIController(0, 0.0, 0, 64, 0.4999);
    EXPECT_FALSE(midi.sustain);
}

// The pedal flag is shared by all channels, but a release hands back only its own channel's notes.
// Here the first note-off leaves held 1 and sustained 1 on channel 2. The second lowers held to 0,
// so sustained must drop too; otherwise the later pedal cycle on channel 2 would end a note that
// is gone and take the count to -1.
TEST(MIDIProcessor, NotesHeldBackOnAnotherChannelsPedalNeverDriveCountsNegative) {
    Recorder midi;
    midi.Event(0x92, 50, 90);
    midi.Pedal(1, true);
    midi.Event(0x82, 50, 0); // held back, though the pedal was pressed on channel 1
    midi.Pedal(1, false);    // releases channel 1 only
    midi.Event(0x82, 50, 0); // the pedal is up: ends the held instance
    ExpectConsistentTables(midi);
    midi.Pedal(2, true);
    midi.Pedal(2, false);
    ExpectConsistentTables(midi);
    EXPECT_EQ(midi.held[2][50], 0);
}

TEST(MIDIProcessor, AllNotesOffEndsEveryHeldInstanceOnEveryChannel) {
    Recorder midi;
    midi.Event(0x90, 60, 100);
    midi.Event(0x90, 60, 100);
    midi.Event(0x9F, 127, 1);
    midi.Event(0xB0, 64, 127);
    midi.Event(0x9F, 127, 0); // held back by the pedal
    // Drops the records made so far, so that those left come from the controller message alone.
    midi.notes.clear();

    EXPECT_TRUE(midi.Event(0xB3, 126, 0));
    EXPECT_EQ(midi.calls.back(), "mono 3");
    // Two instances of note 60 and one of note 127, each ended by its own record in rising channel
    // order. The message came on channel 3, yet channels 0 and 15 are emptied, and the pressed
    // pedal holds nothing back.
    ASSERT_EQ(midi.notes.size(), 3u);
    EXPECT_EQ(midi.notes[0].channel, 0);
    EXPECT_EQ(midi.notes[0].held, 1);
    EXPECT_EQ(midi.notes[1].held, 0);
    EXPECT_EQ(midi.notes[2].channel, 15);
    EXPECT_EQ(midi.notes[2].note, 127);
    for (const Recorder::Note& note : midi.notes)
        EXPECT_FALSE(note.on || note.sustain);
    EXPECT_EQ(midi.sustained[15][127], 0);
    ExpectConsistentTables(midi);
}

TEST(MIDIProcessor, DecodesChannelMessages) {
    struct Case {
        std::array<uint8_t, 3> message;
        // What the event returns, which is separate from whether a typed call was made: controller
        // 7 gives true and controller 1 false, and a program change is passed on but still gives
        // false.
        bool result;
        const char* call; // nullptr: no typed call recorded
        double value;
    };
    // Data bytes count with their low 7 bits only.
    const Case cases[] = {
        {{0xA5, 0x3C, 0x7F}, true, "pressure 5 60", 1.0},
        {{0xA5, 0xBC, 0xFF}, true, "pressure 5 60", 1.0},
        {{0xD2, 0x40, 0x00}, true, "pressure 2 -1", 64 / 127.0},
        {{0xB4, 0x87, 0x40}, true, "controller 4 7", 64 / 127.0},
        {{0xB4, 0x01, 0x40}, false, "controller 4 1", 64 / 127.0},
        {{0xC7, 0x85, 0x00}, false, "program 7 5", -99.0},
        {{0xF8, 0x00, 0x00}, false, nullptr, -99.0},
        {{0x7F, 0x00, 0x00}, false, nullptr, -99.0},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case keeps the call list and the last value free of earlier
        // messages.
        Recorder midi;
        EXPECT_EQ(midi.Event(c.message[0], c.message[1], c.message[2]), c.result) << int(c.message[0]);
        if (c.call == nullptr) {
            EXPECT_TRUE(midi.calls.empty());
            continue;
        }
        ASSERT_EQ(midi.calls.size(), 1u) << c.call;
        EXPECT_EQ(midi.calls[0], c.call);
        EXPECT_DOUBLE_EQ(midi.lastValue, c.value) << c.call;
    }
}

TEST(MIDIProcessor, MapsControllersAndBendsToTheirRanges) {
    struct Case {
        std::array<uint8_t, 3> message;
        // State expected after the one message. Where the message leaves a value alone, this is
        // its initial value: volume 0.5, pan 0 and bend 0.
        double volume, pan, bend;
    };
    const Case cases[] = {
        {{0xB0, 7, 127}, 1.0, 0.0, 0.0},
        {{0xB0, 10, 0}, 0.5, -1.0, 0.0},
        {{0xB0, 10, 127}, 0.5, 1.0, 0.0},
        {{0xE0, 0x00, 0x00}, 0.5, 0.0, -1.0},
        {{0xE0, 0x00, 0x40}, 0.5, 0.0, 8192 / 8191.5 - 1.0},
        {{0xE0, 0x7F, 0x7F}, 0.5, 0.0, 1.0},
        {{0xE0, 0xFF, 0xFF}, 0.5, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        Recorder midi;
        EXPECT_TRUE(midi.Event(c.message[0], c.message[1], c.message[2]));
        EXPECT_DOUBLE_EQ(midi.volume, c.volume);
        EXPECT_DOUBLE_EQ(midi.pan, c.pan);
        EXPECT_DOUBLE_EQ(midi.pitchBend, c.bend);
    }
    // The bend is a 14-bit number with the second data byte on top, so 0x00, 0x40 is 64 * 128 =
    // 8192. The middle of 0 to 16383 is 8191.5, so the usual centre message lands just above zero.
    EXPECT_NEAR(8192 / 8191.5 - 1.0, 0.000061, 1e-6);
}

TEST(MIDIProcessor, NoteMessagesGiveVelocityAndPosition) {
    Recorder midi;
    midi.position = 8.0;
    midi.Event(0x90, 60, 127, 10);
    midi.Event(0x90, 60, 1, 0);
    midi.Event(0x90, 60, 0, 0); // velocity 0 is a note-off
    ASSERT_EQ(midi.notes.size(), 3u);
    // Velocity maps as (value - 1) / 127, so the softest note-on gives 0.0 and the loudest stays
    // just below 1.0.
    EXPECT_DOUBLE_EQ(midi.notes[0].velocity, 126 / 127.0);
    // Offset 10 adds nine samples at tempo 120 and rate 44100, about 0.0004. Offset 0 adds
    // nothing, so the position does not fall below the block's start.
    EXPECT_DOUBLE_EQ(midi.notes[0].position, 8.0 + 9 * 120.0 / (44100.0 * 60.0));
    EXPECT_DOUBLE_EQ(midi.notes[1].velocity, 0.0);
    EXPECT_DOUBLE_EQ(midi.notes[1].position, 8.0);
    EXPECT_FALSE(midi.notes[2].on);
    EXPECT_EQ(midi.held[0][60], 1);
}

TEST(MIDIProcessor, NotesOutsideTheTablesAreDropped) {
    Recorder midi;
    // Row 16 is the last one, so 17 is the first channel past the end. Notes are narrowed to
    // int8_t, which cannot exceed 127, leaving only negative ones to try.
    for (const auto& [channel, note] : {std::pair{-1, 60}, {17, 60}, {100, 60}, {0, -1}, {0, -128}}) {
        NMIDINote record;
        record.channel = static_cast<int8_t>(channel);
        record.note = static_cast<int8_t>(note);
        record.on = true;
        midi.ProcessNotePerform(&record);
    }
    EXPECT_TRUE(midi.notes.empty());
    NMIDINote lastRow;
    // This row is out of reach for raw messages, whose status byte holds channels 0 to 15 only, so
    // the record is passed in directly.
    lastRow.channel = 16;
    lastRow.note = 127;
    lastRow.on = true;
    midi.ProcessNotePerform(&lastRow);
    EXPECT_EQ(midi.held[16][127], 1);
    EXPECT_TRUE(midi.ProcessMIDIController(0, 0.0, 40, 64, 0.0)); // a release outside the tables
    ExpectConsistentTables(midi);
}

TEST(MIDIProcessor, NoByteSequenceBreaksTheTables) {
    // Chosen to hit the special paths: 0x40 is the pedal's number and also its pressing value,
    // 0x7B and 0x7E are controllers that end all notes, and bytes from 0x80 up must be cut to 7
    // bits.
    const uint8_t data[] = {0x00, 0x01, 0x3C, 0x40, 0x7B, 0x7E, 0x7F, 0x80, 0xC0, 0xFF};
    Recorder midi;
    // Turning an offset into a position divides by the rate, so zero would give an infinite or
    // undefined position unless handled.
    midi.sampleRate = 0.0; // a host that never told its rate
    for (int status = 0; status < 256; ++status)
        for (uint8_t first : data)
            for (uint8_t second : data)
                midi.Event(static_cast<uint8_t>(status), first, second, second);
    ExpectConsistentTables(midi);
    for (const Recorder::Note& note : midi.notes) {
        EXPECT_TRUE(std::isfinite(note.position));
        EXPECT_GE(note.velocity, 0.0);
        EXPECT_LE(note.velocity, 1.0);
    }
    EXPECT_GE(midi.pitchBend, -1.0);
    EXPECT_LE(midi.pitchBend, 1.0);
}

TEST(MIDIProcessor, SubProcessorsGetWhatTheirChannelsAndSwitchesAllow) {
    Recorder main, low, off;
    bool enabled = false;
    low.channelMask = 1u << 2;
    // The switch is read through the pointer at each event, so changing the variable later takes
    // effect without adding the processor again.
    off.enabled = &enabled;
    main.subProcessors.Add(&low);
    main.subProcessors.Add(&off);

    main.Event(0x92, 60, 100);
    main.Event(0x93, 60, 100);
    ASSERT_EQ(low.notes.size(), 1u);
    EXPECT_EQ(low.notes[0].channel, 2);
    EXPECT_EQ(low.notes[0].held, 1); // the record carries the main processor's counts
    EXPECT_TRUE(off.notes.empty());
    // A sub-processor keeps no held notes of its own from the calls it is passed.
    EXPECT_EQ(low.held[2][60], 0);

    // Controller 123 on channel 3 also ends the note held on channel 2.
    main.Event(0xB3, 123, 0);
    EXPECT_EQ(low.calls.size(), 0u); // the controller itself went to channel 3 only
    EXPECT_EQ(main.held[2][60], 0);

    enabled = true;
    // Volume 0 on channel 5 reaches the processor just switched on, while the other one's mask
    // admits channel 2 only and its volume keeps the initial 0.5.
    main.Event(0xB5, 7, 0);
    EXPECT_DOUBLE_EQ(off.volume, 0.0);
    EXPECT_DOUBLE_EQ(low.volume, 0.5);
}

TEST(MIDIProcessor, GeneratedNotesAreFourByteMessages) {
    Recorder midi;
    midi.GenerateNote(5, 2, 60, 1.0, true);
    midi.GenerateNote(6, 2, 60, 0.5, false);
    midi.GenerateNote(7, 2, 60, std::nan(""), true);
    ASSERT_EQ(midi.sent.size(), 3u);
    EXPECT_EQ(midi.sent[0], (std::array<uint8_t, 5>{5, 0x92, 60, 127, 1}));
    // 0.5 * 127 is 63.5 and is cut to 63, not rounded up.
    EXPECT_EQ(midi.sent[1], (std::array<uint8_t, 5>{6, 0x82, 60, 63, 1}));
    // A velocity that is not a number is sent as 0; converting it straight to an integer would be
    // undefined behaviour.
    EXPECT_EQ(midi.sent[2][3], 0);
}

} // namespace
