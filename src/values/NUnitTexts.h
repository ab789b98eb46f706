#pragma once

#include "foundation/text/NString.h"

#include <optional>
#include <span>

// Display texts of quantities with a unit, and the readings of user text back into numbers. The unit values
// use them, and so do the parameters of the plug-in framework, the graphs and the curve editors.
//
// Thresholds compare the magnitude, and a value exactly at a threshold takes the next rule: 10 dB prints
// with one decimal, 0.01 prints as "1.0%", 10000 Hz prints in kHz. "Rounded" means rounded to the nearest
// integer with halves going up. Numbers are printed and read with "." as the decimal point, whatever the C
// locale says.

/// A fraction as a percentage: "0.50%" (two decimals) below 1 %, else "50.0%".
NString NPercentsToText(double fraction);
/// A linear gain in decibels: "silence" below 1e-50, "-6.02 dB" below 10 dB in magnitude, else "-20.0 dB".
/// A negative gain is shown by its magnitude.
NString NVolumeToText(double gain);
/// A frequency in Hz: "0 Hz" below 0.00001, "0.5000 Hz" below 1, "5.50 Hz" below 10, "55.0 Hz" below 100,
/// "1000 Hz" (rounded) below 10000, else "12.3 kHz". The sign is kept.
NString NFrequencyToText(double hertz);
/// `NFrequencyToText`(10^exponent).
NString NLog10FrequencyToText(double exponent);
/// The note nearest to a frequency, its octave and the cents it lies off: "A4 (0 cents)" for 440 Hz,
/// "C5 (+12 cents)". Octaves are counted so that 523.25 Hz is C5 (the MIDI note names count one octave
/// higher). Empty for 0 Hz or less, or below the lowest octave.
NString NFrequencyToNoteText(double hertz);
/// "center" below 1e-50 in magnitude; else "25% left" for -0.255 or "30% right" for 0.3 (percent truncated
/// toward zero).
NString NPanToText(double pan);
/// A fraction of a full turn in degrees and percent: "90° (25.0%)" for 0.25, "0° (0%)" below 1e-50.
NString NDegreesToText(double fraction);
/// A time in seconds as milliseconds: "0 ms" below 1e-50; "0.050 ms" (three decimals) below 0.1 ms, two
/// decimals below 1 ms, one below 10 ms, else rounded: "250 ms".
NString NTimeToMillisecondsText(double seconds);
/// A MIDI note's name and octave: note 60 is "C5", note 69 "A5". A negative note has no name.
NString NMidiNoteToText(int note);
/// 2 to the power of the low five bits of `exponent` as a 32-bit integer, filled into `format`, or plain
/// decimal when the format is empty.
NString NPowerOfTwoToText(int exponent, const NString& format);

/// The name of each signal-generator shape, indexed 0..15; a missing or null entry reads as the empty text.
/// The texts must be static.
using NShapeNames = std::span<const char* const>;
/// A blend of two neighbouring shapes: the shape below the position and the one above, weighted by the
/// fraction in whole percent ("70% Sine, 30% Triangle"); a plain name when the blend rounds to one of them.
/// Positions below 0 read as 0, positions of 15 or more as the last shape.
NString NSignalGeneratorShapeToText(double position, NShapeNames names);

// Readings of user text. Each reads the number at the start of the text (leading blanks skipped; whatever
// follows the number only matters where said); a text without a number reads as 0.

/// Percent to a fraction: "50%" gives 0.5.
double NPercentsFromText(const NString& text);
/// Decibels to a linear gain: "-6.02 dB" gives 0.5; "silence", in any case, gives 0.
double NVolumeFromText(const NString& text);
/// Percent to a pan position, negated when the text says "left" (in any case): "30% left" gives -0.3,
/// "30% right" and "30" give 0.3.
double NPanFromText(const NString& text);
/// Hz, or kHz when the text says "kHz" (in any case): "12.3 kHz" gives 12300.
double NFrequencyFromText(const NString& text);
/// Milliseconds to seconds: "250 ms" gives 0.25.
double NMillisecondsFromText(const NString& text);
/// Degrees to a fraction of a turn: "90°" gives 0.25.
double NDegreesFromText(const NString& text);

// Text callbacks of parameters whose value is a double: with an empty input they return the display text of
// `value`; with any other input they set `value` from it and return the empty text. A reading that comes out
// not finite (say, an absurd number of decibels) leaves `value` unchanged.

/// `value` is a fraction shown in percent.
NString NPercentsTextCallback(double& value, const NString& input);
/// `value` is a linear gain shown in decibels.
NString NGainTextCallback(double& value, const NString& input);
/// `value` is the square root of a gain shown in decibels.
NString NSquaredGainTextCallback(double& value, const NString& input);
