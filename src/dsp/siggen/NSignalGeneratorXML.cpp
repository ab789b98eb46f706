/*
 * Writes a generator's settings to an XML item and reads them back. The mode is handled first and
 * picks the branch: Normal settings sit on the item itself, Harmonics settings in a sub-item, and
 * only the current mode's branch is saved or loaded. Save and load functions come in pairs that
 * must agree on names and on what a missing attribute means: some settings then keep their present
 * value, others go back to 0 because the save leaves zeros out. Loading ends with UpdateTable,
 * which needs the settings in place.
 */
#include "data/xml/NXMLItem.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "dsp/siggen/NStoreLists.h"
#include "foundation/NNumericConstants.h"
#include "foundation/text/NFormatter.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The settings of the current mode as one XML item. Numbers that do not read as finite load as 0, values
// with a range are clamped into it, and counts into the sizes of their arrays, so that no stored text can
// make the table computation leave its buffers.

static_assert(std::endian::native == std::endian::little, "packed floats are stored little-endian");

namespace {

/// Reads the attribute into `value` when it is there (a text that is not a finite number as 0); false and
/// `value` untouched when it is missing.
bool ReadDouble(const NXMLItem& item, const NString& name, double& value) {
    const NAttribute* attribute = item.FindAttribute(name);
    if (attribute == nullptr)
        return false;
    const double read = attribute->value.ToDouble();
    value = std::isfinite(read) ? read : 0.0;
    return true;
}

/// A value that a missing attribute sets to 0.
double ReadDoubleOrZero(const NXMLItem& item, const NString& name) {
    // The result of ReadDouble can be ignored, since a missing attribute leaves the 0 set here.
    // This is the counterpart of WriteUnlessZero.
    double value = 0.0;
    ReadDouble(item, name, value);
    return value;
}

// A missing attribute leaves the value as it is, without clamping it. ReadDouble has already
// turned NaN into 0, which matters because std::clamp would pass a NaN on. For a range of 0..1, a
// stored 3.5 becomes 1.
void ReadClamped(const NXMLItem& item, const NString& name, double& value, double low, double high) {
    if (ReadDouble(item, name, value))
        value = std::clamp(value, low, high);
}

/// The attribute's integer clamped into low..high; false and `value` untouched when it is missing.
template <class T>
bool ReadInteger(const NXMLItem& item, const NString& name, T& value, int64_t low, int64_t high) {
    const NAttribute* attribute = item.FindAttribute(name);
    if (attribute == nullptr)
        return false;
    // The clamp works on 64 bits and comes before the narrowing cast. The other way round, 2^32 +
    // 1 would wrap to 1 in a 32-bit value instead of stopping at the upper bound.
    value = static_cast<T>(std::clamp<int64_t>(attribute->value.ToInteger(10), low, high));
    return true;
}

// A missing attribute means false, matching WriteFlag, which stores a 1 or nothing.
bool ReadFlag(const NXMLItem& item, const NString& name) {
    const NAttribute* attribute = item.FindAttribute(name);
    return attribute != nullptr && attribute->value.ToInteger(10) != 0;
}

/// Written when the magnitude is at least 1e-50, removed otherwise.
void WriteUnlessZero(NXMLItem& item, const NString& name, double value) {
    // A NaN fails this comparison too, so it is removed and loads as 0.
    if (std::fabs(value) >= kNegligible)
        item.SetAttributeDouble(name, value);
    else
        item.RemoveAttribute(name);
}

// The removal matters when the item was saved before: an old 1 left in place would switch the flag
// on again at the next load.
void WriteFlag(NXMLItem& item, const NString& name, bool value) {
    if (value)
        item.SetAttributeInt(name, 1);
    else
        item.RemoveAttribute(name);
}

// Stores the raw bytes of the floats, four per value, which is why the byte order is asserted at
// the top.
void WritePacked(NXMLItem& item, const float* values, int32_t count) {
    item.SetTextDataFromBuffer(values, count * static_cast<int32_t>(sizeof(float)), true);
}

/// Exactly `count` floats from the item's packed text (else "Value doesn't have correct format.", and the
/// values stay as they were); the ones that are not finite read as 0.
void ReadPacked(const NXMLItem& item, float* values, int32_t count) {
    // The text is decoded into a buffer of its own, so a read that throws has not yet touched
    // `values`.
    std::vector<float> read(static_cast<size_t>(count));
    item.ReadTextDataToBuffer(read.data(), count * static_cast<int32_t>(sizeof(float)), true);
    // Any four bytes form some float, NaN and the infinities included, so each element is checked
    // separately.
    for (int32_t i = 0; i < count; ++i)
        values[i] = std::isfinite(read[i]) ? read[i] : 0.0f;
}

/// Brings every step type into the table when it goes, also when a damaged list throws half-way.
class StepTypesInRange {
public:
    // Only a reference is kept, so the array must outlive this object. The work happens in the
    // destructor, at the end of the enclosing scope.
    explicit StepTypesInRange(std::array<int8_t, NStepSequence::kMaxSteps>& types) noexcept : types_(types) {}
    ~StepTypesInRange() {
        // Goes over the whole array, not just the steps in use, so entries past the step count are
        // valid too if the count grows later.
        for (int8_t& type : types_)
            if (type < 0 || type >= kStepTypeCount)
                type = 0;
    }
    StepTypesInRange(const StepTypesInRange&) = delete;
    StepTypesInRange& operator=(const StepTypesInRange&) = delete;

private:
    std::array<int8_t, NStepSequence::kMaxSteps>& types_;
};

void StoreEnvelope(NXMLItem& parent, const NString& name, NEnvelope& envelope) {
    NXMLItem& item = *parent.GetOrCreateSubItem(name);
    // The item may come from an earlier save; its old sub-items must not survive beside what the
    // envelope stores now.
    item.DeleteSubItems();
    NStoreContext context(NStoreContext::Direction::Store, item);
    envelope.Store(context);
}

// Uses the same NEnvelope::Store as saving, with the direction set in the context. Without the
// sub-item the envelope keeps its present content.
void LoadEnvelope(const NXMLItem& parent, const NString& name, NEnvelope& envelope) {
    if (NXMLItem* item = parent.FindSubItem(name)) {
        NStoreContext context(NStoreContext::Direction::Load, *item);
        envelope.Store(context);
    }
}

// Numbered("Harmonic", 5) gives "Harmonic5".
NString Numbered(const char* name, int32_t n) {
    return NString(name) + NIntToString(n);
}

} // namespace

