#pragma once

#include "gui/controls/NControl.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// Layout ratios as weights when free room is shared. A GUI description may give a negative ratio; it
// counts as 0 (a fixed control), so that sums of weights never cancel out and no share divides by zero.

/// A sum reckoned in 64 bits, held to the 32-bit range.
inline int32_t NClampTo32(int64_t value) noexcept {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

inline int32_t NWeightX(const NControl& control) noexcept {
    return std::max(0, control.GetLayoutRatioX());
}

inline int32_t NWeightY(const NControl& control) noexcept {
    return std::max(0, control.GetLayoutRatioY());
}

/// `total` × `part` / `whole` without overflowing the product, truncated toward zero and held to 32 bits;
/// 0 for `whole` 0.
inline int32_t NShare(int32_t total, int32_t part, int32_t whole) noexcept {
    if (whole == 0)
        return 0;
    return NClampTo32(static_cast<int64_t>(total) * part / whole);
}
