/*
 * Resolves identifier text to a parameter index in stages, each tried only when the one before
 * fails: the exact table, the normalised table, then a word-score scan over the parameters. Each
 * table is built when a lookup first needs it and reused until Invalidate. Callers must therefore
 * invalidate after a change of the parameter list, or old indices come back.
 */
#include "plugin/NParameterIdentifierLookup.h"

#include "foundation/text/NNameMatch.h"

namespace {

const char kFirstBandPrefix[] = "Band 1 ";

/// The form the normalised table keeps: group separators read as blanks, a shape's repeated group as one.
NString NormalizeSeparators(NString identifier) {
    // Must run before the general replacement, which would remove the separators this pattern
    // looks for: "Band 1 - Shape - Shape" becomes "Band 1 Shape".
    identifier.ReplaceNoCase("- Shape - Shape", "Shape");
    identifier.ReplaceNoCase(" - ", " ");
    return identifier;
}

bool IsBlank(char16_t character) noexcept {
    return character <= 32;
}

bool IsCapital(char16_t character) noexcept {
    return character >= u'A' && character <= u'Z';
}

/// The start of the last capitalised word at or before `last`: a capital letter after a blank; 0 when
/// there is none.
int32_t StartOfCapitalisedWord(const NString& text, int32_t last) {
    for (int32_t i = last; i >= 1; --i)
        if (IsCapital(text[i]) && IsBlank(text[i - 1]))
            return i;
    return 0;
}

} // namespace

void NParameterIdentifierLookup::Add(Table& table, const NString& key, int32_t index) {
    // The first entry for a key stays. As the builders add indices in ascending order, duplicates
    // resolve to the lowest one.
    if (table.Find(key) == nullptr)
        table.Insert({key, index});
}

int32_t NParameterIdentifierLookup::Lookup(const Table& table, const NString& key) {
    if (const auto* entry = table.Find(key))
        return entry->value;
    if (const auto* entry = table.Find(kFirstBandPrefix + key))
        return entry->value;
    return -1;
}

void NParameterIdentifierLookup::BuildExact(const NParameterIdentifiers& parameters) {
    exact_.Clear();
    const int32_t count = parameters.GetTotalParameterCount();
    for (int32_t i = 0; i < count; ++i)
        Add(exact_, parameters.GetParameterID(i), i);
    exactBuilt_ = true;
}

void NParameterIdentifierLookup::BuildNormalized(const NParameterIdentifiers& parameters) {
    normalized_.Clear();
    const int32_t count = parameters.GetTotalParameterCount();
    for (int32_t i = 0; i < count; ++i)
        Add(normalized_, NormalizeSeparators(parameters.GetParameterID(i)), i);
    normalizedBuilt_ = true;
}

int32_t NParameterIdentifierLookup::Find(const NParameterIdentifiers& parameters, const NString& identifier) {
    if (identifier.IsEmpty())
        return 0;
    if (!exactBuilt_)
        BuildExact(parameters);
    return Lookup(exact_, identifier);
}

int32_t NParameterIdentifierLookup::FindLoose(const NParameterIdentifiers& parameters,
                                              const NString& identifier, NString* matched) {
    const int32_t exact = Find(parameters, identifier);
    // Returns without touching matched. The empty identifier also ends here, as Find gives 0 for
    // it.
    if (exact >= 0)
        return exact;
    if (!normalizedBuilt_)
        BuildNormalized(parameters);
    const NString normalized = Normalize(identifier);
    int32_t found = Lookup(normalized_, normalized);
    if (found < 0) {
        found = 0;
        int32_t bestScore = 0;
        const int32_t count = parameters.GetTotalParameterCount();
        for (int32_t i = 1; i < count; ++i) {
            // Starting from 0 with a strict comparison, a score of 0 never wins and a tie keeps
            // the lower index.
            const int32_t score = NWordMatchScore(normalized, parameters.GetParameterID(i));
            if (score > bestScore) {
                found = i;
                bestScore = score;
            }
        }
    }
    if (matched != nullptr)
        *matched = parameters.GetParameterID(found);
    return found;
}

void NParameterIdentifierLookup::Invalidate() noexcept {
    // Dropping the flags is enough: the build functions clear the old entries before they refill a
    // table.
    exactBuilt_ = false;
    normalizedBuilt_ = false;
}

NString NParameterIdentifierLookup::Normalize(const NString& identifier) {
    NString text = identifier;
    for (;;) {
        // Each pass removes one ")", so the loop ends.
        const int32_t open = text.Find(u'(');
        if (open < 0)
            break;
        const int32_t close = text.Find(u')', open + 1);
        if (close < 0)
            break;
        const NString qualifier = text.Mid(open + 1, close - open - 1);
        // Found before the cut and never behind its start, so the position stays valid. In "Low
        // Cut (Band 1)" the parenthesis is at 8 and "Cut" starts at 4; removing 9 characters from
        // 7 leaves "Low Cut", and inserting at 4 gives "Low Band 1 Cut".
        const int32_t insertAt = open > 0 ? StartOfCapitalisedWord(text, open - 1) : 0;
        if (open > 0) {
            text.Remove(open - 1, close - open + 2);
        } else {
            // The insertion adds its own blank, so keeping this one would double it: "(Band 2)
            // Gain" becomes "Band 2 Gain".
            const bool blankBehind = close + 1 < text.GetLength() && IsBlank(text[close + 1]);
            text.Remove(0, close + 1 + (blankBehind ? 1 : 0));
        }
        text.Insert(insertAt, qualifier + " ");
    }
    return text;
}
