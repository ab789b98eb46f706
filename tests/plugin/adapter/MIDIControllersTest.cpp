/*
 * Checks how incoming MIDI moves plug-in parameters: the mapping functions on their own, then
 * whole NMIDIControllerSet objects fed with controllers, notes and pitch bends. A set holds its
 * entries and the preset trigger and acts on the plug-in through the NMIDIControllerTarget passed
 * to a call, here a Target that writes down what it is told. The later tests send the tables
 * through StoreTables into an NXMLItem and back, or load hand-written items with extreme numbers.
 * Messages build up state in a set, such as held notes and switch positions, so the order of calls
 * within a test matters.
 */
#include "plugin/adapter/NMIDIControllers.h"

#include "data/xml/NXMLItem.h"
#include "plugin/NMIDIProcessor.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

/// Records what the controllers do to the plug-in.
class Target : public NMIDIControllerTarget {
public:
    // Counts the call as well as keeping the value, so a test can tell that nothing was sent at
    // all, which the map alone would not show for a repeated value.
    void SetControlledParameter(int32_t index, double value) override {
        values[index] = value;
        ++sets;
    }
    // Looks before it reads, because operator[] would insert a 0.0 for an index that was never set
    // and so falsify the checks on values.count().
    double GetControlledParameter(int32_t index) override {
        return values.count(index) ? values[index] : 0.0;
    }
    void RequestPresetStep(int32_t step) override { steps.push_back(step); }
    // Only "Gain" resolves, and to 7, a number no test sets by hand. A 7 in a loaded entry
    // therefore proves that its name was looked up.
    int32_t FindControlledParameter(const NString& identifier) override {
        return identifier == NString("Gain") ? 7 : 0;
    }

    std::map<int32_t, double> values;
    int sets = 0;
    std::vector<int32_t> steps;
};

// Fills in just the fields that NApplyRangeMode is tested with; the rest keep the defaults of a
// fresh entry.
NMIDIController Entry(NRangeMode mode, double value, double depth, double maxValue = 1.0,
                      bool invert = false) {
    NMIDIController entry;
    entry.rangeMode = mode;
    entry.value.number.value = value;
    entry.depth.number.value = depth;
    entry.maxValue.number.value = maxValue;
    entry.invert.toggle.value = invert;
    return entry;
}

// Takes ints and narrows them to the int8_t fields, so keys must stay within 0 ... 127. The note's
// own channel is separate from the channel that OnNote receives as an argument.
NMIDINote Note(int channel, int key, bool on, double velocity = 0.5, bool sustain = false) {
    NMIDINote note;
    note.channel = static_cast<int8_t>(channel);
    note.note = static_cast<int8_t>(key);
    note.on = on;
    note.velocity = velocity;
    note.sustain = sustain;
    return note;
}

// Checks both ends of the interval that a range mode makes from an entry. A position of -1 must
// give atLowest and 1 must give atHighest, so a falling mode such as DownOnly has the larger
// number first.
TEST(MIDIControllers, RangeModesSpanTheirIntervals) {
    struct Case {
        NRangeMode mode;
        double value, depth, maxValue;
        bool invert;
        double atLowest, atHighest;
    };
    // For the modes around the value, depth is the full width. UpAndDown at 0.5 with depth 0.4
    // reaches 0.2 to either side, 0.3 ... 0.7; at 0.1 with depth 1.0 the half width of 0.5 is cut
    // to 0.1. FullRange at 0.95 with depth 0.5 would be 0.7 ... 1.2 and slides down to 0.5 ...
    // 1.0. UpOnly from 0.8 would end at 1.3 and stops at 1.0. Interval runs from value to
    // maxValue, and invert swaps the two ends.
    const Case cases[] = {
        // The interval around the value shrinks to stay inside 0 ... 1.
        {NRangeMode::UpAndDown, 0.1, 1.0, 1.0, false, 0.0, 0.2},
        {NRangeMode::UpAndDown, 0.5, 0.4, 1.0, false, 0.3, 0.7},
        // It keeps its size and moves away from the edge.
        {NRangeMode::FullRange, 0.1, 0.5, 1.0, false, 0.0, 0.5},
        {NRangeMode::FullRange, 0.5, 0.5, 1.0, false, 0.25, 0.75},
        {NRangeMode::FullRange, 0.95, 0.5, 1.0, false, 0.5, 1.0},
        {NRangeMode::UpOnly, 0.1, 0.5, 1.0, false, 0.1, 0.6},
        {NRangeMode::UpOnly, 0.8, 0.5, 1.0, false, 0.8, 1.0},
        {NRangeMode::DownOnly, 0.9, 0.5, 1.0, false, 0.9, 0.4},
        {NRangeMode::DownOnly, 0.2, 0.5, 1.0, false, 0.2, 0.0},
        {NRangeMode::Interval, 0.2, 1.0, 0.7, false, 0.2, 0.7},
        {NRangeMode::Interval, 0.2, 1.0, 0.7, true, 0.7, 0.2},
    };
    for (const Case& c : cases) {
        const NMIDIController entry = Entry(c.mode, c.value, c.depth, c.maxValue, c.invert);
        // Adds the mode's number to a failure message, since the line number is the same for all
        // rows.
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_NEAR(NApplyRangeMode(-1.0, entry), c.atLowest, 1e-12);
        EXPECT_NEAR(NApplyRangeMode(1.0, entry), c.atHighest, 1e-12);
    }
}

