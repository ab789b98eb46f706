#pragma once

#include "foundation/NObject.h"
#include "foundation/text/NString.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class NBitmap;
class NMIDIProcessor;
class NPresetManagerBase;
class ParameterBaseCustom;
struct NParameterDeclaration;

/// `first` + " - " + `second` when both are non-empty, else the non-empty one (or the empty text).
NString NComposeParameterName(const NString& first, const NString& second);

/// What a declaration holds; the stored number is the type code an effect declares.
enum class NDeclarationType : int32_t {
    None = 0,
    Number = 1,
    Integer = 2,
    List = 3,
    Switch = 4,
    GroupStart = 5,
    /// A push button in the parameter panels; stores nothing, and the parameter builder refuses an active
    /// one.
    Button = 6,
    Text = 7,
};

/// How a number's normalised position x becomes its share of the range: x, x² or x⁴.
enum class NValueMapping : int32_t { Linear = 0, Square = 1, FourthPower = 2 };

/// The share of the range (0 ... 1) for a normalised position, and back.
double NMapNormalised(NValueMapping mapping, double x) noexcept;
double NUnmapNormalised(NValueMapping mapping, double share) noexcept;

/// floor(y), plus 1 when the fraction is 0.5 or more.
double NRoundHalfUp(double y) noexcept;

/// Replaces the value text of a declaration's current value. Called with the empty text it returns the
/// display text of the declaration's value; called with a text it parses the text into the declaration's
/// value (and returns anything). The declaration handed in may be a temporary copy.
using NParameterTextFunction = NString (*)(NParameterDeclaration& declaration, const NString& text);

/// The click of a button declaration, on the GUI thread: the declaration and its index in the effect's list.
using NParameterButtonFunction = void (*)(NParameterDeclaration& declaration, int32_t declarationIndex);

/// The number of editor modes (`NEditorMode`: 0 sliders, 1 knobs, 2 value buttons), by which a declaration
/// keeps its panel layout.
inline constexpr int32_t kEditorModeCount = 3;

/// The flag bits of a declaration, bytes 0 to 2 of its flag word.
namespace NParameterFlag {
inline constexpr uint32_t kActive = 0x000001;        ///< becomes an automatable parameter
inline constexpr uint32_t kBoldLabel = 0x000002;     ///< panel: the label in the bold font
inline constexpr uint32_t kHidden = 0x000004;        ///< panel: never shown
inline constexpr uint32_t kInterpolated = 0x000008;  ///< glides within a block when automated
inline constexpr uint32_t kInterpolating = 0x000010; ///< changes go to the interpolation value
inline constexpr uint32_t kNeedsUpdate = 0x000020;   ///< a change needs `UpdateFromParameters`
inline constexpr uint32_t kRandomizable = 0x000040;
inline constexpr uint32_t kOption0 = 0x000080;
inline constexpr uint32_t kBorderedGroup = 0x000100; ///< panel: a group with a border (caption group)
inline constexpr uint32_t kEnabled = 0x000400;       ///< panel: the controls are enabled
inline constexpr uint32_t kGroupEnd = 0x000800;      ///< closes the current group
inline constexpr uint32_t kCollapsable = 0x001000;   ///< panel: the group is collapsable
inline constexpr uint32_t kWholeNumber = 0x004000;   ///< a randomized number is rounded to a whole number
inline constexpr uint32_t kOption1 = 0x008000;
inline constexpr uint32_t kOption2 = 0x010000;
inline constexpr uint32_t kGain = 0x020000;      ///< the target of the gain correction
inline constexpr uint32_t kMainPanel = 0x040000; ///< panel membership (with `kAdvancedPanel`)
inline constexpr uint32_t kAdvancedPanel = 0x080000;
/// Bytes 0x61, 0x05, 0x04: active, needs update, randomizable, bordered, enabled, main panel.
inline constexpr uint32_t kDefault = 0x040561;
} // namespace NParameterFlag

