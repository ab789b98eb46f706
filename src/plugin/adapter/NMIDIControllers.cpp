/*
 * Turns controller, note and pitch-bend messages into parameter changes and preset steps, and
 * moves the tables behind that into and out of the stored state. A controller value arrives as 0
 * ... 1, is recentred to -1 ... 1 and passes through the entry's range mode to the target; the
 * preset trigger then compares the same value with the one it remembers. Notes serve the velocity
 * sources first, then the held-note count and the note controllers, whose last note a later pitch
 * bend reuses. Loading reads an entry's identifier before looking up its parameter index, so the
 * target must already be able to answer lookups.
 */
#include "plugin/adapter/NMIDIControllers.h"

#include "data/xml/NXMLItem.h"
#include "foundation/text/NFormatter.h"
#include "plugin/NMIDIProcessor.h"
#include "plugin/adapter/NStateAttributes.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace NStateAttribute;

namespace {

// Indexed by the value of `NRangeMode`, so the order must follow the enum. One name too few would
// still compile and leave a null pointer at the end.
constexpr const char* kRangeModeNames[kRangeModeCount] = {"Up and down", "Full range", "Up only", "Down only",
                                                          "Interval"};
// Indexed by the value of `NNoteControllerMode`. These texts are also what `StoreNoteMode` writes,
// so renaming one makes states stored with the old text parse as an unknown name.
constexpr const char* kNoteControllerModeNames[kNoteControllerModeCount] = {
    "Linear", "Logarithmic", "On/Off", "On/Off (all octaves)", "Switch", "Switch (all octaves)"};

constexpr Range<double> kUnit{0.0, 1.0};
constexpr Range<int32_t> kChannels{kMIDIChannelAll, kMIDIChannelLast};
// Covers the controller numbers and the four special sources behind them, 0 ... 131; a stored 200
// loads as 131.
constexpr Range<int32_t> kSources{0, NMIDISource::kLast};
constexpr Range<int32_t> kNotes{0, 127};

/// 20 Hz, the low end of the frequency modes; the high end is 20 kHz.
constexpr double kLowestFrequency = 20.0;

/// A number record 0 ... 1 with an empty display format; randomization leaves MIDI settings alone.
void DeclareUnitNumber(NParameterDeclaration& declaration, const char* name, double defaultValue) {
    NDeclareNumberParameter(declaration, name, name, NString(), 0.0, 1.0, defaultValue, NString(), nullptr);
    declaration.SetFlag(NParameterFlag::kRandomizable, false);
}

// An on/off record that starts off and, like the number records, is left out of randomization.
void DeclareSwitch(NParameterDeclaration& declaration, const char* name) {
    NDeclareBoolParameter(declaration, name, name, NString(), false, false);
    declaration.SetFlag(NParameterFlag::kRandomizable, false);
}

bool SameNote(NNoteControllerMode mode, int32_t entryNote, int32_t note) noexcept {
    const bool allOctaves =
        mode == NNoteControllerMode::OnOffAllOctaves || mode == NNoteControllerMode::SwitchAllOctaves;
    // The remainder by 12 drops the octave: notes 48 and 60 both give 0 and match in the
    // all-octaves modes, while 48 and 49 never do.
    return allOctaves ? entryNote % 12 == note % 12 : entryNote == note;
}

bool IsFrequencyMode(NNoteControllerMode mode) noexcept {
    return mode == NNoteControllerMode::Linear || mode == NNoteControllerMode::Logarithmic;
}

// Positions count from 0 here, unlike the displayed names, which count from 1. Stored tables are
// found again by these names, so the numbering must not change.
NString ChildName(const char* base, int32_t position) {
    return NString(base) + NIntToString(position);
}

// The attribute holds the number of the whole mode despite its name. It is written even when it
// equals the default, and a missing one loads as `UpOnly`, not as the `Interval` of a fresh entry.
void StoreRangeMode(NStoreContext& context, NRangeMode& mode) {
    int32_t index = static_cast<int32_t>(mode);
    StoreIntAlways(context, "FullRange", index, static_cast<int32_t>(NRangeMode::UpOnly),
                   {0, kRangeModeCount - 1});
    // The index was clamped to 0 ... 4 on loading, so the cast yields a declared mode: a stored 9
    // becomes 4, `Interval`.
    mode = static_cast<NRangeMode>(index);
}

// Stores the mode by name rather than by number. On loading, a missing "Mode" means `Logarithmic`,
// an unknown name gives 0, which is `Linear`, and a "Logarithmic" attribute overrides both.
void StoreNoteMode(NStoreContext& context, NNoteControllerMode& mode) {
    if (context.IsStoring()) {
        context.GetItem().SetAttribute("Mode", NNoteControllerModeNames().GetName(static_cast<int>(mode)));
        return;
    }
    const NAttribute* stored = context.GetItem().FindAttribute("Mode");
    int32_t index = stored != nullptr ? NNoteControllerModeNames().Parse(stored->value)
                                      : static_cast<int32_t>(NNoteControllerMode::Logarithmic);
    // The older form names only the scale of the frequency modes.
    if (const NAttribute* older = context.GetItem().FindAttribute("Logarithmic"))
        index = static_cast<int32_t>(older->value.ToInteger(10) != 0 ? NNoteControllerMode::Logarithmic
                                                                     : NNoteControllerMode::Linear);
    mode = static_cast<NNoteControllerMode>(std::clamp(index, 0, kNoteControllerModeCount - 1));
}

// The parameter is stored by identifier only; its index is looked up by the caller after loading.
// The defaults decide what is left out of the file, so changing one changes the meaning of states
// already stored without that attribute.
void StoreController(NStoreContext& context, NMIDIController& entry) {
    StoreBool(context, "Enabled", entry.enabled.toggle.value, false);
    StoreText(context, "ParameterName", entry.parameterName);
    StoreReal(context, "Value", entry.value.number.value, 0.0, kUnit);
    // A fresh entry's maximum is 1, but stored tables leave out a maximum of 0: files rely on that.
    StoreReal(context, "MaxValue", entry.maxValue.number.value, 0.0, kUnit);
    StoreReal(context, "Range", entry.depth.number.value, 1.0, kUnit);
    StoreInt(context, "Channel", entry.channel, kMIDIChannelAll, kChannels);
    StoreInt(context, "Controller", entry.source, 1, kSources);
    StoreRangeMode(context, entry.rangeMode);
    StoreBool(context, "Invert", entry.invert.toggle.value, false);
}

// A missing "MaxValue" loads as 1 here but as 0 in `StoreController`, so the two tables can't
// share one reader.
void StoreNoteController(NStoreContext& context, NNoteController& entry) {
    StoreBool(context, "Enabled", entry.enabled.toggle.value, false);
    StoreText(context, "ParameterName", entry.parameterName);
    StoreNoteMode(context, entry.mode);
    StoreInt(context, "Channel", entry.channel, kMIDIChannelAll, kChannels);
    StoreInt(context, "Note", entry.note, 48, kNotes);
    StoreReal(context, "Value", entry.value.number.value, 0.0, kUnit);
    StoreReal(context, "MaxValue", entry.maxValue.number.value, 1.0, kUnit);
}

/// One table: each enabled entry into its own child (the only child of its name), each missing child
/// disabling its entry.
template <class Entry, class StoreEntry>
void StoreTable(NStoreContext& context, const char* tableName, const char* childBase,
                std::array<Entry, NMIDIControllerSet::kEntries>& entries, NMIDIControllerTarget& target,
                StoreEntry storeEntry) {
    NXMLItem& table = *context.GetItem().GetOrCreateSubItem(tableName);
    for (int32_t position = 0; position < NMIDIControllerSet::kEntries; ++position) {
        Entry& entry = entries[position];
        const NString name = ChildName(childBase, position);
        if (context.IsStoring()) {
            // Clears what an earlier store into the same item left behind. Without it an entry
            // disabled since then would come back on loading, and an enabled one would get a
            // second child.
            table.RemoveSubItems(name);
            if (entry.IsEnabled()) {
                NStoreContext child(NStoreContext::Direction::Store, *table.AddSubItem(name));
                storeEntry(child, entry);
            }
            continue;
        }
        NXMLItem* stored = table.FindSubItem(name);
        if (stored == nullptr) {
            // Only the switch changes; the entry's identifier, index and numbers stay as they
            // were, and no lookup is made.
            entry.enabled.toggle.value = false;
            continue;
        }
        NStoreContext child(NStoreContext::Direction::Load, *stored);
        storeEntry(child, entry);
        // Must follow `storeEntry`, which has just loaded the identifier; before it, the lookup
        // would use the previous one.
        entry.parameterIndex = target.FindControlledParameter(entry.parameterName);
    }
}

} // namespace

