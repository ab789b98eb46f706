#pragma once

#include "foundation/containers/NStringList.h"
#include "foundation/text/NString.h"

#include <cstdint>

/// Cleans a list of words in place before the words of two texts are compared.
///
/// Every word loses its characters with codes up to 32 and then every character that `NAlphaStrictFilter`
/// refuses (all but a-z, A-Z and 0-9). A word that becomes empty is removed. A word made only of digits is
/// appended to the word before it with one space between, and removed; the first word is never joined.
/// So Band, 1, Enable, 2! become Band 1 and Enable 2, and a, 12, 34 become a 12 34.
void NNormalizeWordList(NStringList& words);

/// The score returned for a name whose words all occur in the other name.
inline constexpr int32_t kFullWordMatch = 2147483647;

/// How well `name` matches `other`, word by word; larger is better. Used to find a parameter by its name.
///
/// Both texts are split at spaces and cleaned with `NNormalizeWordList`. When every word of `name` occurs
/// in `other`, or at least as many words as `other` has do (words compared by `NCompareBaseLetters`:
/// accents ignored, case kept), the score is `kFullWordMatch`; this also holds when either list is empty.
/// Otherwise each run of d consecutive words of `name` found in the same order in `other` (compared by
/// `NCompareNoCase`) adds d x d, for every word of `name` and every place in `other` where such a run starts.
int32_t NWordMatchScore(const NString& name, const NString& other);
