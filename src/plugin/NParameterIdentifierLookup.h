#pragma once

#include "foundation/containers/NHashTable.h"
#include "foundation/text/NString.h"

#include <cstdint>

/// The parameters that identifiers are looked up among: every global parameter index below the count,
/// each with its identifier text (adapter prefix, group and name joined by " - ").
class NParameterIdentifiers {
public:
    virtual int32_t GetTotalParameterCount() const = 0;
    virtual NString GetParameterID(int32_t index) const = 0;

protected:
    ~NParameterIdentifiers() = default;
};

/// Finds a parameter's current global index from its stored identifier text.
///
/// Stored data name parameters by identifier, never by index, so that assignments survive changes of the
/// parameter list, and settings of older versions or sibling products still find their parameters. The
/// exact lookup ignores case and accents; the loose one also rewrites older identifier forms and, as a
/// last resort, takes the most similar identifier.
///
/// Both tables are built on the first lookup after construction or `Invalidate`, and hold copies of the
/// identifiers. Lookups run on one thread at a time (state loading, controller set-up); nothing is locked.
class NParameterIdentifierLookup {
public:
    /// The global index of `identifier`, also found as "Band 1 " followed by it (identifiers stored by a
    /// single-band product match the first band of a multi-band one); -1 when there is none, 0 for the
    /// empty identifier. Of identifiers equal without regard to case, the lowest index wins.
    int32_t Find(const NParameterIdentifiers& parameters, const NString& identifier);

    /// `Find`, or else the normalised identifier (`Normalize`) among the parameters' normalised identifiers
    /// (" - " read as a blank, "- Shape - Shape" as "Shape"), also with "Band 1 " in front, or else the
    /// identifier that shares the most words with it (`NWordMatchScore`; the lower index of equal scores).
    /// Index 0 is not scored: it is the answer when no other identifier shares a word. `matched`, when
    /// given, receives the identifier found unless the exact lookup found it.
    int32_t FindLoose(const NParameterIdentifiers& parameters, const NString& identifier,
                      NString* matched = nullptr);

    /// Forgets both tables; call whenever the parameter list changes.
    void Invalidate() noexcept;

    /// Moves each parenthesised qualifier to the front of the capitalised word it follows, one qualifier
    /// after the other: "Gain (Band 2)" becomes "Band 2 Gain", "Low Cut (Band 1)" becomes "Low Band 1
    /// Cut". The qualifier takes the blank before it along; one at the very start takes the blank after it.
    /// A "(" without a ")" behind it stays.
    static NString Normalize(const NString& identifier);

private:
    using Table = NStringMap<int32_t>;

    void BuildExact(const NParameterIdentifiers& parameters);
    void BuildNormalized(const NParameterIdentifiers& parameters);
    static void Add(Table& table, const NString& key, int32_t index);
    /// The index of `key`, else of "Band 1 " + `key`; -1 when neither is there.
    static int32_t Lookup(const Table& table, const NString& key);

    Table exact_;
    Table normalized_;
    bool exactBuilt_ = false;
    bool normalizedBuilt_ = false;
};
