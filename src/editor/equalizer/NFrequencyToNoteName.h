#pragma once

#include "foundation/text/NString.h"

/// The name of the equal-tempered note nearest to `frequency` Hz, with its octave: "A4" for 440 Hz, "C5"
/// for 523.25 Hz, "C-1" for 8.18 Hz. Notes are counted in semitones from C5, rounded half up; an empty
/// text for frequencies so low (or not positive, or not a number) that the note would lie more than 100
/// octaves below C5, and for ones so high that its number no longer fits.
NString NFrequencyToNoteName(double frequency);
