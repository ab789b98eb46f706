#pragma once

#include "data/xml/NXMLItem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

/// Bound of the numbers a GUI description gives a layout (spacing, borders, margins, spans, row and
/// column counts), as for the numbers of its controls: far beyond any screen, and small enough that the
/// sums that arranging and measuring build on them stay within 32 bits and a row count stays a modest
/// allocation.
inline constexpr int64_t kLargestLayoutNumber = 32767;

/// Reads a decimal attribute of a GUI description into `value` when the element has it: as far as the text
/// is numeric, held to ±`kLargestLayoutNumber` and to the range of `T`. An absent attribute leaves `value`.
template <class T> bool NReadLayoutAttribute(const NXMLItem& element, const char* name, T& value) {
    const NAttribute* attribute = element.FindAttribute(name);
    if (!attribute)
        return false;
    const int64_t lowest = std::max<int64_t>(-kLargestLayoutNumber, std::numeric_limits<T>::min());
    const int64_t highest = std::min<int64_t>(kLargestLayoutNumber, std::numeric_limits<T>::max());
    value = static_cast<T>(std::clamp<int64_t>(attribute->value.ToInteger(), lowest, highest));
    return true;
}
