#pragma once

#include "plugin/effect/NParameterDeclaration.h"
#include "values/NEnumNames.h"

#include <array>
#include <cstdint>

class NStoreContext;
struct NMIDINote;

// MIDI control of a plug-in's parameters without help from the host: 32 controller entries map a MIDI
// controller, aftertouch, pitch bend or note velocity onto a parameter through a range mode, 32 note
// controller entries map notes onto a parameter (as a frequency, or as on/off and toggle switches), and
// the preset switch trigger steps through the presets when a source crosses a third of its range.
//
// Sources ("Controller" of an entry): 0 ... 127 are MIDI controller numbers, then the four below.
// Channels: 0 listens to every channel, 1 ... 16 to one MIDI channel.

namespace NMIDISource {
inline constexpr int32_t kLastController = 127;
inline constexpr int32_t kAftertouch = 128;
inline constexpr int32_t kPitchBend = 129;
/// Note velocity of note-ons and note-offs.
inline constexpr int32_t kVelocityOnAndOff = 130;
/// Note velocity of note-ons only.
inline constexpr int32_t kVelocityOn = 131;
inline constexpr int32_t kLast = kVelocityOn;
} // namespace NMIDISource

/// MIDI channels of an entry: 0 = all.
inline constexpr int32_t kMIDIChannelAll = 0;
inline constexpr int32_t kMIDIChannelLast = 16;

/// How a controller's value 0 ... 1 becomes a parameter value around or above the entry's value.
enum class NRangeMode : int32_t {
    /// Around the value, the interval compressed to stay inside 0 ... 1.
    UpAndDown = 0,
    /// Around the value, the interval moved away from an edge to keep its size.
    FullRange = 1,
    UpOnly = 2,
    DownOnly = 3,
    /// From the value to the maximum value.
    Interval = 4,
};
inline constexpr int32_t kRangeModeCount = 5;

/// How notes act on a note controller's parameter.
enum class NNoteControllerMode : int32_t {
    /// The note's frequency, 20 Hz ... 20 kHz, linear between value and maximum value.
    Linear = 0,
    /// The same on a logarithmic frequency scale.
    Logarithmic = 1,
    /// The entry's note sets the maximum value, its note-off the value.
    OnOff = 2,
    OnOffAllOctaves = 3,
    /// Each note-on of the entry's note toggles between maximum value and value.
    Switch = 4,
    SwitchAllOctaves = 5,
};
inline constexpr int32_t kNoteControllerModeCount = 6;

/// "Up and down", "Full range", "Up only", "Down only", "Interval"; an unknown or empty name parses as 0.
const NEnumNames& NRangeModeNames();
/// "Linear", "Logarithmic", "On/Off", "On/Off (all octaves)", "Switch", "Switch (all octaves)"; an unknown
/// or empty name parses as 0.
const NEnumNames& NNoteControllerModeNames();

/// One MIDI controller entry. The five records are ordinary declarations, so that the plug-in exposes them
/// as automatable parameters; the rest is set in the MIDI settings and stored with the state.
struct NMIDIController {
    NMIDIController();

    bool IsEnabled() const noexcept { return enabled.toggle.value; }
    /// Whether a message of `channel` (1 ... 16) from `source` drives this entry.
    bool Listens(int32_t channel, int32_t source) const noexcept;

    /// "Enabled".
    NParameterDeclaration enabled;
    /// Global index of the controlled parameter.
    int32_t parameterIndex = 0;
    /// The controlled parameter's identifier, by which the index is found again after loading.
    NString parameterName;
    /// "Value", 0 ... 1: the centre, or the minimum in interval mode.
    NParameterDeclaration value;
    /// "MaxValue", 0 ... 1: the maximum in interval mode.
    NParameterDeclaration maxValue;
    /// "Range", 0 ... 1: the size of the interval.
    NParameterDeclaration depth;
    NRangeMode rangeMode = NRangeMode::Interval;
    /// "Invert": mirrors the controller.
    NParameterDeclaration invert;
    int32_t channel = kMIDIChannelAll;
    int32_t source = 1;
};

/// The parameter value for a controller position `x` (-1 ... 1) by the entry's range mode; inside 0 ... 1
/// whenever the entry's value, maximum value and depth are.
double NApplyRangeMode(double x, const NMIDIController& entry) noexcept;

/// One note controller entry.
struct NNoteController {
    NNoteController();

    bool IsEnabled() const noexcept { return enabled.toggle.value; }
    bool Listens(int32_t channel) const noexcept {
        return this->channel == kMIDIChannelAll || this->channel == channel;
    }
    /// The frequency modes' value for `note` bent by `bend` semitones (-1 ... 1): f = 523.2511306 Hz x
    /// 2^((note + bend - 60) / 12) placed on 20 Hz ... 20 kHz (over three decades, or linearly) between
    /// value and maximum value; not clamped.
    double ValueForNote(int32_t note, double bend) const noexcept;

