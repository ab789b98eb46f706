/*
 * Checks how a parameter identifier, possibly in an older spelling, is turned into an index. The
 * exact lookup ignores case and retries within the first band; the loose one goes on to rewritten
 * forms and finally to the identifier sharing the most words. Both work from tables built out of
 * the parameter list on first use, so a changed list goes unnoticed until the lookup is
 * invalidated.
 */
#include "plugin/NParameterIdentifierLookup.h"

#include "PluginTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::Utf8;

/// A parameter list given as identifiers, counting how often the lookup asks for them.
class Parameters : public NParameterIdentifiers {
public:
    explicit Parameters(std::vector<std::string> ids) : ids_(std::move(ids)) {}

    int32_t GetTotalParameterCount() const override { return static_cast<int32_t>(ids_.size()); }
    NString GetParameterID(int32_t index) const override {
        ++reads;
        // The checked access throws if the lookup asks for an index outside the list, which fails
        // the test.
        return NString::FromNarrow(ids_.at(static_cast<size_t>(index)).c_str());
    }
    void Set(std::vector<std::string> ids) { ids_ = std::move(ids); }

    mutable int reads = 0;

private:
    std::vector<std::string> ids_;
};

NString Text(const char* text) {
    return NString::FromNarrow(text);
}

TEST(ParameterIdentifierLookup, ExactLookupIgnoresCaseAndTriesTheFirstBand) {
    Parameters parameters({"Output Gain", "Band 1 Enable", "Band 2 Enable", "output gain"});
    NParameterIdentifierLookup lookup;
    EXPECT_EQ(lookup.Find(parameters, Text("OUTPUT GAIN")), 0); // the lower of two equal identifiers
    EXPECT_EQ(lookup.Find(parameters, Text("Band 2 Enable")), 2);
    // No identifier is just "enable", so the lookup tries "Band 1 Enable" and finds index 1. "Mix"
    // fails both ways and gives -1, whereas an empty identifier gives 0.
    EXPECT_EQ(lookup.Find(parameters, Text("enable")), 1);
    EXPECT_EQ(lookup.Find(parameters, Text("Mix")), -1);
    EXPECT_EQ(lookup.Find(parameters, NString()), 0);
}

TEST(ParameterIdentifierLookup, TablesAreBuiltOnceUntilInvalidated) {
    Parameters parameters({"A", "B"});
    NParameterIdentifierLookup lookup;
    lookup.Find(parameters, Text("B"));
    const int reads = parameters.reads;
    EXPECT_EQ(lookup.Find(parameters, Text("A")), 0);
    // An unchanged count proves that the second search used the tables without asking the list
    // again.
    EXPECT_EQ(parameters.reads, reads);

    parameters.Set({"C", "A", "B"});
    EXPECT_EQ(lookup.Find(parameters, Text("A")), 0); // stale until told
    lookup.Invalidate();
    EXPECT_EQ(lookup.Find(parameters, Text("A")), 1);
    EXPECT_EQ(lookup.Find(parameters, Text("B")), 2);
}

TEST(ParameterIdentifierLookup, NormalizeMovesQualifiersToTheFrontOfTheirWord) {
    // A qualifier goes in front of the word before it, not to the front of the text: "Low Cut
    // (Band 1)" becomes "Low Band 1 Cut". Several are moved from left to right, and brackets that
    // do not form a pair stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"Gain (Band 2)", "Band 2 Gain"},
        {"Low Cut (Band 1)", "Low Band 1 Cut"},
        {"Shape (Band 3)", "Band 3 Shape"},
        {"(Band 2) Gain", "Band 2 Gain"},
        {"(Band 2)", "Band 2 "},
        {"()", " "},
        {"Gain (A) (B)", "A B Gain"},
        {"Gain (open", "Gain (open"},
        {"Gain ) (", "Gain ) ("},
        {"No qualifier", "No qualifier"},
    };
    for (const auto& [stored, normalized] : cases)
        EXPECT_EQ(Utf8(NParameterIdentifierLookup::Normalize(Text(stored))), normalized) << stored;
}

TEST(ParameterIdentifierLookup, LooseLookupRewritesOlderForms) {
    Parameters parameters(
        {"Bypass", "Band 3 - Shape", "Band 1 - Gain", "X - Shape - Shape", "Band 2 - Low Cut"});
    NParameterIdentifierLookup lookup;
    struct Case {
        const char* stored;
        int index;
    };
    const Case cases[] = {
        {"Shape (Band 3)", 1},   {"X Shape", 3}, {"Gain", 2}, // through the first band
        {"(Band 3) Shape", 1},                                // a qualifier at the very start
        {"Band 2 - Low Cut", 4},                              // exact: `matched` stays
    };
    for (const Case& c : cases) {
        // A marker text shows whether the lookup wrote here: it does so for a rewritten match,
        // giving the current identifier, and leaves it alone for an exact one.
        NString matched = Text("untouched");
        EXPECT_EQ(lookup.FindLoose(parameters, Text(c.stored), &matched), c.index) << c.stored;
        const std::string expected = c.index == 4 ? "untouched" : Utf8(parameters.GetParameterID(c.index));
        EXPECT_EQ(Utf8(matched), expected) << c.stored;
    }
}

TEST(ParameterIdentifierLookup, LooseLookupFallsBackToTheMostSimilarIdentifier) {
    Parameters parameters({"Output Gain", "Band 1 Frequency", "Band 2 Frequency", "Band 2 Gain Mode"});
    NParameterIdentifierLookup lookup;
    NString matched;
    // Equally good matches: the lower index.
    EXPECT_EQ(lookup.FindLoose(parameters, Text("Frequency Band"), &matched), 1);
    EXPECT_EQ(Utf8(matched), "Band 1 Frequency");
    // Index 3 shares "Band", "2" and "Gain" with the text, while index 2 shares only the first
    // two.
    EXPECT_EQ(lookup.FindLoose(parameters, Text("Band 2 Gain Something")), 3);
    // Index 0 is not scored, and answers when nothing shares a word.
    EXPECT_EQ(lookup.FindLoose(parameters, Text("Reverb Time"), &matched), 0);
    EXPECT_EQ(Utf8(matched), "Output Gain");
    Parameters none({});
    // With an empty list the answer is still 0, so a result of 0 does not prove that such a
    // parameter exists.
    EXPECT_EQ(lookup.FindLoose(none, NString()), 0);
}

} // namespace
