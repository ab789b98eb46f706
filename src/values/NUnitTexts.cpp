/*
 * Turns quantities into display texts and user texts back into numbers. The display functions that
 * vary their decimals choose them from the unrounded magnitude; the readings take the leading
 * number and scale it, some after looking for a word such as "left". The callbacks at the end join
 * both directions and let only finite readings through to the caller's value.
 */
#include "values/NUnitTexts.h"

#include "foundation/NNumericConstants.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"
#include "values/NRounding.h"

#include <cmath>

namespace {

const char* const kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

/// The reference of the note texts: the C above A 440 Hz.
const double kNoteReference = 440.0 * std::pow(2.0, 0.25);

NString DegreeSign() {
    return NString(u"\u00B0");
}

NString ShapeName(NShapeNames names, int index) {
    if (index < 0 || static_cast<size_t>(index) >= names.size())
        return NString();
    return NString(names[index]);
}

/// The number at the start of `text`.
double LeadingNumber(const NString& text) {
    return text.ToDouble();
}

bool Says(const NString& text, const char* word) {
    return text.FindNoCase(word) >= 0;
}

/// Sets `value` from a reading that must be finite; the empty text.
NString StoreReading(double& value, double reading) {
    // 10000 dB, for example, becomes 10^500, which overflows to infinity and is dropped.
    if (std::isfinite(reading))
        value = reading;
    return NString();
}

} // namespace

NString NPercentsToText(double fraction) {
    const char* format = std::fabs(fraction) < 0.01 ? "{0.2}%" : "{0.1}%";
    return NFormatter(format).Arg(fraction * 100).GetText();
}

NString NVolumeToText(double gain) {
    gain = std::fabs(gain);
    // Leaving here also keeps log10 away from 0, where it would give minus infinity.
    if (gain < kNegligible)
        return "silence";
    double decibels = 20 * std::log10(gain);
    const char* format = std::fabs(decibels) < 10 ? "{0;.2} dB" : "{0;.1} dB";
    return NFormatter(format).Arg(decibels).GetText();
}

NString NFrequencyToText(double hertz) {
    double magnitude = std::fabs(hertz);
    if (magnitude < 0.00001)
        return "0 Hz";
    if (magnitude < 1)
        return NFormatter("{0;.4} Hz").Arg(hertz).GetText();
    if (magnitude < 10)
        return NFormatter("{0;.2} Hz").Arg(hertz).GetText();
    if (magnitude < 100)
        return NFormatter("{0;.1} Hz").Arg(hertz).GetText();
    // The test sees the unrounded value, so 9999.6 Hz prints as "10000 Hz", not in kHz.
    if (magnitude < 10000)
        return NFormatter("{0} Hz").Arg(static_cast<long long>(NRoundHalfUp(hertz))).GetText();
    return NFormatter("{0;.1} kHz").Arg(hertz * 0.001).GetText();
}

NString NLog10FrequencyToText(double exponent) {
    return NFrequencyToText(std::pow(10.0, exponent));
}

NString NFrequencyToNoteText(double hertz) {
    if (!(hertz > 0) || !std::isfinite(hertz))
        return NString();
    // This counts semitones, with the reference at 60 and 100 octaves (1200) added so that the
    // remainder and division below work on positive numbers. 440 Hz lies 3 semitones under the
    // reference: 1257 is 12 x 104 + 9, so the name is entry 9, "A", and the octave 104 - 100 = 4.
    double cents = std::log(hertz / kNoteReference) / std::log(2.0) * 12 + 60 + 1200;
    int64_t note = NRoundHalfUp(cents);
    if (note < 0)
        return NString();
    return NFormatter("{0}{1} ({2+} cents)")
        .Arg(kNoteNames[note % 12])
        .Arg(static_cast<long long>(note / 12 - 100))
        .Arg(static_cast<long long>(NRoundHalfUp((cents - static_cast<double>(note)) * 100)))
        .GetText();
}

NString NPanToText(double pan) {
    if (std::fabs(pan) < kNegligible)
        return "center";
    // NaN fails both this test and the one above and ends as "0% right".
    if (pan < 0)
        return NFormatter("{0}% left")
            .Arg(static_cast<long long>(NSaturatingCast<int64_t>(-100 * pan)))
            .GetText();
    return NFormatter("{0}% right")
        .Arg(static_cast<long long>(NSaturatingCast<int64_t>(100 * pan)))
        .GetText();
}

