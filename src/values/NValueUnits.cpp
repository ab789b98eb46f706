/*
 * Supplies the number values whose position, text or setup needs more than a unit's traits row.
 * The frequency converts positions through log10 and its inverse, and its fine steps go through
 * the same pair. The shape, note and power-of-two values replace only texts or text reading, and
 * storage, range and validation remain those of the number they derive from.
 */
#include "values/NValueUnits.h"

#include <algorithm>

std::optional<double> NLog10FrequencyUnit::FromText(const NString& text) {
    double hertz = NFrequencyFromText(text);
    // Written as a negation so that NaN is refused too.
    if (!(hertz > 0))
        return std::nullopt;
    return std::log10(hertz);
}

NValueFrequency::NValueFrequency(NValueRef<double> reference, double minimum, double maximum)
    : NValueUnit(reference, minimum, maximum) {
    SetUnitSteps(1, 100);
}

double NValueFrequency::GetNormalized() const {
    // Equal limits would divide by zero below.
    if (minimum_ == maximum_)
        return 1;
    double low = std::log10(minimum_);
    double position = (std::log10(Get()) - low) / (std::log10(maximum_) - low);
    // A stored 0 has the logarithm minus infinity and a negative value gives NaN; both report
    // position 0.
    return std::isfinite(position) ? position : 0;
}

double NValueFrequency::FrequencyAt(double position) const {
    double low = std::log10(minimum_);
    return std::pow(10.0, low + (std::log10(maximum_) - low) * position);
}

bool NValueFrequency::SetNormalized(double position) {
    if (!std::isfinite(position))
        return false;
    // The result is taken before validation, so at the maximum a position of 1.1 reports a change
    // although the clamp restores the old value.
    bool changed = Assign(FrequencyAt(position));
    Validate();
    return changed;
}

bool NValueFrequency::StepFine(int steps) {
    // With a range of 20..20000, three decades, one step multiplies the frequency by 10^0.003,
    // about 1.007.
    return SetNormalized(std::clamp(GetNormalized() + steps * 0.001, 0.0, 1.0));
}

NString NValueFrequency::GetTextAtPosition(double position) const {
    return NFrequencyToText(FrequencyAt(std::isfinite(position) ? position : 0));
}

NValueGain::NValueGain(NValueRef<double> reference, double minimum, double maximum)
    : NValueDouble(reference, minimum, maximum) {
    SetFormat("{+0.2} dB");
}

NValuePitch::NValuePitch(NValueRef<double> reference, double minimum, double maximum)
    : NValueDouble(reference, minimum, maximum) {
    SetFormat("{0;+.02}");
    SetUnitSteps(0.1f, 1);
}

NValueSignalGeneratorShape::NValueSignalGeneratorShape(NValueRef<double> reference, double minimum,
                                                       double maximum, NShapeNames names)
    : NValueDouble(reference, minimum, maximum), names_(names) {}

NString NValueSignalGeneratorShape::FormatText() const {
    return NSignalGeneratorShapeToText(Get(), names_);
}

NString NValueSignalGeneratorShape::GetTextAtPosition(double position) const {
    return NSignalGeneratorShapeToText(15 * (std::isfinite(position) ? position : 0), names_);
}

NString NValueMIDINote::FormatText() const {
    return NMidiNoteToText(Get());
}

NString NValueMIDINote::GetStepText(int index) const {
    if (index < 0 || index > 127)
        return NString();
    return NMidiNoteToText(index);
}

NString NValue2Pow::FormatText() const {
    return NPowerOfTwoToText(Get(), format_);
}

NString NValue2Pow::GetTextAtPosition(double position) const {
    // The exponent is rounded first: in a range of 0..10, position 0.25 gives 2.5, hence 3.
    return NPowerOfTwoToText(static_cast<int>(ValueAtPosition(std::isfinite(position) ? position : 0)),
                             format_);
}

bool NValue2Pow::ParseText(const NString& text) {
    long long power = text.ToInteger(10);
    int halvings = 0;
    // 1000 passes through 500, 250, 125, 62, 31, 15, 7, 3 and 1, nine halvings; zero and negative
    // numbers skip the loop.
    while (power > 1) {
        power /= 2;
        ++halvings;
    }
    return AssignValidated(halvings);
}
