#pragma once

#include "foundation/text/NString.h"

#include <cstdint>
#include <span>
#include <vector>

/// The hash that places a name in an `NEnumNames` table: over the first min(`prefixLength`, length)
/// characters, h = 1, then for each position i, h = h XOR (c x (i + 5)), where c is the character with A-Z
/// lowered to a-z (ASCII letters only), taken as its low 8 bits, signed. 1 for an empty text.
uint32_t NEnumNameHash(const NString& text, int prefixLength) noexcept;

/// The names of an enumeration's items (item value = index) with a hashed table that turns a name back into
/// its item, without regard to case or accents.
///
/// The table has one cell per name. The hash reads a prefix of each name; building chooses the shortest
/// prefix that spreads the names well (it stops at the first prefix length whose fullest bucket holds at
/// most two names). Each name sits in its home bucket, or in a free cell chained behind it, so a lookup
/// costs one hash of the prefix and the comparisons along one short chain.
///
/// What a parse gives for a text that names no item is the enumeration's own choice: a fallback item, or
/// an `NException` "Invalid {type} identifier to parse ({text})." (with the text in place of the second
/// part) for enumerations whose identifiers must be right.
///
/// A table is built in its constructor and never changes, so one built table may be read from any thread.
/// Enumerations keep theirs in a function-local static, built once on first use.
class NEnumNames {
public:
    /// What `Parse` does with a text that names no item.
    struct Fallback {
        /// The result for the empty text.
        int empty = 0;
        /// The result for any other text that names no item, unless `message` is set.
        int unknown = 0;
        /// When set, an unknown text throws `NException` with this format, filled with the text as {0}.
        const char* message = nullptr;
    };

    /// `names` are static 8-bit texts, item order; a null entry is a missing name.
    NEnumNames(std::span<const char* const> names, Fallback fallback);

    int GetCount() const noexcept { return static_cast<int>(names_.size()); }
    /// The name of item `index`; empty outside 0..count - 1 or for a missing name.
    NString GetName(int index) const;
    /// The item named `text` (whole text, `NCompareNoCase`), or -1.
    int Find(const NString& text) const;
    /// The item named `text`, or the fallback: `Fallback::empty` for the empty text, `Fallback::unknown`
    /// for another unknown text, or the exception of `Fallback::message`.
    int Parse(const NString& text) const;

    /// The number of leading characters the hash reads.
    int GetPrefixLength() const noexcept { return prefixLength_; }
    /// The chain of cells: the item held by `cell`, and the next cell (count at the end of a chain).
    int GetCellItem(int cell) const noexcept { return cellItem_[cell]; }
    int GetCellNext(int cell) const noexcept { return cellNext_[cell]; }

private:
    void Build();
    int Bucket(const NString& text) const noexcept;

    std::vector<NString> names_;
    std::vector<int> cellItem_;
    std::vector<int> cellNext_;
    int prefixLength_ = 1;
    Fallback fallback_;
};