const NEnumNames& NRangeModeNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const NEnumNames names(kRangeModeNames, NEnumNames::Fallback{});
    return names;
}

const NEnumNames& NNoteControllerModeNames() {
    static const NEnumNames names(kNoteControllerModeNames, NEnumNames::Fallback{});
    return names;
}

// The record names equal the attribute names in `StoreController`; `depth` goes by "Range" in both
// places.
NMIDIController::NMIDIController() {
    DeclareSwitch(enabled, "Enabled");
    DeclareUnitNumber(value, "Value", 0.0);
    DeclareUnitNumber(maxValue, "MaxValue", 1.0);
    DeclareUnitNumber(depth, "Range", 1.0);
    DeclareSwitch(invert, "Invert");
}

bool NMIDIController::Listens(int32_t messageChannel, int32_t messageSource) const noexcept {
    return IsEnabled() && (channel == kMIDIChannelAll || channel == messageChannel) &&
           source == messageSource;
}

double NApplyRangeMode(double x, const NMIDIController& entry) noexcept {
    // Mirroring comes before `b` is derived, so it acts on all modes. In `Interval` from 0.2 to
    // 0.8, an inverted controller at its top (x = 1) gives b = 0 and thus 0.2.
    if (entry.invert.toggle.value)
        x = -x;
    // Two scales of the same position: `x` runs -1 ... 1 for the modes around a centre, `b` runs 0
    // ... 1 for those that start at the value.
    const double b = (x + 1.0) / 2.0;
    const double v = entry.value.number.value;
    const double d = entry.depth.number.value;
    const double h = d / 2.0;
    // The cases return directly; the return after the switch serves only a mode number outside the
    // enum.
    switch (entry.rangeMode) {
    case NRangeMode::UpAndDown: {
        // Room to the nearer edge. Value 0.9 and depth 0.4 give h = 0.2 but room 0.1, so the
        // controller sweeps 0.8 ... 1.0, still centred on the value.
        const double room = std::min(v, 1.0 - v);
        return h < room ? v + x * h : v + x * room;
    }
    case NRangeMode::FullRange: {
        // Moves the centre instead of shrinking the sweep: value 0.9 and depth 0.4 give the centre
        // min(0.9, 0.8) = 0.8 and a sweep of 0.6 ... 1.0. The second step does the same at the
        // lower edge, where value 0.1 gives the centre 0.2.
        const double nearEdge = std::min(v, 1.0 - h);
        const double centre = h > nearEdge ? h : nearEdge;
        return centre + x * h;
    }
    case NRangeMode::UpOnly:
        // The sweep is cut off at 1: value 0.7 and depth 0.5 run from 0.7 to 1.0, not to 1.2.
        return v + b * std::min(d, 1.0 - v);
    case NRangeMode::DownOnly:
        // A rising controller lowers the parameter, at most to 0: value 0.3 and depth 0.5 run from
        // 0.3 down to 0.
        return v - b * std::min(v, d);
    case NRangeMode::Interval:
        // A maximum below the value is allowed and simply makes the sweep run downwards. The depth
        // plays no part in this mode.
        return v + (entry.maxValue.number.value - v) * b;
    }
    return v;
}

