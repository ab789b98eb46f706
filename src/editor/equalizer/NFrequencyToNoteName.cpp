#include "editor/equalizer/NFrequencyToNoteName.h"

#include "foundation/text/NFormatter.h"

#include <cmath>
#include <cstdint>

namespace {

/// C5, the note numbered 60: 440 Hz × 2^(3 / 12).
const double kReferenceHz = 440.0 * std::pow(2.0, 0.25);
/// Semitones added before the octave is taken, so that 100 octaves below C5 still count as note 0.
constexpr int64_t kNoteOffset = 1200;
/// A note number beyond this is no longer a musical note of any meaning.
constexpr double kHighestNote = 1e9;
constexpr const char* kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

} // namespace

NString NFrequencyToNoteName(double frequency) {
    if (!(frequency > 0.0))
        return NString();
    const double note = 12.0 * std::log2(frequency / kReferenceHz) + 60.0;
    if (!(note < kHighestNote))
        return NString();
    const int64_t e = static_cast<int64_t>(std::floor(note + 0.5)) + kNoteOffset;
    if (e < 0)
        return NString();
    NString text(kNoteNames[e % 12]);
    text += NIntegerToString(e / 12 - 100);
    return text;
}
