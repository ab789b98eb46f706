/*
 * Connects host parameters with the settings inside one signal generator. A concrete adapter's
 * `Resolve` turns an index into a `Slot`, a pointer into the live generator plus a range, and the
 * base class does the rest through it: bounds checks, scaling, texts, locking and change flags. A
 * host set travels from the normalised value through `Denormalise` into the slot and then to the
 * change notice; an edit in the editor travels the other way, through `OnEditorChange`, which
 * sends automation to the host. `Resolve` does not check its index, so callers do that first.
 * Where both locks are needed, the plugin's is taken before the generator's.
 */
#include "plugin/special/NSignalGeneratorParameters.h"

#include "dsp/siggen/NSignalGenerator.h"
#include "dsp/siggen/NSignalGeneratorTables.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "foundation/time/NRandom.h"
#include "plugin/effect/NParameterDeclaration.h"
#include "plugin/effect/NPlugin.h"
#include "values/NUnitTexts.h"

#include <algorithm>
#include <cmath>

namespace {

using Slot = ParameterSignalGeneratorBase::Slot;
using Range = Slot::Range;

/// The generator's change flags: 0 asks for an update of its table, 1 for regenerating its harmonics.
constexpr size_t kUpdateFlag = 0;
constexpr size_t kRegenerateFlag = 1;

// Each call takes a fresh value from `NRandom32`, so the order of calls decides which setting gets
// which number. A raw value of 32767 gives 1.0, one of 8192 about 0.25.
double Draw() noexcept {
    return NRandomValue(NRandom32()) / 32767.0;
}

// The slot keeps the address of the setting, not a copy, so a write through it changes the
// generator directly. It is only good for as long as the generator lives.
Slot Number(Range range, double& value) noexcept {
    Slot slot;
    slot.range = range;
    slot.number = &value;
    return slot;
}

// The counterpart for settings stored as `float`: a set narrows the value to single precision, a
// read widens it again.
Slot Single(Range range, float& value) noexcept {
    Slot slot;
    slot.range = range;
    slot.single = &value;
    return slot;
}

/// The index of the standard shape named `name`, −1 for none.
int32_t ShapeIndexOf(const NString& name) {
    // The place in the name table is the shape's number, so null entries are skipped without being
    // removed from the count.
    const auto names = NStandardShapeNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != nullptr && NCompareNoCase(name, NString(names[i])) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

/// A shape text: a name, or a blend "70% Sine, 30% Triangle" (the upper shape's share last); −1 for none.
double ShapePositionOf(const NString& text) {
    // The whole text is tried as a name first, so only a text that is no shape name is read as a
    // blend.
    const NString trimmed = text.Trimmed();
    if (const int32_t index = ShapeIndexOf(trimmed); index >= 0)
        return index;
    // Only the part after the comma is evaluated. The upper shape and its share fix the position
    // completely, so the lower shape's name and percentage are ignored.
    const int32_t comma = trimmed.Find(u',');
    if (comma < 0)
        return -1.0;
    const NString upper = trimmed.Mid(comma + 1, trimmed.GetLength()).Trimmed();
    const int32_t percent = upper.Find(u'%');
    if (percent < 0)
        return -1.0;
    const int32_t index = ShapeIndexOf(upper.Mid(percent + 1, upper.GetLength()).Trimmed());
    // Index 0 is refused along with an unknown name, because a blend needs a shape below the upper
    // one.
    if (index < 1)
        return -1.0;
    // A position between two shapes is the lower index plus the upper share: with the upper shape
    // at index 2 and "30%", the result is 1 + 0.3 = 1.3. The clamp keeps it between the two
    // neighbours even for a share such as 250%.
    return index - 1 + std::clamp(upper.ToDouble(), 0.0, 100.0) * 0.01;
}

/// The first step type named `name`, −1 for none.
int32_t StepTypeOf(const NString& name) {
    const NString trimmed = name.Trimmed();
    for (int32_t type = 0; type < ParameterSignalGeneratorBase::kStepTypes; ++type) {
        if (NCompareNoCase(trimmed, NStepTypeName(type)) == 0)
            return type;
    }
    return -1;
}

// `stem` carries the placeholder {0}, which receives `number`; callers pass numbers that start at
// 1.
NString Numbered(const char* stem, int32_t number) {
    return NFormatter(stem).Arg(number).GetText();
}

} // namespace

// `section` is kept as a pointer, so the text must outlive the adapter; the constructors below
// pass string literals or leave it null.
ParameterSignalGeneratorBase::ParameterSignalGeneratorBase(const NString& name, NPlugin& plugin,
                                                           NSignalGenerator& generator,
                                                           NObject** editorReference, int32_t count,
                                                           const char* section) noexcept
    : ParameterSpecialMainBase(name, plugin, editorReference), generator_(generator), section_(section) {
    // The bounds checks of the base class compare against this count, so it must not exceed what
    // the adapter's `Resolve` can handle.
    SetParameterCount(count);
}

NString ParameterSignalGeneratorBase::GetParameterGroup(int32_t index) const {
    const NString group = ParameterSpecialMainBase::GetParameterGroup(index);
    return section_ != nullptr ? NComposeParameterName(group, section_) : group;
}

// The inverse of `Denormalise`. A bipolar −0.5 becomes 0.25 and a shape position of 7.5 becomes
// 0.5. Step types are divided by their number and not by the highest type, so type 36 reads as
// 36/37, about 0.973, and no valid type reads as 1.
double ParameterSignalGeneratorBase::Normalise(Range range, double v) noexcept {
    switch (range) {
    case Range::Bipolar:
        return (v + 1.0) * 0.5;
    case Range::Shape:
        return v / kMaxShape;
    case Range::StepType:
        return v / kStepTypes;
    default:
        return v;
    }
}

double ParameterSignalGeneratorBase::Denormalise(Range range, double x) noexcept {
    switch (range) {
    case Range::Bipolar:
        return 2.0 * x - 1.0;
    case Range::Shape:
        return kMaxShape * x;
    case Range::StepType:
        // Rounding makes the round trip exact: type / 37 · 37 may land a hair below the type, and
        // the later cast to an integer would then drop to the type before it. The upper limit is
        // for inputs near 1, since x = 1 gives 37, one past the last type.
        return std::min(NRoundHalfUp(kStepTypes * x), static_cast<double>(kStepTypes - 1));
    default:
        return x;
    }
}

NString ParameterSignalGeneratorBase::TextOf(Range range, double v) {
    switch (range) {
    case Range::Shape:
        return NSignalGeneratorShapeToText(v, NStandardShapeNames());
    case Range::StepType:
        // The stored number is limited before the lookup, so the name is always asked for a type
        // from 0 to 36.
        return NStepTypeName(std::clamp(static_cast<int32_t>(v), 0, kStepTypes - 1));
    default:
        return NPercentsToText(v);
    }
}

// Returns a normalised value, not a stored one: "-50%" on a bipolar setting gives (−0.5 + 1) / 2 =
// 0.25. Only the step type result is limited to 0 ... 1 here; a unit text of "150" gives 1.5.
double ParameterSignalGeneratorBase::Parse(Range range, const NString& text) {
    switch (range) {
    case Range::Bipolar:
        return (LeadingNumber(text) * 0.01 + 1.0) * 0.5;
    case Range::Shape: {
        // A negative position means that the text is neither a name nor a blend, and its leading
        // number is then taken as the position: "7.5" gives 7.5 / 15 = 0.5.
        const double position = ShapePositionOf(text);
        return (position >= 0.0 ? position : LeadingNumber(text)) / kMaxShape;
    }
    case Range::StepType: {
        // Names win over numbers. A text that is no type name is read as an integer type, so "12"
        // gives 12/37. Numbers from 37 up are limited to 1, which `Denormalise` turns into type
        // 36.
        const int32_t type = StepTypeOf(text);
        const auto number = static_cast<double>(type >= 0 ? type : text.Trimmed().ToInteger());
        return std::clamp(number / kStepTypes, 0.0, 1.0);
    }
    default:
        return LeadingNumber(text) * 0.01;
    }
}

// Needs a valid index and both locks held, as the two callers arrange. At most one of the slot's
// pointers is set; with none, the value is 0.
double ParameterSignalGeneratorBase::StoredValue(int32_t index) const noexcept {
    const Slot slot = Resolve(index);
    if (slot.number != nullptr)
        return *slot.number;
    if (slot.single != nullptr)
        return *slot.single;
    return slot.stepType != nullptr ? *slot.stepType : 0.0;
}

void ParameterSignalGeneratorBase::SetParameter(int32_t index, double value, bool silent) {
    // A bad index or a value that `NormaliseInput` rejects ends the call before a lock is taken or
    // a flag is changed.
    if (index < 0 || index >= GetParameterCount() || !NormaliseInput(value))
        return;
    // The plugin lock is the outer one here and in the reads below. Taking the two in the opposite
    // order elsewhere could deadlock two threads.
    NPluginLockGuard lock(GetPlugin());
    {
        // Held only for the inner block: the generator's lock is released before the change notice
        // goes out, while the plugin lock stays until the end.
        NSynchronizerLocker generatorLock(generator_.GetLock());
        const Slot slot = Resolve(index);
        const double v = Denormalise(slot.range, value);
        // `roundToSingle` stores a double that has passed through `float`, so a set of 0.1 is kept
        // as the nearest single precision value, about 0.1000000015.
        if (slot.number != nullptr)
            *slot.number = slot.roundToSingle ? static_cast<float>(v) : v;
        else if (slot.single != nullptr)
            *slot.single = static_cast<float>(v);
        else if (slot.stepType != nullptr)
            *slot.stepType = static_cast<int8_t>(v);
        // Raised under the same lock as the write, so code that holds the generator's lock sees
        // the new value and the request together. The table is not computed here.
        generator_.changeFlags[kUpdateFlag] = 1;
        generator_.changeFlags[kRegenerateFlag] = Regenerates(index) ? 1 : 0;
    }
    // `silent` suppresses only the notice; the value and the flags are written either way.
    if (!silent)
        NotifyChanged();
}

double ParameterSignalGeneratorBase::GetParameter(int32_t index) const {
    if (index < 0 || index >= GetParameterCount())
        return 0.0;
    NPluginLockGuard lock(GetPlugin());
    NSynchronizerLocker generatorLock(generator_.GetLock());
    // The value is read through a pointer into the live generator, so both locks must still be
    // held at this point.
    return Normalise(Resolve(index).range, StoredValue(index));
}

NString ParameterSignalGeneratorBase::GetParameterValueName(int32_t index) const {
    if (index < 0 || index >= GetParameterCount())
        return NString();
    NPluginLockGuard lock(GetPlugin());
    NSynchronizerLocker generatorLock(generator_.GetLock());
    return TextOf(Resolve(index).range, StoredValue(index));
}

NString ParameterSignalGeneratorBase::GetParameterValueNameFrom01(int32_t index, double value) const {
    if (index < 0 || index >= GetParameterCount() || !NormaliseInput(value))
        return NString();
    // No lock is needed: `Resolve` only forms addresses and picks the range, and the stored
    // setting is never read. The text describes `value`, not the current state.
    const Range range = Resolve(index).range;
    return TextOf(range, Denormalise(range, value));
}

double ParameterSignalGeneratorBase::ParseParameterValueName(int32_t index, const NString& text) const {
    if (index < 0 || index >= GetParameterCount())
        return 0.0;
    return Parse(Resolve(index).range, text);
}

bool ParameterSignalGeneratorBase::IsParameterInterpolated(int32_t index) const {
    // Step types are included. Values between two types that reach `SetParameter` during a glide
    // are rounded to whole types by `Denormalise`.
    return index >= 0 && index < GetParameterCount();
}

// The default for adapters whose settings do not feed the harmonics generator;
// `ParameterSignalGeneratorHarmonics` overrides it.
bool ParameterSignalGeneratorBase::Regenerates(int32_t index) const noexcept {
    (void)index;
    return false;
}

void ParameterSignalGeneratorBase::ConnectEvents() {
    if (NSpecialParameterEditor* editor = GetEditorLink()) {
        // Removing this target first lets the method be called repeatedly for the same editor
        // without an event being handled twice.
        editor->GetChangeEvent().RemoveTarget(this);
        editor->GetChangeEvent().AddHandler(this, &ParameterSignalGeneratorBase::HandleEditorChange);
    }
}

// A handler in the base class that can be registered once for all adapters; the virtual call picks
// the concrete adapter's reaction.
void ParameterSignalGeneratorBase::HandleEditorChange(NOnSpecialEditorChangeParams& params) {
    OnEditorChange(params);
}

void ParameterSignalGeneratorBase::UpdateControl() {
    if (NSpecialParameterEditor* editor = GetEditorLink()) {
        // The editor takes over the new values before the repaint is asked for, so the view does
        // not draw the old ones.
        editor->Actualise();
        editor->RepaintView(GetView());
    }
}

// Unlike `SetParameter`, which only raises flags, this computes the table at once. The randomisers
// below call it with the plugin lock held.
void ParameterSignalGeneratorBase::RegenerateAndNotify() {
    generator_.UpdateTable();
    NotifyChanged();
}

// The main settings.

ParameterSignalGenerator::ParameterSignalGenerator(const NString& name, NPlugin& plugin,
                                                   NSignalGenerator& generator,
                                                   NObject** editorReference) noexcept
    : ParameterSignalGeneratorBase(name, plugin, generator, editorReference, kCount) {}

NString ParameterSignalGenerator::GetParameterName(int32_t index) const {
    static constexpr const char* kNames[kCount] = {"Shape", "Custom morph", "Step sequencer", "Smoothness"};
    return index >= 0 && index < kCount ? NString(kNames[index]) : NString();
}

// The cases must stay in the order of `kNames` above, since the index is the only link between a
// name and its setting. The last case also serves as the default.
Slot ParameterSignalGenerator::Resolve(int32_t index) const noexcept {
    NSignalGenerator& g = GetGenerator();
    switch (index) {
    case 0:
        return Number(Range::Shape, g.shapePosition);
    case 1:
        return Number(Range::Unit, g.envelopeDepth);
    case 2:
        return Number(Range::Unit, g.steps.depth);
    default:
        return Number(Range::Unit, g.smoothness);
    }
}

// All four values are sent for this event, whichever of them changed; `params.item` is not
// consulted.
void ParameterSignalGenerator::OnEditorChange(NOnSpecialEditorChangeParams& params) {
    if (params.event == NSpecialEditorEvent::RowValues)
        SendAllAutomation();
}

void ParameterSignalGenerator::Randomize(double amount) {
    NPluginLockGuard lock(GetPlugin());
    {
        NSignalGenerator& g = GetGenerator();
        NSynchronizerLocker generatorLock(g.GetLock());
        // The move happens on the normalised scale: from position 7.5 (0.5) with an amount of 0.2,
        // a draw of 1 gives 0.7, which is stored as 10.5. The clamp stops the move at the first
        // and last shape.
        const double shape =
            std::clamp(g.shapePosition / kMaxShape + (Draw() - 0.5) * 2.0 * amount, 0.0, 1.0);
        g.shapePosition = kMaxShape * shape;
        // The result is dropped, but the call still advances the random sequence; without it the
        // two draws below would receive other numbers.
        Draw();
        // The new depth does not depend on `amount`: even a slight randomisation replaces it
        // completely.
        g.envelopeDepth = Draw();
        // In a full draw n = 0.5 gives about 0.000001 and n = 0.9 only about 0.12. In a partial
        // one with an amount of 0.4, n = 1 raises the depth by 0.1, a quarter of the amount.
        const double n = Draw();
        // A full draw leans hard towards no step sequence; a partial one moves the depth within 0 ... 1.
        g.steps.depth = amount >= 1.0 ? std::pow(n, 20.0)
                                      : std::clamp(g.steps.depth + (n - 0.5) * 2.0 * amount * 0.25, 0.0, 1.0);
    }
    // Called after the inner block, so the generator's lock taken above is already released while
    // the table is computed.
    RegenerateAndNotify();
}

// Step values and step types.

ParameterSignalGeneratorStepSequencer::ParameterSignalGeneratorStepSequencer(
    const NString& name, NPlugin& plugin, NSignalGenerator& generator, NObject** editorReference) noexcept
    : ParameterSignalGeneratorBase(name, plugin, generator, editorReference, kCount, "Step sequencer") {}

NString ParameterSignalGeneratorStepSequencer::GetParameterName(int32_t index) const {
    return index >= 0 && index < kCount ? Numbered("Value {0}", index + 1) : NString();
}

// A negative index would turn into a huge array position in the cast, so this relies on the
// caller's check. A stored value of 0 is 0.5 to the host.
Slot ParameterSignalGeneratorStepSequencer::Resolve(int32_t index) const noexcept {
    return Single(Range::Bipolar, GetGenerator().steps.values[static_cast<size_t>(index)]);
}

void ParameterSignalGeneratorStepSequencer::OnEditorChange(NOnSpecialEditorChangeParams& params) {
    // The step number doubles as the parameter index. It comes from the editor, so it is checked
    // against the 32 parameters first.
    if (params.event == NSpecialEditorEvent::Step && params.item >= 0 && params.item < kCount)
        SendAutomation(params.item);
}

void ParameterSignalGeneratorStepSequencer::Randomize(double amount) {
    (void)amount;
}

ParameterSignalGeneratorStepSequencerTypes::ParameterSignalGeneratorStepSequencerTypes(
    const NString& name, NPlugin& plugin, NSignalGenerator& generator, NObject** editorReference) noexcept
    : ParameterSignalGeneratorBase(name, plugin, generator, editorReference, kCount, "Step sequencer") {}

NString ParameterSignalGeneratorStepSequencerTypes::GetParameterName(int32_t index) const {
    return index >= 0 && index < kCount ? Numbered("Shape {0}", index + 1) : NString();
}

// Filled in by hand because the two helpers cover only `double` and `float` settings, while types
// are stored as `int8_t`.
Slot ParameterSignalGeneratorStepSequencerTypes::Resolve(int32_t index) const noexcept {
    Slot slot;
    slot.range = Range::StepType;
    slot.stepType = &GetGenerator().steps.types[static_cast<size_t>(index)];
    return slot;
}

void ParameterSignalGeneratorStepSequencerTypes::OnEditorChange(NOnSpecialEditorChangeParams& params) {
    // The type is sent as its normalised value, read back through `GetParameter`: type 5 goes out
    // as 5/37, about 0.135.
    if (params.event == NSpecialEditorEvent::StepType && params.item >= 0 && params.item < kCount)
        SendAutomationValueWithChange(params.item, GetParameter(params.item));
}

void ParameterSignalGeneratorStepSequencerTypes::Randomize(double amount) {
    (void)amount;
}

// Transformations.

ParameterSignalGeneratorTransformations::ParameterSignalGeneratorTransformations(
    const NString& name, NPlugin& plugin, NSignalGenerator& generator, NObject** editorReference) noexcept
    : ParameterSignalGeneratorBase(name, plugin, generator, editorReference, kCount, "Transformations") {}

NString ParameterSignalGeneratorTransformations::GetParameterName(int32_t index) const {
    static constexpr const char* kNames[kCount] = {"Phase", "Skew", "Full skew", "Halve"};
    return index >= 0 && index < kCount ? NString(kNames[index]) : NString();
}

// All four share the bipolar range, so an operation stored as 0 sits at 0.5 for the host. The
// order must match `kNames`.
Slot ParameterSignalGeneratorTransformations::Resolve(int32_t index) const noexcept {
    NSignalGenerator::Operations& o = GetGenerator().operations;
    switch (index) {
    case 0:
        return Number(Range::Bipolar, o.phase);
    case 1:
        return Number(Range::Bipolar, o.skew);
    case 2:
        return Number(Range::Bipolar, o.fullSkew);
    default:
        return Number(Range::Bipolar, o.halve);
    }
}

// A change of the advanced shape sends all four values, while moving the phase in the viewer
// concerns index 0 alone.
void ParameterSignalGeneratorTransformations::OnEditorChange(NOnSpecialEditorChangeParams& params) {
    if (params.event == NSpecialEditorEvent::AdvancedShape)
        SendAllAutomation();
    else if (params.event == NSpecialEditorEvent::ViewerPhase)
        SendAutomation(0);
}

void ParameterSignalGeneratorTransformations::Randomize(double amount) {
    (void)amount;
    NPluginLockGuard lock(GetPlugin());
    RegenerateAndNotify();
}

// Added harmonics of the shape.

ParameterSignalGeneratorShapeHarmonics::ParameterSignalGeneratorShapeHarmonics(
    const NString& name, NPlugin& plugin, NSignalGenerator& generator, NObject** editorReference) noexcept
    : ParameterSignalGeneratorBase(name, plugin, generator, editorReference, kCount, "Shape harmonics") {}

NString ParameterSignalGeneratorShapeHarmonics::GetParameterName(int32_t index) const {
    if (index < 0 || index >= kCount)
        return NString();
    // Levels and phases alternate, so two indices share one number: index 4 is "Level 3" and index
    // 5 is "Phase 3".
    return Numbered(index % 2 == 0 ? "Level {0}" : "Phase {0}", index / 2 + 1);
}

Slot ParameterSignalGeneratorShapeHarmonics::Resolve(int32_t index) const noexcept {
    NSignalGenerator::Operations& o = GetGenerator().operations;
    const auto harmonic = static_cast<size_t>(index / 2);
    // The same split as in the names: index 5 leads to entry 2 of the phases. Levels may be
    // negative, phases run from 0 to 1.
    Slot slot = index % 2 == 0 ? Number(Range::Bipolar, o.harmonicAmplitudes[harmonic])
                               : Number(Range::Unit, o.harmonicPhases[harmonic]);
    // These settings are `double` fields that hold single precision values, so the flag makes
    // `SetParameter` round before it stores.
    slot.roundToSingle = true;
    return slot;
}

void ParameterSignalGeneratorShapeHarmonics::OnEditorChange(NOnSpecialEditorChangeParams& params) {
    const int32_t k = params.item;
    // Tests the higher of the pair's two indices, so both exist for an accepted k. With 14
    // parameters the last one is k = 6, with indices 12 and 13.
    if (k < 0 || 2 * k + 1 >= kCount)
        return;
    if (params.event == NSpecialEditorEvent::AddedHarmonicLevel)
        SendAutomation(2 * k);
    else if (params.event == NSpecialEditorEvent::AddedHarmonicPhase)
        SendAutomation(2 * k + 1);
}

void ParameterSignalGeneratorShapeHarmonics::Randomize(double amount) {
    (void)amount;
}

// The harmonics generator.

ParameterSignalGeneratorHarmonics::ParameterSignalGeneratorHarmonics(const NString& name, NPlugin& plugin,
                                                                     NSignalGenerator& generator,
                                                                     NObject** editorReference) noexcept
    : ParameterSignalGeneratorBase(name, plugin, generator, editorReference, kCount) {}

NString ParameterSignalGeneratorHarmonics::GetParameterName(int32_t index) const {
    static constexpr const char* kNames[kSettings] = {
        "Generator - Harmonicity",         "Generator - Slope",        "Generator - Fullness",
        "Generator - Fundamental minimum", "Generator - Sample ratio", "Post-processor - Sharpen",
        "Post-processor - Noise",          "Post-processor - Clean",   "Post-processor - Compress",
        "Post-processor - Harmonize"};
    if (index < 0 || index >= kCount)
        return NString();
    if (index < kSettings)
        return kNames[index];
    // Behind the ten settings, levels and phases alternate: index 13 has k = 1 and an odd
    // remainder, which gives "Harmonics - Phase 2".
    const int32_t k = (index - kSettings) / 2;
    return Numbered((index - kSettings) % 2 == 0 ? "Harmonics - Level {0}" : "Harmonics - Phase {0}", k + 1);
}

// Cases 0 to 9 must follow the order of the names above, and `kSettings` must equal their number,
// because the default case counts from it. Index 10 is the first harmonic's level and index 137,
// the last one, the phase of the 64th.
Slot ParameterSignalGeneratorHarmonics::Resolve(int32_t index) const noexcept {
    NSignalGenerator::CustomSample& h = GetGenerator().harmonics;
    NSignalGenerator::PostProcess& post = h.postProcess;
    switch (index) {
    case 0:
        return Number(Range::Bipolar, h.harmonicity);
    case 1:
        return Number(Range::Bipolar, h.slope);
    case 2:
        return Number(Range::Unit, h.fullness);
    case 3:
        return Number(Range::Unit, h.fundamentalMinimum);
    case 4:
        return Number(Range::Unit, h.sampleRatio);
    case 5:
        return Number(Range::Bipolar, post.sharpen);
    case 6:
        return Number(Range::Unit, post.noise);
    case 7:
        return Number(Range::Unit, post.clean);
    case 8:
        return Number(Range::Unit, post.compress);
    case 9:
        return Number(Range::Unit, post.harmonize);
    default: {
        const auto k = static_cast<size_t>((index - kSettings) / 2);
        return (index - kSettings) % 2 == 0 ? Single(Range::Unit, h.magnitudes[k])
                                            : Single(Range::Unit, h.phases[k]);
    }
    }
}

// Indices from 10 on write a harmonic's level or phase directly, so they do not ask for the
// harmonics to be derived from the settings again.
bool ParameterSignalGeneratorHarmonics::Regenerates(int32_t index) const noexcept {
    return index < kSettings;
}

void ParameterSignalGeneratorHarmonics::OnEditorChange(NOnSpecialEditorChangeParams& params) {
    const int32_t k = params.item;
    switch (params.event) {
    // Only the ten settings are sent; the 128 levels and phases that follow them are left out.
    case NSpecialEditorEvent::HarmonicsRegenerated:
        for (int32_t i = 0; i < kSettings; ++i)
            SendAutomation(i);
        break;
    case NSpecialEditorEvent::HarmonicMagnitude:
        // Harmonics beyond the first 64 have no parameter, so events for them send nothing. For k
        // = 3 the level is index 16 and, in the case below, the phase is index 17.
        if (k >= 0 && k < kHarmonics)
            SendAutomation(kSettings + 2 * k);
        break;
    case NSpecialEditorEvent::HarmonicPhase:
        if (k >= 0 && k < kHarmonics)
            SendAutomation(kSettings + 1 + 2 * k);
        break;
    default:
        break;
    }
}

void ParameterSignalGeneratorHarmonics::Randomize(double amount) {
    NPluginLockGuard lock(GetPlugin());
    // The order matters: the settings move first, the harmonics follow from them, and the table is
    // computed last from the result. The plugin lock is held across all three steps.
    GetGenerator().Randomize(amount);
    GetGenerator().AnalyseCustomSample();
    RegenerateAndNotify();
}
