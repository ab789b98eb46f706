#pragma once

// What the fuzz targets that load or edit envelopes share: the rules every envelope keeps, whatever it was
// given.

#include "dsp/envelope/NEnvelope.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace envelopefuzz {

/// A finite number within low..high.
inline bool Within(double value, double low, double high) {
    return std::isfinite(value) && low <= value && value <= high;
}

/// Ends the run with a crash report unless the envelope is valid: finite, ordered ranges; its points inside
/// them and in order, with their curvatures in -1..1, their smoothing in 0..1 and known types.
inline void CheckEnvelope(const NEnvelope& envelope) {
    const auto check = [](bool condition) {
        if (!condition)
            std::abort();
    };
    const double minX = envelope.GetMinX();
    const double maxX = envelope.GetMaxX();
    const double minY = envelope.GetMinY();
    const double maxY = envelope.GetMaxY();
    check(std::isfinite(maxX - minX) && minX <= maxX);
    check(std::isfinite(maxY - minY) && minY <= maxY);
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i) {
        const NEnvelopePoint& point = envelope.GetPoint(i);
        check(Within(point.x, minX, maxX));
        check(Within(point.y, minY, maxY));
        check(Within(point.c, -1.0, 1.0) && Within(point.cx, -1.0, 1.0));
        check(Within(point.smoothX1, 0.0, 1.0) && Within(point.smoothX2, 0.0, 1.0));
        check(static_cast<int32_t>(point.type) >= 0 &&
              static_cast<int32_t>(point.type) < kEnvelopePointTypeCount);
        check(static_cast<int32_t>(point.smoothingType) >= 0 &&
              static_cast<int32_t>(point.smoothingType) < kEnvelopeSmoothingTypeCount);
        check(i == 0 || envelope.GetPoint(i - 1).x <= point.x);
    }
}

} // namespace envelopefuzz
