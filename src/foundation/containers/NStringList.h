#pragma once

#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"

#include <cstdint>

/// A list of `NString` values stored in place.
///
/// Adding or inserting stores a shared copy; removing, truncating and clearing release the strings
/// concerned; copying the list shares every string. Sorting and the sorted operations order the texts by
/// `NCompareNoCase`, without regard to case or accents.
class NStringList : public NList<NString> {
public:
    using NList::NList;

    /// Sorts the whole list (not stable).
    void Sort();
    /// Sorts the items first..last, both clamped into the list.
    void Sort(int32_t first, int32_t last);

    /// Inserts a text before the first item that is not smaller, at the end when there is none; an equal
    /// text therefore goes before the ones already there. Returns the index.
    int32_t InsertSortedNoCase(const NString& text);
    /// Binary search in a sorted list; the index of an equal text, or -1.
    int32_t FindSortedNoCase(const NString& text) const;

    /// The index of the first item equal to `text`, character for character; -1 when there is none.
    int32_t IndexOfText(const NString& text) const noexcept;

    /// The items with `separator` between each two; the empty literal for an empty list, a shared copy of
    /// the item for a list of one.
    NString Join(const NString& separator) const;
};

/// True when the list holds the text by `NCompareNoCase`.
bool NListContainsNoCase(const NStringList& list, const NString& text) noexcept;