// Settings of the other mode that an earlier save left in the item are not removed; LoadFromXML
// ignores them, since it follows "Mode". The result is true in every case.
bool NSignalGenerator::SaveToXML(NXMLItem& item) {
    item.SetAttribute("Mode", NSignalGeneratorModeToText(static_cast<int32_t>(mode)));
    if (mode == NSignalGeneratorMode::Normal)
        SaveNormal(item);
    else if (mode == NSignalGeneratorMode::Harmonics)
        SaveHarmonics(*item.GetOrCreateSubItem("Harmonics"));
    item.SetAttributeInt("CurrentPresetIndex", currentPresetIndex_);
    return true;
}

// A missing or unknown "Mode" selects Normal. The item is not const because loading creates the
// "Harmonics" or "Operations" sub-item when it is absent.
void NSignalGenerator::LoadFromXML(NXMLItem& item) {
    mode = static_cast<NSignalGeneratorMode>(
        NSignalGeneratorModeFromText(item.GetAttributeOr("Mode", NString())));
    if (mode == NSignalGeneratorMode::Normal)
        LoadNormal(item);
    else
        LoadHarmonics(*item.GetOrCreateSubItem("Harmonics"));
    // The bounds are those of the 32-bit type, so they only guard the narrowing and do not check
    // that such a preset exists.
    ReadInteger(item, "CurrentPresetIndex", currentPresetIndex_, std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max());
    // Has to stay last, as the table is computed from the settings read above.
    UpdateTable();
}

void NSignalGenerator::SaveNormal(NXMLItem& item) {
    item.SetAttributeDouble("value", shapePosition);
    item.SetAttributeDouble("Smoothness", smoothness);
    item.SetAttributeDouble("EnvelopeDepth", envelopeDepth);
    StoreEnvelope(item, "Envelope", envelope);

    NXMLItem& step = *item.GetOrCreateSubItem("Step");
    step.DeleteSubItems();
    // Keeps the two lists below from reading past the step arrays, whatever the count holds.
    const int32_t count = std::clamp(steps.count, 0, NStepSequence::kMaxSteps);
    step.SetAttributeInt("StepItemCount", count);
    step.SetAttributeDouble("StepDepth", steps.depth);
    // True is stored as a missing attribute and only false as a 0; LoadNormal reads it back by the
    // same rule.
    if (steps.baseLowest)
        step.RemoveAttribute("StepBaseLowest");
    else
        step.SetAttributeInt("StepBaseLowest", 0);
    NStoreContext stepContext(NStoreContext::Direction::Store, step);
    NStoreFloatList(stepContext, steps.values.data(), count, "Item", 0);
    NStoreByteList(stepContext, steps.types.data(), count, "Types", 0, 0);

    // The presence of the sub-item is itself the flag that LoadNormal reads, so an old one has to
    // be removed when there is no custom sample.
    if (customSamplePresent) {
        NXMLItem& custom = *item.GetOrCreateSubItem("CustomSample");
        custom.SetAttributeDouble("Depth", customDepth);
        WritePacked(custom, customSampleTable.data(), kTableSize);
    } else {
        item.RemoveSubItems("CustomSample");
    }

    NXMLItem& ops = *item.GetOrCreateSubItem("Operations");
    WriteUnlessZero(ops, "Phase", operations.phase);
    WriteUnlessZero(ops, "Skew", operations.skew);
    WriteUnlessZero(ops, "FullSkew", operations.fullSkew);
    WriteUnlessZero(ops, "Halve", operations.halve);
    // The array starts at 0, but the attribute names carry the harmonic's number, which starts at
    // kFirstAddedHarmonic.
    for (int32_t h = 0; h < kAddedHarmonicCount; ++h) {
        const int32_t n = kFirstAddedHarmonic + h;
        WriteUnlessZero(ops, Numbered("Harmonic", n), operations.harmonicAmplitudes[h]);
        WriteUnlessZero(ops, Numbered("HarmonicPhase", n), operations.harmonicPhases[h]);
    }
    WriteFlag(ops, "TransformEnable", operations.transformEnable);
    WriteFlag(ops, "AmplitudeTransformEnable", operations.amplitudeTransformEnable);
    // Both envelopes are stored even when their flags are off, so a curve is still there when it
    // is switched on again.
    StoreEnvelope(ops, "Transform", operations.transform);
    StoreEnvelope(ops, "AmplitudeTransform", operations.amplitudeTransform);
}