TEST(MIDIControllers, FrequencyModesPlaceNotesBetweenTwentyHertzAndTwentyKilohertz) {
    NNoteController entry;
    entry.value.number.value = 0.0;
    entry.maxValue.number.value = 1.0;
    // Key 60 lies three semitones above the 440 Hz key, which makes 57 that key here: 440 x
    // 2^(3/12) is about 523.25 Hz.
    const long double c5 = 440.0L * std::pow(2.0L, 0.25L);
    entry.mode = NNoteControllerMode::Logarithmic;
    // From 20 Hz to 20 kHz is three decades, hence the division by 3: (2.7187 - 1.3010) / 3 is
    // about 0.4726.
    EXPECT_NEAR(entry.ValueForNote(60, 0.0), static_cast<double>((std::log10(c5) - std::log10(20.0L)) / 3.0L),
                1e-12);
    // The same result as a plain number, so that a mistake shared by the formula above and the
    // code would still show.
    EXPECT_NEAR(entry.ValueForNote(60, 0.0), 0.4726, 5e-5);
    // A full bend up is one semitone.
    EXPECT_NEAR(entry.ValueForNote(60, 1.0), entry.ValueForNote(61, 0.0), 1e-12);
    entry.mode = NNoteControllerMode::Linear;
    // Linear in hertz the same key lands far lower: 503.25 / 19980 is about 0.0252.
    EXPECT_NEAR(entry.ValueForNote(60, 0.0), static_cast<double>((c5 - 20.0L) / 19980.0L), 1e-12);
    // Between value and maximum value.
    entry.value.number.value = 0.2;
    // The position is scaled into the entry's interval: 0.2 + 0.4 x 0.0252 is about 0.2101.
    entry.maxValue.number.value = 0.6;
    EXPECT_NEAR(entry.ValueForNote(60, 0.0), 0.2 + 0.4 * static_cast<double>((c5 - 20.0L) / 19980.0L), 1e-12);
}

// Check returns the step to take: -1 back, 1 forward, 0 none. It compares with the value of the
// previous matching call, so the calls below depend on one another.
TEST(MIDIControllers, PresetTriggerStepsOncePerCrossing) {
    NPresetSwitchTrigger trigger;
    trigger.enabled = true;
    trigger.source = 20;
    // A low first value already steps back, although no value came before it.
    EXPECT_EQ(trigger.Check(1, 20, 0.2), -1);
    EXPECT_EQ(trigger.Check(1, 20, 0.1), 0);
    // The middle does not step by itself; the step forward comes with 0.9, and 0.95 stays on the
    // same side.
    EXPECT_EQ(trigger.Check(1, 20, 0.5), 0);
    EXPECT_EQ(trigger.Check(1, 20, 0.9), 1);
    EXPECT_EQ(trigger.Check(1, 20, 0.95), 0);
    // A foreign source, and below a foreign channel, must leave the previous value alone. Had
    // either 0.0 been remembered, the 0.0 on channel 3 would be no crossing and would not return
    // -1.
    EXPECT_EQ(trigger.Check(1, 21, 0.0), 0);
    trigger.channel = 3;
    EXPECT_EQ(trigger.Check(2, 20, 0.0), 0);
    EXPECT_EQ(trigger.Check(3, 20, 0.0), -1);
    // A value that is no number changes nothing, not even the previous value.
    EXPECT_EQ(trigger.Check(3, 20, std::numeric_limits<double>::quiet_NaN()), 0);
    // Steps forward because the value remembered is still the 0.0 from before the NaN.
    EXPECT_EQ(trigger.Check(3, 20, 1.0), 1);
}

