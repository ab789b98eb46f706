#include "dsp/queues/NResampleLinear.h"

#include "vectorkit/VectorKit.h"

#include <algorithm>

namespace {

/// The value at fractional position `p` of `values`, whose index p + 1 must exist.
float Interpolate(const float* values, double p) noexcept {
    const auto j = static_cast<int32_t>(p);
    const double t = p - j;
    return static_cast<float>((1.0 - t) * values[j] + t * values[j + 1]);
}

} // namespace

void NResampleLinear(float* dst, int32_t m, const float* src, int32_t n) noexcept {
    if (m <= 0)
        return;
    if (n <= 0) {
        vkZero(dst, m);
        return;
    }
    if (n == 1 || m == 1) {
        vkSet(src[0], dst, m);
        return;
    }
    if (n == m) {
        vkCopy(src, dst, m);
        return;
    }
    const double step = static_cast<double>(n - 1) / (m - 1);
    dst[0] = src[0];
    double p = 0.0;
    for (int32_t i = 1; i < m - 1; ++i) {
        p += step;
        // The sum may creep past n − 2 by rounding; the last pair is the furthest there is.
        const double q = std::min(p, static_cast<double>(n - 1));
        dst[i] = q >= n - 1 ? src[n - 1] : Interpolate(src, q);
    }
    dst[m - 1] = src[n - 1];
}

void NResampleLinearInPlace(float* values, int32_t n, int32_t m) noexcept {
    if (m < 2 || n == m || n <= 0)
        return;
    if (n == 1) {
        vkSet(values[0], values + 1, m - 1);
        return;
    }
    const double r = static_cast<double>(n - 1) / (m - 1);
    if (n > m) {
        // Shrinking: position r i ≥ i, so every value read lies at or after the one written.
        for (int32_t i = 1; i < m - 1; ++i)
            values[i] = Interpolate(values, r * i);
        values[m - 1] = values[n - 1];
    } else {
        // Growing: position r i < i, so reading from the front while writing from the back is safe.
        values[m - 1] = values[n - 1];
        for (int32_t i = m - 2; i >= 1; --i)
            values[i] = Interpolate(values, r * i);
    }
}