void NSignalGenerator::LoadNormal(NXMLItem& item) {
    // Not clamped here; NSplitShapePosition maps positions outside 0..15 to the first or last
    // shape.
    ReadDouble(item, "value", shapePosition);
    ReadClamped(item, "Smoothness", smoothness, 0.0, 1.0);
    // Unlike the two values above, a missing depth becomes 0 instead of keeping the present one.
    envelopeDepth = ReadDoubleOrZero(item, "EnvelopeDepth");
    LoadEnvelope(item, "Envelope", envelope);

    if (NXMLItem* step = item.FindSubItem("Step")) {
        // Must come before the lists, which read as many entries as this count says.
        ReadInteger(*step, "StepItemCount", steps.count, 0, NStepSequence::kMaxSteps);
        ReadDouble(*step, "StepDepth", steps.depth);
        const NAttribute* baseLowest = step->FindAttribute("StepBaseLowest");
        steps.baseLowest = baseLowest == nullptr || baseLowest->value.ToInteger(10) != 0;
        NStoreContext stepContext(NStoreContext::Direction::Load, *step);
        NStoreFloatList(stepContext, steps.values.data(), steps.count, "Item", 0);
        // The types index the step shapes: one outside them loads as "Default".
        const StepTypesInRange inRange(steps.types);
        // The guard has to exist before this read, so that its destructor also runs if the read
        // throws.
        NStoreByteList(stepContext, steps.types.data(), steps.count, "Types", 0, 0);
    }

    if (NXMLItem* custom = item.FindSubItem("CustomSample")) {
        ReadDouble(*custom, "Depth", customDepth);
        ReadPacked(*custom, customSampleTable.data(), kTableSize);
        // Set only after the packed data has been read, so a failed read does not mark a sample as
        // present.
        customSamplePresent = true;
    } else {
        // The table keeps its old content; the flag and the zero depth are what mark the sample as
        // absent.
        customSamplePresent = false;
        customDepth = 0.0;
    }

    // A missing sub-item is created empty, so every number below reads as 0 and both flags as
    // false, while the two envelopes stay as they are.
    NXMLItem& ops = *item.GetOrCreateSubItem("Operations");
    operations.phase = ReadDoubleOrZero(ops, "Phase");
    operations.skew = ReadDoubleOrZero(ops, "Skew");
    operations.fullSkew = ReadDoubleOrZero(ops, "FullSkew");
    // Beyond -1..1 the two halves would be resampled past the end of the period.
    operations.halve = std::clamp(ReadDoubleOrZero(ops, "Halve"), -1.0, 1.0);
    for (int32_t h = 0; h < kAddedHarmonicCount; ++h) {
        const int32_t n = kFirstAddedHarmonic + h;
        operations.harmonicAmplitudes[h] = ReadDoubleOrZero(ops, Numbered("Harmonic", n));
        operations.harmonicPhases[h] = ReadDoubleOrZero(ops, Numbered("HarmonicPhase", n));
    }
    operations.transformEnable = ReadFlag(ops, "TransformEnable");
    operations.amplitudeTransformEnable = ReadFlag(ops, "AmplitudeTransformEnable");
    LoadEnvelope(ops, "Transform", operations.transform);
    LoadEnvelope(ops, "AmplitudeTransform", operations.amplitudeTransform);
}