TEST(MIDIControllers, ControllersReactOnlyWhenSwitchedOnAndOnTheirChannelAndSource) {
    NMIDIControllerSet set;
    Target target;
    // Any slot would do; the parameter moved is given by parameterIndex and not by the position in
    // the array.
    NMIDIController& entry = set.controllers[3];
    entry.enabled.toggle.value = true;
    entry.parameterIndex = 5;
    entry.source = 20;
    entry.channel = 2;
    entry.value.number.value = 0.0;
    entry.maxValue.number.value = 1.0;
    // Channel, source and the entry's own switch all match, yet nothing may be sent while
    // controllersEnabled is off, as it is in a fresh set.
    set.OnController(target, 2, 20, 0.25);
    EXPECT_EQ(target.sets, 0);
    set.controllersEnabled = true;
    // One message with the wrong channel and one with the wrong source, each right in the other
    // respect, so both conditions are tested separately.
    set.OnController(target, 1, 20, 0.25);
    set.OnController(target, 2, 21, 0.25);
    EXPECT_EQ(target.sets, 0);
    set.OnController(target, 2, 20, 0.25);
    // Between the ends 0 and 1 a position of 0.25 arrives as 0.25.
    EXPECT_DOUBLE_EQ(target.values[5], 0.25);
    // With kMIDIChannelAll the entry accepts channel 9, which it would have refused while set to
    // 2.
    entry.channel = kMIDIChannelAll;
    set.OnController(target, 9, 20, 0.5);
    EXPECT_DOUBLE_EQ(target.values[5], 0.5);
}

TEST(MIDIControllers, VelocitySourcesAndVelocityTrigger) {
    NMIDIControllerSet set;
    Target target;
    set.controllersEnabled = true;
    // Two entries listen to velocity and differ in whether note-offs count; separate parameters
    // keep their results apart.
    NMIDIController& onAndOff = set.controllers[0];
    onAndOff.enabled.toggle.value = true;
    onAndOff.source = NMIDISource::kVelocityOnAndOff;
    onAndOff.parameterIndex = 1;
    NMIDIController& onOnly = set.controllers[1];
    onOnly.enabled.toggle.value = true;
    onOnly.source = NMIDISource::kVelocityOn;
    onOnly.parameterIndex = 2;
    set.trigger.enabled = true;
    set.trigger.source = NMIDISource::kVelocityOn;

    set.OnNote(target, 1, Note(0, 60, true, 0.75), 0.0);
    EXPECT_DOUBLE_EQ(target.values[1], 0.75);
    EXPECT_DOUBLE_EQ(target.values[2], 0.75);
    // The note-off has a velocity of its own, 0.25. It moves parameter 1, while parameter 2 must
    // still show the 0.75 of the note-on.
    set.OnNote(target, 1, Note(0, 60, false, 0.25), 0.0);
    EXPECT_DOUBLE_EQ(target.values[1], 0.25);
    EXPECT_DOUBLE_EQ(target.values[2], 0.75);
    // Velocity as the trigger's source always steps forward, here on note-ons only.
    EXPECT_EQ(target.steps, std::vector<int32_t>{1});
}