NNoteController::NNoteController() {
    DeclareSwitch(enabled, "Enabled");
    DeclareUnitNumber(value, "Value", 0.0);
    DeclareUnitNumber(maxValue, "MaxValue", 1.0);
}

double NNoteController::ValueForNote(int32_t forNote, double bend) const noexcept {
    // Note 60 sounds at 440 Hz x 2^(1/4).
    const double frequency = 440.0 * std::pow(2.0, 0.25) * std::pow(2.0, (forNote + bend - 60.0) / 12.0);
    // The share is 0 at 20 Hz and 1 at 20 kHz; the linear factor is 1 / 19980, the width of that
    // span. Note 60 without bend, about 523.25 Hz, gives roughly 0.473 logarithmically but only
    // 0.025 linearly. Note 0 lies near 16.35 Hz and so gives a negative share.
    const double share = mode == NNoteControllerMode::Logarithmic
                             ? (std::log10(frequency) - std::log10(kLowestFrequency)) / 3.0
                             : (frequency - kLowestFrequency) * 0.00005005005005005005;
    const double low = value.number.value;
    return low + share * (maxValue.number.value - low);
}

// Compares each accepted value with the one before it. A message that is filtered out, or is not
// finite, returns before `previous` is touched and so can't fake or hide a crossing.
int32_t NPresetSwitchTrigger::Check(int32_t messageChannel, int32_t messageSource, double value) noexcept {
    if (!enabled || (channel != kMIDIChannelAll && channel != messageChannel) || source != messageSource ||
        !std::isfinite(value))
        return 0;
    int32_t step = 0;
    // Moving from 0.5 to 0.2 steps back; going on to 0.1 does nothing, since the previous value is
    // already below 1/3. From 0.2 to 0.7 steps on. Movement between the thirds gives 0.
    if (previous >= 1.0 / 3.0 && value < 1.0 / 3.0)
        step = -1;
    else if (previous < 2.0 / 3.0 && value >= 2.0 / 3.0)
        step = 1;
    // Updated even when no step results, otherwise the next value would be compared with an
    // outdated position.
    previous = value;
    return step;
}