    /// "Enabled".
    NParameterDeclaration enabled;
    /// "Value", 0 ... 1: at 20 Hz, or for note-off and the switch's second state.
    NParameterDeclaration value;
    /// "MaxValue", 0 ... 1: at 20 kHz, or for note-on and the switch's first state.
    NParameterDeclaration maxValue;
    int32_t parameterIndex = 0;
    NString parameterName;
    NNoteControllerMode mode = NNoteControllerMode::Logarithmic;
    int32_t channel = kMIDIChannelAll;
    /// 0 ... 127: the note of the on/off and switch modes.
    int32_t note = 48;
};

/// Steps presets when a source crosses a third of its range: falling below 1/3 steps back, rising to 2/3
/// steps on, each once per crossing.
struct NPresetSwitchTrigger {
    /// The step the new `value` (0 ... 1) of (`channel`, `source`) asks for: -1, +1 or 0. A value that is
    /// not finite is ignored.
    int32_t Check(int32_t channel, int32_t source, double value) noexcept;

    bool enabled = false;
    int32_t source = 0;
    int32_t channel = kMIDIChannelAll;
    /// The source's previous value.
    double previous = 0.5;
};

/// What the controllers act on: the plug-in's parameters by global index, its preset steps, and the lookup
/// of stored parameter identifiers.
class NMIDIControllerTarget {
public:
    /// Sets a parameter as the host would (not silent).
    virtual void SetControlledParameter(int32_t index, double value) = 0;
    virtual double GetControlledParameter(int32_t index) = 0;
    /// Asks for the next (+1) or the previous (-1) preset.
    virtual void RequestPresetStep(int32_t step) = 0;
    /// The current index of a stored identifier; always a valid index.
    virtual int32_t FindControlledParameter(const NString& identifier) = 0;

protected:
    NMIDIControllerTarget() = default;
    NMIDIControllerTarget(const NMIDIControllerTarget&) = default;
    NMIDIControllerTarget& operator=(const NMIDIControllerTarget&) = default;
    ~NMIDIControllerTarget() = default;
};

/// The plug-in's controller tables with their master switches and the preset switch trigger, and what
/// MIDI messages do with them. Fixed tables: nothing here allocates while messages are handled. Runs on the
/// thread that delivers MIDI, under the plug-in's lock.
class NMIDIControllerSet {
public:
    static constexpr int32_t kEntries = 32;

    /// A controller message: `value` 0 ... 1 from `source` (0 ... 129) on `channel` (1 ... 16) drives the
    /// controller entries and the preset switch trigger.
    void OnController(NMIDIControllerTarget& target, int32_t channel, int32_t source, double value);
    /// A note after the held-note bookkeeping (`channel` 1 ... 16): velocity sources, preset switching by
    /// velocity, and the note controllers. `bend` is the current pitch bend, -1 ... 1.
    void OnNote(NMIDIControllerTarget& target, int32_t channel, const NMIDINote& note, double bend);
    /// A pitch bend `bend` (-1 ... 1): the pitch-bend source, then the frequency note controllers follow the
    /// last note while notes are held.
    void OnPitchBend(NMIDIControllerTarget& target, int32_t channel, double bend);
    /// Forgets the held notes (processing starts afresh).
    void ResetHeldNotes() noexcept { heldNotes_ = 0; }
    int32_t GetHeldNotes() const noexcept { return heldNotes_; }

    /// Finds every entry's parameter again by its stored identifier.
    void ResolveParameters(NMIDIControllerTarget& target);

    /// The children "Controllers" and "NoteControllers" of the context's item, made when missing (also
    /// when loading). Each enabled entry is one child named after its table position ("Controller0" ...
    /// "Controller31", "NoteController0" ...); a disabled one is not written, and a missing child disables
    /// its entry and leaves its other settings. Loaded numbers are brought into their ranges and entries
    /// find their parameters by identifier.
    void StoreTables(NStoreContext& context, NMIDIControllerTarget& target);
    /// The preset switch trigger into or from `item` ("Enabled", "Controller", "Channel").
    void StoreTrigger(NStoreContext& context);
    /// Exchanges everything that `StoreTables`, `StoreTrigger` and the two master switches hold with
    /// `other`, entry by entry, so that a set read aside is taken over without allocating; the entries'
    /// declarations stay where they are, and so do the held notes.
    void ExchangeSettings(NMIDIControllerSet& other) noexcept;

    /// "Controller 1" ... "Controller 32" for entry 0 ... 31: the entry's name, which its parameters' names
    /// begin with.
    static NString GetControllerName(int32_t index);
    /// "Note controller 1" ... "Note controller 32".
    static NString GetNoteControllerName(int32_t index);

    std::array<NMIDIController, kEntries> controllers;
    std::array<NNoteController, kEntries> noteControllers;
    bool controllersEnabled = false;
    bool noteControllersEnabled = false;
    NPresetSwitchTrigger trigger;

private:
    void ApplyControllers(NMIDIControllerTarget& target, int32_t channel, int32_t source, double value);
    void ApplyNoteControllers(NMIDIControllerTarget& target, int32_t channel, const NMIDINote& note,
                              double bend);
    void CountHeldNote(const NMIDINote& note) noexcept;

    /// Notes on minus notes off seen while the note controllers are on; never below 0.
    int32_t heldNotes_ = 0;
    /// The last note-on that drove a frequency note controller.
    int32_t lastNote_ = 0;
};