// Covers OnOffAllOctaves, where note-on gives the maximum value and note-off the value, and
// Switch, where a note-on flips between the two. Both entries see all notes sent, so the keys are
// chosen not to disturb the other one.
TEST(MIDIControllers, NoteControllerModes) {
    NMIDIControllerSet set;
    Target target;
    set.noteControllersEnabled = true;
    NNoteController& onOff = set.noteControllers[0];
    onOff.enabled.toggle.value = true;
    onOff.mode = NNoteControllerMode::OnOffAllOctaves;
    // Stands for its pitch class in this mode: 60 and 72 are 48 + 12 and 48 + 24 and both match,
    // while 61 does not.
    onOff.note = 48;
    onOff.parameterIndex = 1;
    onOff.value.number.value = 0.1;
    onOff.maxValue.number.value = 0.9;
    NNoteController& toggle = set.noteControllers[1];
    toggle.enabled.toggle.value = true;
    toggle.mode = NNoteControllerMode::Switch;
    toggle.note = 50;
    toggle.parameterIndex = 2;
    toggle.value.number.value = 0.0;
    toggle.maxValue.number.value = 1.0;

    set.OnNote(target, 1, Note(0, 60, true), 0.0);
    EXPECT_DOUBLE_EQ(target.values[1], 0.9);
    set.OnNote(target, 1, Note(0, 61, false), 0.0);
    EXPECT_DOUBLE_EQ(target.values[1], 0.9);
    // The off comes from another octave than the on at 60 and still switches back to 0.1.
    set.OnNote(target, 1, Note(0, 72, false), 0.0);
    EXPECT_DOUBLE_EQ(target.values[1], 0.1);

    set.OnNote(target, 1, Note(0, 50, true), 0.0);
    EXPECT_DOUBLE_EQ(target.values[2], 1.0);
    // Releasing the key must not flip the switch; otherwise it would hold just as long as the key
    // is down.
    set.OnNote(target, 1, Note(0, 50, false), 0.0);
    EXPECT_DOUBLE_EQ(target.values[2], 1.0);
    set.OnNote(target, 1, Note(0, 50, true), 0.0);
    EXPECT_DOUBLE_EQ(target.values[2], 0.0);
    // The plain switch ignores the note an octave up.
    set.OnNote(target, 1, Note(0, 62, true), 0.0);
    // 62 is 50 + 12, so matching across octaves would have flipped the parameter back to 1.0.
    EXPECT_DOUBLE_EQ(target.values[2], 0.0);
}

// Bends are turned into values for the last note, using ValueForNote, and only while the held-note
// count is above 0.
TEST(MIDIControllers, PitchBendFollowsTheLastNoteOnlyWhileNotesAreHeld) {
    NMIDIControllerSet set;
    Target target;
    set.noteControllersEnabled = true;
    NNoteController& entry = set.noteControllers[5];
    entry.enabled.toggle.value = true;
    entry.mode = NNoteControllerMode::Logarithmic;
    entry.parameterIndex = 4;

    set.OnPitchBend(target, 1, 0.5);
    // Uses count() because reading values[4] would create the entry and give 0.0, which looks like
    // a value that was sent.
    EXPECT_EQ(target.values.count(4), 0u);
    set.OnNote(target, 1, Note(0, 60, true), 0.0);
    set.OnPitchBend(target, 1, 1.0);
    EXPECT_NEAR(target.values[4], entry.ValueForNote(60, 1.0), 1e-12);

    // With the pedal down the note-off arrives twice: held back, then at the release. Only the second
    // ends the note, and the count never goes below 0.
    set.OnNote(target, 1, Note(0, 60, false, 0.0, true), 0.0);
    // The note-off marked sustain leaves the count at 1, so the key still sounds and would still
    // follow a bend.
    EXPECT_EQ(set.GetHeldNotes(), 1);
    set.OnNote(target, 1, Note(0, 60, false), 0.0);
    EXPECT_EQ(set.GetHeldNotes(), 0);
    // A note-off without a note-on. If it took the count to -1, the next note-on would only bring
    // it back to 0 and its bends would be ignored, which the end of this test would show.
    set.OnNote(target, 1, Note(0, 61, false), 0.0);
    EXPECT_EQ(set.GetHeldNotes(), 0);
    // Removes the value of the earlier bend, so that the count below tells about the next bend
    // alone.
    target.values.clear();
    set.OnPitchBend(target, 1, -1.0);
    EXPECT_EQ(target.values.count(4), 0u);
    // A new note is followed at once.
    set.OnNote(target, 1, Note(0, 64, true), 0.0);
    set.OnPitchBend(target, 1, -1.0);
    EXPECT_NEAR(target.values[4], entry.ValueForNote(64, -1.0), 1e-12);
}