void NMIDIControllerSet::ApplyControllers(NMIDIControllerTarget& target, int32_t channel, int32_t source,
                                          double value) {
    if (!controllersEnabled)
        return;
    // Several entries may listen to the same source. They are applied in table order, so if two
    // drive the same parameter, the later one sets it last.
    for (const NMIDIController& entry : controllers) {
        if (entry.Listens(channel, source))
            target.SetControlledParameter(entry.parameterIndex, NApplyRangeMode(2.0 * value - 1.0, entry));
    }
}

void NMIDIControllerSet::OnController(NMIDIControllerTarget& target, int32_t channel, int32_t source,
                                      double value) {
    // The entries are set before a preset step is requested. The trigger has its own switch and
    // works even with `controllersEnabled` off.
    ApplyControllers(target, channel, source, value);
    if (const int32_t step = trigger.Check(channel, source, value))
        target.RequestPresetStep(step);
}

void NMIDIControllerSet::OnNote(NMIDIControllerTarget& target, int32_t channel, const NMIDINote& note,
                                double bend) {
    if (controllersEnabled) {
        for (const NMIDIController& entry : controllers) {
            // The velocity sources are matched here because they depend on `note.on`. The entry's
            // own source is then passed to `Listens`, which leaves only its enabled state and
            // channel to be tested.
            const bool byVelocity = entry.source == NMIDISource::kVelocityOnAndOff ||
                                    (entry.source == NMIDISource::kVelocityOn && note.on);
            if (byVelocity && entry.Listens(channel, entry.source))
                target.SetControlledParameter(entry.parameterIndex,
                                              NApplyRangeMode(2.0 * note.velocity - 1.0, entry));
        }
    }
    // Velocity as a trigger source ignores how hard the note is played: a matching note asks for
    // the next preset, and neither the thirds nor `previous` are involved.
    const bool velocityTrigger = trigger.source == NMIDISource::kVelocityOnAndOff ||
                                 (trigger.source == NMIDISource::kVelocityOn && note.on);
    if (trigger.enabled && (trigger.channel == kMIDIChannelAll || trigger.channel == channel) &&
        velocityTrigger)
        target.RequestPresetStep(1);
    if (noteControllersEnabled) {
        // Counts notes of all channels, and only while the note controllers are on.
        CountHeldNote(note);
        ApplyNoteControllers(target, channel, note, bend);
    }
}

// The count stops at 0 because a note-off can arrive for a note that began while the note
// controllers were off and was never counted.
void NMIDIControllerSet::CountHeldNote(const NMIDINote& note) noexcept {
    if (note.on)
        ++heldNotes_;
    // A note-off held back by the pedal comes again when the pedal is released: count that one.
    else if (!note.sustain && heldNotes_ > 0)
        --heldNotes_;
}

void NMIDIControllerSet::ApplyNoteControllers(NMIDIControllerTarget& target, int32_t channel,
                                              const NMIDINote& note, double bend) {
    const int32_t key = note.note;
    for (const NNoteController& entry : noteControllers) {
        if (!entry.IsEnabled() || !entry.Listens(channel))
            continue;
        switch (entry.mode) {
        case NNoteControllerMode::OnOff:
        case NNoteControllerMode::OnOffAllOctaves:
            // Here the note-off matters too: it puts the parameter back to the entry's value. The
            // other modes act on note-ons only.
            if (SameNote(entry.mode, entry.note, key))
                target.SetControlledParameter(entry.parameterIndex, note.on ? entry.maxValue.number.value
                                                                            : entry.value.number.value);
            break;
        case NNoteControllerMode::Switch:
        case NNoteControllerMode::SwitchAllOctaves:
            if (note.on && SameNote(entry.mode, entry.note, key)) {
                // The switch state is not kept here but read back from the parameter, so a change
                // made elsewhere counts. With value 0 and maximum 1, a parameter at 0 goes to 1
                // and the next note-on returns it to 0.
                const bool first = target.GetControlledParameter(entry.parameterIndex) < 0.5;
                target.SetControlledParameter(entry.parameterIndex,
                                              first ? entry.maxValue.number.value : entry.value.number.value);
            }
            break;
        case NNoteControllerMode::Linear:
        case NNoteControllerMode::Logarithmic:
            if (note.on) {
                target.SetControlledParameter(entry.parameterIndex, entry.ValueForNote(key, bend));
                // One last note is shared by all frequency entries, whatever their channel;
                // `OnPitchBend` recomputes their values from it.
                lastNote_ = key;
            }
            break;
        }
    }
}