NString NDegreesToText(double fraction) {
    if (std::fabs(fraction) < kNegligible)
        return NFormatter("0{0} (0%)").Arg(DegreeSign()).GetText();
    return NFormatter("{0}{1} ({2.1}%)")
        .Arg(static_cast<long long>(NRoundHalfUp(fraction * 360)))
        .Arg(DegreeSign())
        .Arg(fraction * 100)
        .GetText();
}

// The limits are in seconds, the output in milliseconds: 0.0625 s is 62.5 ms and prints as "63
// ms", -0.0625 s as "-62 ms".
NString NTimeToMillisecondsText(double seconds) {
    double magnitude = std::fabs(seconds);
    if (magnitude < kNegligible)
        return "0 ms";
    double milliseconds = seconds * 1000;
    NString text;
    if (magnitude < 0.0001)
        text = NDoubleToString(milliseconds, 3);
    else if (magnitude < 0.001)
        text = NDoubleToString(milliseconds, 2);
    else if (magnitude < 0.01)
        text = NDoubleToString(milliseconds, 1);
    else
        text = NIntegerToString(NRoundHalfUp(milliseconds));
    text += " ms";
    return text;
}

// Integer division truncates toward zero, so notes -11 to -1 give just "0".
NString NMidiNoteToText(int note) {
    NString text = note >= 0 ? NString(kNoteNames[note % 12]) : NString();
    text += NIntegerToString(note / 12);
    return text;
}

// Masking keeps the shift below 32: exponent 33 gives 2.
NString NPowerOfTwoToText(int exponent, const NString& format) {
    // 1 << 31 is the most negative 32-bit integer, as a 32-bit shift gives it.
    int32_t power = static_cast<int32_t>(uint32_t{1} << (exponent & 31));
    if (format.IsEmpty())
        return NIntegerToString(power);
    return NFormatter(format).Arg(static_cast<long long>(power)).GetText();
}

NString NSignalGeneratorShapeToText(double position, NShapeNames names) {
    int index;
    double fraction;
    if (!(position > 0)) {
        index = 0;
        fraction = 0;
    } else if (position >= 15) {
        // The last shape is expressed as 14 plus a full fraction, so index + 1 below stays within
        // 0..15.
        index = 14;
        fraction = 1;
    } else {
        index = static_cast<int>(position);
        fraction = position - index;
    }
    // Position 3.996 gives 99.6, rounded to 100, and so the plain name of shape 4. Position 2.125
    // gives 13, and the lower shape gets 100 - 13 = 87, so the weights add up to 100.
    int64_t upper = NRoundHalfUp(fraction * 100);
    if (upper == 0)
        return ShapeName(names, index);
    if (upper == 100)
        return ShapeName(names, index + 1);
    return NFormatter("{0}% {1}, {2}% {3}")
        .Arg(static_cast<long long>(100 - upper))
        .Arg(ShapeName(names, index))
        .Arg(static_cast<long long>(upper))
        .Arg(ShapeName(names, index + 1))
        .GetText();
}

double NPercentsFromText(const NString& text) {
    return LeadingNumber(text) * 0.01;
}

double NVolumeFromText(const NString& text) {
    // Without this case "silence" would read as 0 dB, a gain of 1.
    if (NCompareNoCase(text.Trimmed(), "silence") == 0)
        return 0;
    return std::pow(10.0, LeadingNumber(text) * 0.05);
}

double NPanFromText(const NString& text) {
    double pan = LeadingNumber(text) * 0.01;
    return Says(text, "left") ? -pan : pan;
}

double NFrequencyFromText(const NString& text) {
    double hertz = LeadingNumber(text);
    return Says(text, "khz") ? hertz * 1000 : hertz;
}

double NMillisecondsFromText(const NString& text) {
    return LeadingNumber(text) * 0.001;
}

double NDegreesFromText(const NString& text) {
    return LeadingNumber(text) / 360;
}

NString NPercentsTextCallback(double& value, const NString& input) {
    if (input.IsEmpty())
        return NPercentsToText(value);
    return StoreReading(value, NPercentsFromText(input));
}

// Text without a number reads as 0 dB and sets the gain to 1.
NString NGainTextCallback(double& value, const NString& input) {
    if (input.IsEmpty())
        return NVolumeToText(value);
    return StoreReading(value, NVolumeFromText(input));
}

NString NSquaredGainTextCallback(double& value, const NString& input) {
    if (input.IsEmpty())
        return NVolumeToText(value * value);
    // The root undoes the squaring above: "-6.02 dB" is a gain of 0.5 and is stored as about
    // 0.707. The reading is never negative, so the root is defined.
    return StoreReading(value, std::sqrt(NVolumeFromText(input)));
}
