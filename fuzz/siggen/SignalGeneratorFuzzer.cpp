// Reads arbitrary bytes as the XML of a signal generator's settings, into a new generator or into one in
// Harmonics mode: a damaged or hostile item must load as valid settings (counts, types and ranges inside
// their arrays and bounds) or fail with the loader's message, never crash, hang or take memory out of
// proportion to the input. The table computed from what loaded must be finite; the settings are then
// stored and loaded again, their period analysed, and their harmonics generated.

#include "../XmlSettingsFuzz.h"
#include "data/xml/NXMLItem.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/NException.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

bool Within(double value, double low, double high) {
    return std::isfinite(value) && low <= value && value <= high;
}

void CheckValid(const NSignalGenerator& generator) {
    const NStepSequence& steps = generator.steps;
    Check(steps.count >= 0 && steps.count <= NStepSequence::kMaxSteps);
    for (const int8_t type : steps.types)
        Check(type >= 0 && type < kStepTypeCount);
    for (const float value : steps.values)
        Check(std::isfinite(value));
    Check(Within(generator.smoothness, 0.0, 1.0));
    Check(Within(generator.operations.halve, -1.0, 1.0));
    Check(std::isfinite(generator.shapePosition) && std::isfinite(generator.envelopeDepth));
    Check(std::isfinite(steps.depth) && std::isfinite(generator.customDepth));
    const NSignalGenerator::CustomSample& harmonics = generator.harmonics;
    Check(harmonics.count >= 0 && harmonics.count <= NSignalGenerator::kHarmonicCount);
    for (int32_t k = 0; k < NSignalGenerator::kHarmonicCount; ++k)
        Check(std::isfinite(harmonics.magnitudes[k]) && std::isfinite(harmonics.phases[k]));
    Check(Within(harmonics.samplePosition, 0.0, 1.0) && Within(harmonics.sampleRatio, 0.0, 1.0));
    const int32_t mode = static_cast<int32_t>(generator.mode);
    Check(mode == 0 || mode == 1);
}

void CheckTable(const NSignalGenerator& generator) {
    const float* table = generator.GetTable();
    for (int32_t i = 0; i <= kSignalTableSize; ++i)
        Check(std::isfinite(table[i]));
    Check(table[kSignalTableSize] == table[0]);
    for (const double x : {0.0, 0.3, 0.99999, -0.5, 7.25})
        Check(std::isfinite(generator.GetValue(x)));
}

void LoadAndUse(NXMLItem& input, bool harmonicsFirst) {
    NSignalGenerator generator;
    if (harmonicsFirst) {
        generator.mode = NSignalGeneratorMode::Harmonics;
        generator.UpdateTable();
    }
    NXMLItem item(input);
    try {
        generator.LoadFromXML(item);
    } catch (const NException&) {
        // Short packed data or a list entry without its value: what was read stays, in range.
        generator.UpdateTable();
    }
    CheckValid(generator);
    CheckTable(generator);

    NXMLItem written("value");
    generator.SaveToXML(written);
    NSignalGenerator back;
    back.LoadFromXML(written);
    CheckValid(back);
    CheckTable(back);
    Check(back.mode == generator.mode && back.steps.count == generator.steps.count);

    back.SetHarmonicsFromPeriod(generator.GetTable());
    CheckTable(back);
    // The loaded harmonics settings drive the generated spectrum and its post-processing.
    generator.AnalyseCustomSample();
    generator.mode = NSignalGeneratorMode::Harmonics;
    generator.UpdateTable();
    CheckValid(generator);
    CheckTable(generator);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NXMLItem item;
    if (!NFuzzReadSettingsXml(data, size, item))
        return 0;
    // Half of the inputs load into a generator that is in Harmonics mode, whose Normal settings then stay
    // as built.
    LoadAndUse(item, size % 2 == 1);
    return 0;
}