// StoreTables both writes and reads, depending on the context's direction. The test stores one
// enabled entry of either kind with settings that differ from the defaults and loads them into a
// second set.
TEST(MIDIControllers, TablesSurviveARoundTripAndReplaceTheirChildren) {
    NMIDIControllerSet stored;
    Target target;
    NMIDIController& entry = stored.controllers[2];
    entry.enabled.toggle.value = true;
    // The parameter is stored by name. The index stays unset here, so the 7 checked after loading
    // can come only from FindControlledParameter.
    entry.parameterName = "Gain";
    entry.value.number.value = 0.25;
    entry.maxValue.number.value = 0.75;
    entry.depth.number.value = 0.5;
    entry.rangeMode = NRangeMode::UpOnly;
    entry.invert.toggle.value = true;
    entry.channel = 16;
    // Lies above the 0 ... 127 of MIDI controller numbers, so limiting sources to that range on
    // load would fail here.
    entry.source = 131;
    NNoteController& noteEntry = stored.noteControllers[31];
    noteEntry.enabled.toggle.value = true;
    noteEntry.parameterName = "Gain";
    noteEntry.mode = NNoteControllerMode::SwitchAllOctaves;
    noteEntry.note = 127;
    noteEntry.channel = 1;

    NXMLItem item("settings");
    NStoreContext store(NStoreContext::Direction::Store, item);
    stored.StoreTables(store, target);
    // Storing into a used item again leaves one child per entry.
    stored.StoreTables(store, target);
    NXMLItem* table = item.FindSubItem("Controllers");
    ASSERT_NE(table, nullptr);
    // Only the enabled entry has a child; a second store that appended instead of replacing would
    // make this 2.
    EXPECT_EQ(table->GetSubItemCount(), 1);
    EXPECT_EQ(item.FindSubItem("NoteControllers")->GetSubItemCount(), 1);

    NMIDIControllerSet loaded;
    // Gives the receiving set an enabled entry that the item does not contain, to see what loading
    // does with it.
    loaded.controllers[0].enabled.toggle.value = true;
    loaded.controllers[0].source = 99;
    NStoreContext load(NStoreContext::Direction::Load, item);
    loaded.StoreTables(load, target);
    const NMIDIController& back = loaded.controllers[2];
    EXPECT_TRUE(back.IsEnabled());
    EXPECT_EQ(back.parameterIndex, 7);
    EXPECT_DOUBLE_EQ(back.value.number.value, 0.25);
    EXPECT_DOUBLE_EQ(back.maxValue.number.value, 0.75);
    EXPECT_DOUBLE_EQ(back.depth.number.value, 0.5);
    EXPECT_EQ(back.rangeMode, NRangeMode::UpOnly);
    EXPECT_TRUE(back.invert.toggle.value);
    EXPECT_EQ(back.channel, 16);
    EXPECT_EQ(back.source, 131);
    // An entry without a child is disabled but keeps its settings.
    EXPECT_FALSE(loaded.controllers[0].IsEnabled());
    EXPECT_EQ(loaded.controllers[0].source, 99);
    const NNoteController& noteBack = loaded.noteControllers[31];
    EXPECT_TRUE(noteBack.IsEnabled());
    EXPECT_EQ(noteBack.parameterIndex, 7);
    EXPECT_EQ(noteBack.mode, NNoteControllerMode::SwitchAllOctaves);
    EXPECT_EQ(noteBack.note, 127);
    EXPECT_EQ(noteBack.channel, 1);
}

TEST(MIDIControllers, AStoredControllerWithoutMaxValueHasZeroWhereAFreshOneHasOne) {
    // Stored tables leave out a controller's "MaxValue" of 0 (and a note controller's of 1); files written
    // so load as they were written.
    NXMLItem item("settings");
    // The child's name carries the entry's index, counted from 0. Nothing but "Enabled" is
    // written, so all other settings come from what loading assumes for a missing attribute.
    item.GetOrCreateSubItem("Controllers")->AddSubItem("Controller0")->SetAttribute("Enabled", "1");
    item.GetOrCreateSubItem("NoteControllers")->AddSubItem("NoteController0")->SetAttribute("Enabled", "1");
    NMIDIControllerSet set;
    EXPECT_DOUBLE_EQ(set.controllers[0].maxValue.number.value, 1.0);
    Target target;
    NStoreContext load(NStoreContext::Direction::Load, item);
    set.StoreTables(load, target);
    // The missing attribute means 0 here, not the 1.0 that the entry held before the load. Taking
    // the fresh value as the fallback would change what such files do.
    EXPECT_DOUBLE_EQ(set.controllers[0].maxValue.number.value, 0.0);
    EXPECT_DOUBLE_EQ(set.noteControllers[0].maxValue.number.value, 1.0);
    EXPECT_DOUBLE_EQ(set.controllers[1].maxValue.number.value, 1.0) << "an entry not stored keeps its own";
}