void NMIDIControllerSet::OnPitchBend(NMIDIControllerTarget& target, int32_t channel, double bend) {
    // Brings the bend to the 0 ... 1 scale of controllers, where the rest position 0 becomes 0.5.
    // `ApplyControllers` turns that back into x = 0.
    OnController(target, channel, NMIDISource::kPitchBend, (bend + 1.0) / 2.0);
    // With no note held, the parameters stay at the last note's value instead of following the
    // wheel.
    if (!noteControllersEnabled || heldNotes_ <= 0)
        return;
    for (const NNoteController& entry : noteControllers) {
        if (entry.IsEnabled() && entry.Listens(channel) && IsFrequencyMode(entry.mode))
            target.SetControlledParameter(entry.parameterIndex, entry.ValueForNote(lastNote_, bend));
    }
}

// Covers disabled entries as well, which loading skips when their child is missing. The identifier
// decides; the old index is overwritten.
void NMIDIControllerSet::ResolveParameters(NMIDIControllerTarget& target) {
    for (NMIDIController& entry : controllers)
        entry.parameterIndex = target.FindControlledParameter(entry.parameterName);
    for (NNoteController& entry : noteControllers)
        entry.parameterIndex = target.FindControlledParameter(entry.parameterName);
}

void NMIDIControllerSet::StoreTables(NStoreContext& context, NMIDIControllerTarget& target) {
    StoreTable(context, "Controllers", "Controller", controllers, target, StoreController);
    StoreTable(context, "NoteControllers", "NoteController", noteControllers, target, StoreNoteController);
}

NString NMIDIControllerSet::GetControllerName(int32_t index) {
    return NString("Controller ") + NIntToString(index + 1);
}

NString NMIDIControllerSet::GetNoteControllerName(int32_t index) {
    return NString("Note controller ") + NIntToString(index + 1);
}

// Swaps only the toggle and number parts of the records, so the declarations themselves keep their
// place and identity. A setting added to an entry needs a line here too, or it is lost when a
// loaded set is taken over.
void NMIDIControllerSet::ExchangeSettings(NMIDIControllerSet& other) noexcept {
    using std::swap;
    for (int32_t i = 0; i < kEntries; ++i) {
        NMIDIController& entry = controllers[i];
        NMIDIController& read = other.controllers[i];
        swap(entry.enabled.toggle, read.enabled.toggle);
        swap(entry.parameterIndex, read.parameterIndex);
        swap(entry.parameterName, read.parameterName);
        swap(entry.value.number, read.value.number);
        swap(entry.maxValue.number, read.maxValue.number);
        swap(entry.depth.number, read.depth.number);
        swap(entry.rangeMode, read.rangeMode);
        swap(entry.invert.toggle, read.invert.toggle);
        swap(entry.channel, read.channel);
        swap(entry.source, read.source);

        NNoteController& note = noteControllers[i];
        NNoteController& readNote = other.noteControllers[i];
        swap(note.enabled.toggle, readNote.enabled.toggle);
        swap(note.value.number, readNote.value.number);
        swap(note.maxValue.number, readNote.maxValue.number);
        swap(note.parameterIndex, readNote.parameterIndex);
        swap(note.parameterName, readNote.parameterName);
        swap(note.mode, readNote.mode);
        swap(note.channel, readNote.channel);
        swap(note.note, readNote.note);
    }
    swap(controllersEnabled, other.controllersEnabled);
    swap(noteControllersEnabled, other.noteControllersEnabled);
    // Swaps the whole trigger including `previous`, so the next crossing is judged from the other
    // set's last position.
    swap(trigger, other.trigger);
}

// `previous` is running state and isn't stored; loading leaves it as it is.
void NMIDIControllerSet::StoreTrigger(NStoreContext& context) {
    StoreBool(context, "Enabled", trigger.enabled, false);
    StoreInt(context, "Controller", trigger.source, 0, kSources);
    StoreInt(context, "Channel", trigger.channel, kMIDIChannelAll, kChannels);
}