/// One parameter of an effect, declared by the effect in its constructor and kept in its plug-in
/// information. The parameter classes read and write the value part of the declaration's type; the
/// others stay as constructed.
///
/// A copy holds every text and value and the same preset manager, but never owns that manager: only
/// the declaration that was given it deletes it.
struct NParameterDeclaration {
    struct NumberPart {
        double minimum = 0.0;
        double maximum = 0.0;
        double defaultValue = 0.0;
        double value = 0.0;
        /// Where changes go while the parameter is interpolating.
        double interpolationValue = 0.0;
        /// The value the effect's processing uses; `SyncParameterValues` copies `value` here.
        double processingValue = 0.0;
        NValueMapping mapping = NValueMapping::Linear;
    };
    struct IntegerPart {
        int32_t minimum = 0;
        int32_t maximum = 0;
        int32_t defaultValue = 0;
        int32_t value = 0;
        int32_t interpolationValue = 0;
        /// Panel: a switcher of the steps in every editor mode.
        bool asSwitcher = false;
    };
    struct ListPart {
        /// `count` entry names; borrowed.
        const char* const* names = nullptr;
        int32_t count = 0;
        int32_t defaultIndex = 0;
        int32_t index = 0;
        /// Set when the stored state named the entry.
        bool loadedByName = false;
        /// Panel: a selector showing every entry, in place of a switcher.
        bool asSelector = false;
    };
    struct SwitchPart {
        bool defaultValue = false;
        bool value = false;
        /// Panel: show the switch in the caption of the current caption group.
        bool inCaption = false;
        /// Panel: a switchable push button carrying the name, in place of a check box.
        bool asButton = false;
    };
    struct GroupPart {
        /// The group's on/off switch, owned by the effect; null for a group without one.
        bool* enable = nullptr;
        bool defaultValue = false;
        /// Shown at the group's right edge; borrowed, null for none.
        const NBitmap* icon = nullptr;
    };
    struct ButtonPart {
        NParameterButtonFunction click = nullptr;
    };
    /// How the parameter panels place the declaration, by editor mode (`NEditorMode`).
    struct PanelPart {
        /// A positive count starts a new grid of that many columns (each a label and a control) at this
        /// declaration; a group's count is its own grid's.
        std::array<int32_t, kEditorModeCount> columns{};
        /// Moves the declaration this many places in the panel's order.
        std::array<int32_t, kEditorModeCount> moveOffsets{};

        /// 0 for a mode outside 0 ... 2.
        int32_t ColumnsFor(int32_t mode) const noexcept { return InMode(mode) ? columns[mode] : 0; }
        int32_t MoveOffsetFor(int32_t mode) const noexcept { return InMode(mode) ? moveOffsets[mode] : 0; }

    private:
        static bool InMode(int32_t mode) noexcept { return mode >= 0 && mode < kEditorModeCount; }
    };

    NParameterDeclaration() = default;
    NParameterDeclaration(const NParameterDeclaration& other);
    NParameterDeclaration& operator=(const NParameterDeclaration& other);
    ~NParameterDeclaration();