// Loads numbers outside their ranges. Finite ones are brought to the nearest end, while infinite
// ones are dropped in favour of a fallback that differs between settings.
TEST(MIDIControllers, LoadedNumbersStayInTheirRanges) {
    NXMLItem item("settings");
    NXMLItem* controller = item.GetOrCreateSubItem("Controllers")->AddSubItem("Controller0");
    controller->SetAttribute("Enabled", "1");
    // Huge but still finite as a double, so it is limited to 1.0; compare "1e999" below, which
    // ends at 0.0.
    controller->SetAttribute("Value", "1e300");
    controller->SetAttribute("MaxValue", "-4");
    // Overflows to minus infinity. Limiting it would give 0, but the depth comes out as 1.0.
    controller->SetAttribute("Range", "-1e999");
    // Does not fit into 32 bits; cutting off the high bits would give an unrelated channel instead
    // of the last one.
    controller->SetAttribute("Channel", "99999999999");
    controller->SetAttribute("Controller", "-3");
    // No mode has this number, and the entry gets Interval.
    controller->SetAttribute("FullRange", "77");
    NXMLItem* note = item.GetOrCreateSubItem("NoteControllers")->AddSubItem("NoteController0");
    note->SetAttribute("Enabled", "1");
    note->SetAttribute("Note", "300");
    note->SetAttribute("Channel", "-1");
    note->SetAttribute("Value", "1e999");
    note->SetAttribute("Mode", "On/Off");
    // Set together with a valid "Mode" on purpose, to show which of the two wins.
    note->SetAttribute("Logarithmic", "0");

    NMIDIControllerSet set;
    Target target;
    NStoreContext load(NStoreContext::Direction::Load, item);
    set.StoreTables(load, target);
    const NMIDIController& entry = set.controllers[0];
    EXPECT_DOUBLE_EQ(entry.value.number.value, 1.0);
    EXPECT_DOUBLE_EQ(entry.maxValue.number.value, 0.0);
    EXPECT_DOUBLE_EQ(entry.depth.number.value, 1.0);
    EXPECT_EQ(entry.channel, kMIDIChannelLast);
    EXPECT_EQ(entry.source, 0);
    EXPECT_EQ(entry.rangeMode, NRangeMode::Interval);
    const NNoteController& noteEntry = set.noteControllers[0];
    EXPECT_EQ(noteEntry.note, 127);
    EXPECT_EQ(noteEntry.channel, kMIDIChannelAll);
    // "1e999" reads as infinity: not a number a setting can hold.
    EXPECT_DOUBLE_EQ(noteEntry.value.number.value, 0.0);
    // The older "Logarithmic" overrides the mode's name.
    EXPECT_EQ(noteEntry.mode, NNoteControllerMode::Linear);
}

TEST(MIDIControllers, ModeNamesParseWithoutRegardToCase) {
    EXPECT_EQ(NRangeModeNames().Parse("interval"), static_cast<int>(NRangeMode::Interval));
    // An unknown name gives 0 and no error, so a caller cannot tell it from the mode numbered 0.
    EXPECT_EQ(NRangeModeNames().Parse("no such mode"), 0);
    // Mixes the cases both ways, lower where the name may have upper and the reverse, so folding
    // must apply to both sides.
    EXPECT_EQ(NNoteControllerModeNames().Parse("switch (ALL octaves)"),
              static_cast<int>(NNoteControllerMode::SwitchAllOctaves));
    EXPECT_EQ(NNoteControllerModeNames().Parse(""), 0);
}

} // namespace
