#pragma once

#include "foundation/containers/NList.h"

#include <cstdint>

/// A list of doubles kept in ascending order, in which values closer than `kNegligible` (1e-50) count as
/// equal. Used for grid positions and other sorted value scales.
class NSortedDoubleArray : public NList<double> {
public:
    using NList::NList;

    /// Sorts ascending; a value counts as greater only when it exceeds the other by more than the
    /// tolerance. Not stable.
    void Sort();

    /// The interval of a sorted list in which `x` lies: the index i with item i <= x <= item i + 1, found by
    /// bisection. -1 for an empty list and 0 for a list of one. A value at or below the first item gives 0,
    /// a value above the last item (or equal to it) the last index. When `x` lies strictly between two
    /// neighbours, the result is the lower one, or the upper one when `upper` is set; an item equal to `x`
    /// is the result itself.
    int32_t FindInterval(double x, bool upper) const noexcept;
};
