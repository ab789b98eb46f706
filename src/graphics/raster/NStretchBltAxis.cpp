#include "graphics/raster/NStretchBltAxis.h"

#include <algorithm>
#include <cmath>

namespace NRaster {

namespace {

/// Truncated toward zero, NaN as 0 and limited to ±2^40, further than any two 32-bit positions lie apart,
/// so that no conversion overflows.
int64_t TruncLimited(double value) noexcept {
    constexpr double kLimit = 1099511627776.0;
    if (std::isnan(value))
        return 0;
    return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

/// single(value): computed in double, then rounded to single precision.
float Single(double value) noexcept {
    return static_cast<float>(value);
}

} // namespace

bool NClipStretchAxis(int32_t d1, int32_t d2, float s1, float s2, int32_t clipLow, int32_t clipHigh,
                      int32_t sourceSize, NStretchSpan& span) noexcept {
    if (!std::isfinite(s1) || !std::isfinite(s2) || d1 > d2 || s2 < s1)
        return false;
    const float step =
        d1 == d2 ? 0.0f
                 : Single((double{s2} - double{s1}) / (static_cast<double>(d2) - static_cast<double>(d1)));
    if (!std::isfinite(step))
        return false;
    // Infinite for a subnormal step; the products below then saturate or, times 0, count as 0.
    const float inverse = step == 0.0f ? 0.0f : Single(1.0 / double{step});

    int64_t first = d1;
    int64_t last = d2;
    float start = s1;
    float end = s2;
    if (first < clipLow) {
        start = Single(double{start} + static_cast<double>(clipLow - first) * double{step});
        first = clipLow;
    }
    if (start < 0.0f) {
        first -= TruncLimited(double{start} * double{inverse});
        start = 0.0f;
    }
    if (last > clipHigh) {
        end = Single(double{end} - static_cast<double>(last - clipHigh) * double{step});
        last = clipHigh;
    }
    // Cut wherever the end passes the last pixel, not only from the source's size on, so that a clipped copy
    // ends on the same column as the unclipped one whatever fraction of a pixel its clipped end keeps.
    const double lastPixel = static_cast<double>(sourceSize) - 1.0;
    if (double{end} > lastPixel)
        last = std::min(last, first + TruncLimited((lastPixel - double{start}) * double{inverse}));
    if (last < first || double{start} > lastPixel)
        return false;
    span = NStretchSpan{static_cast<int32_t>(first), static_cast<int32_t>(last), start, step,
                        static_cast<float>(lastPixel)};
    return true;
}

bool NClipRepeatAxis(int32_t d1, int32_t d2, int32_t s1, int32_t s2, int32_t clipLow, int32_t clipHigh,
                     int32_t sourceSize, NRepeatSpan& span) noexcept {
    if (d1 > d2 || s1 > s2)
        return false;
    const int32_t first = std::max(d1, clipLow);
    const int32_t last = std::min(d2, clipHigh);
    const int32_t sourceFirst = std::max(s1, 0);
    const int32_t sourceLast = std::min(s2, sourceSize - 1);
    if (last < first || sourceLast < sourceFirst)
        return false;
    const int32_t period = sourceLast - sourceFirst + 1;
    const auto phase = static_cast<int32_t>((static_cast<int64_t>(first) - d1) % period);
    span = NRepeatSpan{first, last, sourceFirst, period, phase};
    return true;
}

} // namespace NRaster
