#pragma once

#include "foundation/text/NString.h"

#include <cstdint>
#include <limits>

/// Reads an index saved as decimal text (a window-state attribute) into `index`, which keeps its value
/// when the text starts with no number. A number of more digits than 64 bits hold is taken as the largest
/// (smallest) value instead of its wrapped remainder, so that limiting it afterwards picks the nearer end.
inline void NReadSavedIndex(const NString& text, int64_t& index) noexcept {
    int32_t used = 0;
    const int64_t read = text.ToInteger(10, &used);
    const bool negative = used > 0 && text[0] == u'-';
    const int32_t digits = used - (negative ? 1 : 0);
    if (digits <= 0)
        return;
    if (digits > 18)
        index = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    else
        index = read;
}