    bool HasFlag(uint32_t flag) const noexcept { return (flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) noexcept { flags = on ? flags | flag : flags & ~flag; }
    /// Option 0, 1 or 2 (any other `k` gives false).
    bool GetOption(int32_t k) const noexcept;

    /// `NComposeParameterName`(qualifier 1, qualifier 2).
    NString GetIDQualifier() const;

    /// Brings the current value back into the declared range: a number's and an integer's into
    /// [minimum, maximum] (the maximum applied first, so the minimum wins for a reversed range), a list
    /// index into [0, count - 1]; a number that is NaN takes its default first. Interpolation and processing
    /// values and other types stay as they are.
    void Clamp() noexcept;

    /// The name of list entry `index`, or the empty text outside the list.
    NString GetListName(int32_t index) const;
    /// The first list entry named `name` without regard to case; −1 when none is.
    int32_t FindListEntry(const NString& name) const;

    /// Gives the declaration a preset manager of its own, which it deletes with itself.
    void SetOwnPresetManager(std::unique_ptr<NPresetManagerBase> manager) noexcept;
    NPresetManagerBase* GetPresetManager() const noexcept { return presetManager_; }

    uint32_t flags = NParameterFlag::kDefault;
    NDeclarationType type = NDeclarationType::None;
    /// Display name ("Gain").
    NString name;
    /// Storage key: the XML attribute is "parameter" + identifier.
    NString identifier;
    /// Help text with STML markup.
    NString help;
    NString qualifier2;
    NString qualifier1;
    NParameterTextFunction textFunction = nullptr;
    /// "{0}" format of the value text ("{+0.2} dB"); empty for the plain number.
    NString displayFormat;
    /// Sort key among all automatable parameters.
    int32_t orderKey = 0;

    NumberPart number;
    IntegerPart integer;
    ListPart list;
    SwitchPart toggle;
    GroupPart group;
    ButtonPart button;
    PanelPart panel;

    /// The value of a text declaration.
    NString textValue;
    /// The custom wrapper made for this declaration by `NCreateCustomParameter`; borrowed.
    ParameterBaseCustom* customParameter = nullptr;

private:
    NPresetManagerBase* presetManager_ = nullptr;
    bool ownsPresetManager_ = false;
};

/// Type 1: value and processing value start at the default; mapping linear.
void NDeclareNumberParameter(NParameterDeclaration& declaration, const NString& name,
                             const NString& identifier, const NString& help, double minimum, double maximum,
                             double defaultValue, const NString& displayFormat,
                             NParameterTextFunction textFunction);
/// Type 4: value = default.
void NDeclareBoolParameter(NParameterDeclaration& declaration, const NString& name, const NString& identifier,
                           const NString& help, bool defaultValue, bool inCaption);
/// Type 3 over `names` (borrowed, `count` of them): index = default.
void NDeclareListParameter(NParameterDeclaration& declaration, const NString& name, const NString& identifier,
                           const NString& help, const char* const* names, int32_t count,
                           int32_t defaultIndex);

/// What a special declaration's object is.
enum class NSpecialParameterKind : int32_t {
    SignalGenerator = 0,
    SignalGeneratorWithHarmonics = 1,
    ADSR = 2,
    Envelope = 3,
    EnvelopeGraph = 4,
    /// The object is a ready `ParameterBaseCustom` wrapper.
    CustomParameter = 5,
};

/// One object-backed parameter set of an effect: an envelope, an ADSR, a signal generator or a custom
/// parameter object, which the parameter builder wraps in one or more automation adapters.
struct NSpecialParameterDeclaration {
    /// `NComposeParameterName`(group text 1, group text 2).
    NString GetGroupText() const;

    /// The stored code; kinds above 5 are skipped by the builder.
    NSpecialParameterKind kind = NSpecialParameterKind::SignalGenerator;
    NString name;
    NString groupText2;
    NString groupText1;
    /// The edited object by kind: `NSignalGenerator*`, `NADSR*`, `NEnvelope*`, the envelope graph, or for
    /// kind 5 the `ParameterBaseCustom*` itself (stored as that type's pointer). Borrowed.
    void* object = nullptr;
    /// The effect's field that holds the object's editor control while it exists; null when none.
    NObject** editorReference = nullptr;
    /// Envelopes only: the field that holds the graph editor showing the envelope.
    NObject** graphEditorReference = nullptr;
    int32_t orderKey = 0;
    /// `RandomizePresets` loads a random preset with probability 1/n (n > 0).
    int32_t randomPresetChance = 1;
};

/// The record an effect shares with whatever hosts it; the effect adapter fills it, the effect and the
/// parameter panels read it.
struct NProcessingContext {
    NProcessingContext() = default;
    NProcessingContext(const NProcessingContext&) = delete;
    NProcessingContext& operator=(const NProcessingContext&) = delete;

    /// The holder's editor mode (0 sliders, 1 knobs, 2 value buttons); 0 without a reference.
    int32_t GetEditorMode() const noexcept { return editorMode != nullptr ? *editorMode : 0; }

