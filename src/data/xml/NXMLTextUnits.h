#pragma once

#include "foundation/text/NString.h"

#include <algorithm>
#include <cstdint>

/// Appends `count` units of a text, as `NString::VisitText` hands them out: UTF-16 units as they are, the
/// bytes of an 8-bit literal widened as `NCodeUnit` widens them.
inline void NAppendUnits(NString& out, const char16_t* units, int32_t count) {
    out.AppendWide(units, count);
}
inline void NAppendUnits(NString& out, const char* units, int32_t count) {
    constexpr int32_t kChunk = 64;
    char16_t chunk[kChunk];
    while (count > 0) {
        const int32_t piece = std::min(count, kChunk);
        for (int32_t i = 0; i < piece; ++i)
            chunk[i] = NCodeUnit(units[i]);
        out.AppendWide(chunk, piece);
        units += piece;
        count -= piece;
    }
}
