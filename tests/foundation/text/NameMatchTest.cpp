/*
 * Checks how lists of words are tidied and how two names are scored by the words they share. Word
 * lists go through small helpers into the string list type and back, so that cases can be written
 * as plain literals.
 */
#include "foundation/containers/NStringList.h"
#include "foundation/text/NNameMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps only the low byte of a unit, which is enough for the ASCII words here.
std::string Narrow(const NString& text) {
    std::string bytes;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        bytes += static_cast<char>(text[i]);
    return bytes;
}

using Words = std::vector<std::string>;

// The normalizing call changes the list in place, so the result is read from the same list.
Words Normalized(const Words& words) {
    NStringList list;
    for (const std::string& word : words)
        list.Add(NString::FromNarrow(word.c_str()));
    NNormalizeWordList(list);
    Words result;
    for (const NString& word : list)
        result.push_back(Narrow(word));
    return result;
}

} // namespace

TEST(NameMatch, NormalizeJoinsNumbersToThePrecedingWord) {
    struct Case {
        Words words;
        Words normalized;
    };
    // Characters other than letters and digits are dropped, and words left empty disappear before
    // joining, so "7" still reaches "x" across "?". A number without a word before it stays alone.
    for (const Case& c :
         {Case{{"Band", "1", "Enable", "2!"}, {"Band 1", "Enable 2"}}, Case{{}, {}},
          Case{{"(", "--", "!"}, {}}, Case{{"2", "x"}, {"2", "x"}}, Case{{"a", "12", "34"}, {"a 12 34"}},
          Case{{"Lo\tw", "(dB)"}, {"Low", "dB"}}, Case{{"x", "?", "7"}, {"x 7"}}})
        EXPECT_EQ(Normalized(c.words), c.normalized);
}

TEST(NameMatch, ScoresRunsOfMatchingWords) {
    struct Case {
        const char* name;
        const char* other;
        int32_t score;
    };
    // A run of n equal words adds n squared, counted from each word of the first name: "Band Low
    // Gain" adds 9, then "Low Gain" 4, then "Gain" 1.
    for (const Case& c : {Case{"Gain 2", "Output Gain 2", kFullWordMatch}, Case{"Low Gain", "High Gain", 1},
                          Case{"", "Gain", kFullWordMatch}, Case{"Gain", "", kFullWordMatch},
                          Case{"Band Low Gain Q", "Band Low Gain Mid Freq", 9 + 4 + 1},
                          Case{"Low Gain Low Cut", "Low Gain Mid Freq Shelf", 4 + 1 + 1},
                          Case{"Mix Out", "Wet Dry Pan", 0}, Case{"gain x", "GAIN y z", 1}})
        EXPECT_EQ(NWordMatchScore(NString::FromNarrow(c.name), NString::FromNarrow(c.other)), c.score)
            << c.name << " / " << c.other;
}

TEST(NameMatch, FullMatchKeepsCaseWhileRunsIgnoreIt) {
    EXPECT_EQ(NWordMatchScore("Resonance Q", "Resonance Q Mid"), kFullWordMatch);
    EXPECT_EQ(NWordMatchScore("resonance Q", "Resonance Q Mid"), 4 + 1);
    // Letters outside a-z and A-Z are dropped before words are compared.
    EXPECT_EQ(NWordMatchScore(NString(u"R\u00e9sonance Q"), "Rsonance Q Mid"), kFullWordMatch);
}