    /// An object the context's holder keeps alive with it; released with the context.
    std::unique_ptr<NObject> ownedObject;
    /// The version of the stored state (major · 65536 + minor · 256 + patch).
    int32_t stateVersion = 0;
    /// Set by the adapter for the channel modes that code mid and side.
    bool midSide = false;
    /// Whether the host's editor is open; written by the host's threads, read during processing.
    std::atomic<bool> editorOpen{true};
    /// The holder's editor mode; borrowed, may be null.
    const int32_t* editorMode = nullptr;
    /// Set by a holder that only reads and writes settings through the instance, which never processes
    /// audio or shows an editor: the effect skips the set-ups that only processing or a display use, and
    /// its adapter reads no preset library or default settings and starts no worker. Set before the
    /// adapter's `Initialize`.
    bool settingsOnly = false;
};

/// How an effect describes itself to its host: its declarations, flags and counts, and the processing
/// context it uses. Command 2 answers its address.
struct NPluginInfo {
    /// Information flags.
    static constexpr uint8_t kFlagBase = 0x02;
    static constexpr uint8_t kNoScrolling = 0x04;    ///< panel without a scroller
    static constexpr uint8_t kSideContainers = 0x08; ///< panel: "standard", "user" and "right" containers
    static constexpr uint8_t kSideLayoutVariant = 0x10;
    static constexpr uint8_t kTwoColumns = 0x20;
    static constexpr uint8_t kWantsTransport = 0x40;    ///< the effect wants the host transport
    static constexpr uint8_t kDynamicParameters = 0x80; ///< the extra lists are used, adapters get rebuilt

    NPluginInfo() = default;
    NPluginInfo(const NPluginInfo&) = delete;
    NPluginInfo& operator=(const NPluginInfo&) = delete;

    bool HasFlag(uint8_t flag) const noexcept { return (flags & flag) != 0; }

    /// Sets the parameters-changed mark; any thread.
    void MarkParametersChanged() noexcept { parametersChanged.store(true, std::memory_order_release); }
    /// Clears the mark and tells whether it was set.
    bool TakeParametersChanged() noexcept {
        return parametersChanged.exchange(false, std::memory_order_acq_rel);
    }

    std::span<NParameterDeclaration> GetDeclarations() const noexcept {
        return {declarations,
                static_cast<size_t>(declarations != nullptr && declarationCount > 0 ? declarationCount : 0)};
    }
    std::span<NSpecialParameterDeclaration> GetSpecialDeclarations() const noexcept {
        return {specialDeclarations,
                static_cast<size_t>(specialDeclarations != nullptr && specialDeclarationCount > 0
                                        ? specialDeclarationCount
                                        : 0)};
    }

    uint8_t flags = kFlagBase | kTwoColumns;
    /// Set by a parameter with the needs-update flag when its value changes; the adapter calls
    /// `UpdateFromParameters` before the next block and clears it.
    std::atomic<bool> parametersChanged{false};
    /// The effect's own array; borrowed.
    NParameterDeclaration* declarations = nullptr;
    int32_t declarationCount = 0;
    NSpecialParameterDeclaration* specialDeclarations = nullptr;
    int32_t specialDeclarationCount = 0;
    /// Second lists, walked only with `kDynamicParameters`; the declarations are borrowed.
    std::vector<NParameterDeclaration*> extraDeclarations;
    std::vector<NSpecialParameterDeclaration*> extraSpecialDeclarations;
    /// 2 adds side-chain inputs.
    int32_t inputBusCount = 1;
    /// Upper bound of the adapter's input group count.
    int32_t maxInputGroupCount = 1;
    /// The effect's own MIDI sub-processor; borrowed, null for none.
    NMIDIProcessor* midiProcessor = nullptr;
    /// Used until a host supplies its own.
    NProcessingContext ownContext;
    /// Points at `ownContext` until the parameter builder points it at the adapter's.
    NProcessingContext* context = &ownContext;
    /// The largest block the effect takes at once.
    int32_t maxBlockLength = 2147483647;
};