void NSignalGenerator::SaveHarmonics(NXMLItem& item) {
    // The count is also the length of both packed blocks, so it must not exceed the arrays.
    const int32_t count = std::clamp(harmonics.count, 0, kHarmonicCount);
    item.SetAttributeInt("Count", count);
    WritePacked(*item.GetOrCreateSubItem("Magnitudes"), harmonics.magnitudes.data(), count);
    WritePacked(*item.GetOrCreateSubItem("Phases"), harmonics.phases.data(), count);
    item.SetAttributeDouble("Harmonicity", harmonics.harmonicity);
    item.SetAttributeDouble("Slope", harmonics.slope);
    item.SetAttributeDouble("Fullness", harmonics.fullness);
    item.SetAttributeDouble("FundamentalMinimum", harmonics.fundamentalMinimum);
    // Stored as an integer because a double holds whole numbers exactly only up to 2^53, and any
    // changed bit of the seed gives a different random spectrum.
    item.SetAttributeInt64("Seed", harmonics.seed);
    item.SetAttributeDouble("SampleRatio", harmonics.sampleRatio);
    item.SetAttributeDouble("SamplePosition", harmonics.samplePosition);
    item.SetAttribute("SampleFilePath", harmonics.sampleFilePath);
    const PostProcess& post = harmonics.postProcess;
    WriteUnlessZero(item, "PostProcess.Sharpen", post.sharpen);
    WriteUnlessZero(item, "PostProcess.Noise", post.noise);
    WriteUnlessZero(item, "PostProcess.Clean", post.clean);
    WriteUnlessZero(item, "PostProcess.Compress", post.compress);
    WriteUnlessZero(item, "PostProcess.Harmonize", post.harmonize);
}

void NSignalGenerator::LoadHarmonics(NXMLItem& item) {
    // Read first, since it fixes how many magnitudes and phases are expected. Entries past the
    // count keep their earlier values.
    ReadInteger(item, "Count", harmonics.count, 0, kHarmonicCount);
    const int32_t count = harmonics.count;
    // The presence of "Magnitudes" decides which of the two stored forms is read.
    if (const NXMLItem* magnitudes = item.FindSubItem("Magnitudes")) {
        ReadPacked(*magnitudes, harmonics.magnitudes.data(), count);
        ReadPacked(*item.GetOrCreateSubItem("Phases"), harmonics.phases.data(), count);
    } else {
        // The older form: one attribute per harmonic.
        NStoreContext context(NStoreContext::Direction::Load, item);
        NStoreFloatList(context, harmonics.magnitudes.data(), count, "X", 0);
        NStoreFloatList(context, harmonics.phases.data(), count, "Y", 0);
    }
    ReadClamped(item, "Harmonicity", harmonics.harmonicity, -1.0, 1.0);
    ReadClamped(item, "Slope", harmonics.slope, -1.0, 1.0);
    // GenerateHarmonics relies on this range. At 0 the level is 1201 r - 1000 clamped to 0..1, so
    // only draws above about 0.833 sound; at 1 the level is r itself.
    ReadClamped(item, "Fullness", harmonics.fullness, 0.0, 1.0);
    ReadClamped(item, "FundamentalMinimum", harmonics.fundamentalMinimum, 0.0, 1.0);
    // The bounds span the whole type, so every 64-bit seed passes unchanged.
    ReadInteger(item, "Seed", harmonics.seed, std::numeric_limits<int64_t>::min(),
                std::numeric_limits<int64_t>::max());
    ReadClamped(item, "SampleRatio", harmonics.sampleRatio, 0.0, 1.0);
    ReadClamped(item, "SamplePosition", harmonics.samplePosition, 0.0, 1.0);
    if (const NAttribute* path = item.FindAttribute("SampleFilePath"))
        harmonics.sampleFilePath = path->value;
    PostProcess& post = harmonics.postProcess;
    // These five go to 0 when missing, because SaveHarmonics omits zeros; the settings above are
    // written every time and keep their value instead.
    post.sharpen = std::clamp(ReadDoubleOrZero(item, "PostProcess.Sharpen"), -1.0, 1.0);
    post.noise = std::clamp(ReadDoubleOrZero(item, "PostProcess.Noise"), 0.0, 1.0);
    post.clean = std::clamp(ReadDoubleOrZero(item, "PostProcess.Clean"), 0.0, 1.0);
    // The upper bound keeps the knee p = 0.5 - 0.499 * compress positive in PostProcessMagnitudes,
    // which divides by it: 1 gives 0.001, while 1.01 would already make it negative.
    post.compress = std::clamp(ReadDoubleOrZero(item, "PostProcess.Compress"), 0.0, 1.0);
    post.harmonize = std::clamp(ReadDoubleOrZero(item, "PostProcess.Harmonize"), 0.0, 1.0);
}
