#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

/// `x` rounded to the nearest integer, halves going up (towards +infinity): floor(x), plus 1 when the
/// fraction is 0.5 or more. Saturates at the limits of 64 bits; NaN gives 0.
inline int64_t NRoundHalfUp(double x) noexcept {
    if (std::isnan(x))
        return 0;
    double r = std::floor(x);
    if (x - r >= 0.5)
        r += 1.0;
    if (r >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

/// `x` converted to the arithmetic type `T` without undefined behaviour: integers take the value truncated
/// toward zero and saturate at their limits (NaN gives 0); floating-point types saturate at their largest
/// finite magnitude, keep infinities and NaN.
template <class T> T NSaturatingCast(double x) noexcept {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isfinite(x) && std::fabs(x) > static_cast<double>(std::numeric_limits<T>::max()))
            return x < 0 ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
        return static_cast<T>(x);
    } else {
        if (std::isnan(x))
            return 0;
        // Limits of 64-bit types are not exactly representable; compare against powers of two.
        constexpr double kHigh = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        constexpr double kLow = static_cast<double>(std::numeric_limits<T>::lowest());
        if (x >= kHigh)
            return std::numeric_limits<T>::max();
        if (x <= kLow)
            return std::numeric_limits<T>::lowest();
        return static_cast<T>(x);
    }
}
