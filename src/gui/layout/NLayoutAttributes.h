#pragma once

#include "data/xml/NXMLItem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

/// Reads a decimal attribute of a GUI description into `value` when the element has it: as far as the text
/// is numeric, limited to the range of `T`. An absent attribute leaves `value`.
template <class T> bool NReadLayoutAttribute(const NXMLItem& element, const char* name, T& value) {
    const NAttribute* attribute = element.FindAttribute(name);
    if (!attribute)
        return false;
    const int64_t read = attribute->value.ToInteger();
    value = static_cast<T>(
        std::clamp<int64_t>(read, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    return true;
}
