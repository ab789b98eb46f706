/*
 * Scores how well the words of one text occur in another. Both texts pass through the same split
 * and clean-up, so they are compared in one form. A count of shared words may settle the result;
 * only otherwise are runs of words in the same order added up.
 */
#include "foundation/text/NNameMatch.h"

#include "foundation/text/NBaseLetter.h"

void NNormalizeWordList(NStringList& words) {
    int32_t index = 0;
    while (index < words.GetCount()) {
        NString& word = words[index];
        word.RemoveWhitespace();
        word.ApplyCharFilter(NAlphaStrictFilter);
        if (word.IsEmpty()) {
            // The index stays, as the next word has moved into this place.
            words.RemoveAt(index);
        } else if (index > 0 && word.IsDigits()) {
            NString& previous = words[index - 1];
            // `word` refers into the list, so it is appended before its entry is removed.
            previous += " ";
            previous += word;
            words.RemoveAt(index);
        } else {
            ++index;
        }
    }
}

namespace {

NStringList NormalizedWords(const NString& text) {
    NStringList words;
    text.Split(u' ', words);
    NNormalizeWordList(words);
    return words;
}

bool ContainsBaseLetters(const NStringList& words, const NString& word) noexcept {
    for (const NString& candidate : words) {
        if (NCompareBaseLetters(candidate, word) == 0)
            return true;
    }
    return false;
}

/// The number of consecutive words that match from a[first] and b[start] on, without regard to case.
int32_t MatchingRun(const NStringList& a, int32_t first, const NStringList& b, int32_t start) noexcept {
    int32_t run = 0;
    while (first + run < a.GetCount() && start + run < b.GetCount() &&
           NCompareNoCase(a[first + run], b[start + run]) == 0)
        ++run;
    return run;
}

} // namespace

int32_t NWordMatchScore(const NString& name, const NString& other) {
    NStringList a = NormalizedWords(name);
    NStringList b = NormalizedWords(other);

    int32_t found = 0;
    for (const NString& word : a) {
        if (ContainsBaseLetters(b, word))
            ++found;
    }
    // Repeated words count each time: x x y against x z finds 2, which reaches the 2 words of
    // `other`.
    if (found == a.GetCount() || found >= b.GetCount())
        return kFullWordMatch;

    // 64 bits, as the sum of squares is capped only on return. Name a b q against a b c d: run 2
    // at a adds 4, run 1 at b adds 1, so 5.
    int64_t score = 0;
    for (int32_t first = 0; first < a.GetCount(); ++first) {
        int32_t start = 0;
        while (start < b.GetCount()) {
            int32_t run = MatchingRun(a, first, b, start);
            if (run == 0) {
                ++start;
                continue;
            }
            score += static_cast<int64_t>(run) * run;
            start += run;
        }
    }
    return score < kFullWordMatch ? static_cast<int32_t>(score) : kFullWordMatch;
}
