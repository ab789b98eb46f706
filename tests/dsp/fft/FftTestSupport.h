#pragma once

#include "foundation/text/NString.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace ffttest {

/// Uniform values in -1 .. 1 from a small linear congruential generator, the same on every platform.
inline std::vector<float> Noise(int n, uint32_t seed) {
    std::vector<float> values(static_cast<size_t>(n));
    for (float& value : values) {
        seed = seed * 1664525u + 1013904223u;
        value = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return values;
}

/// The packed spectrum of `x` by the plain DFT in long double: DC, Nyquist, then re and im of bins
/// 1 .. N/2 − 1, with the kernel e^(−2πi kn / N).
inline std::vector<long double> PackedDft(const std::vector<float>& x) {
    const size_t n = x.size();
    std::vector<long double> packed(n);
    // The cosine and sine of −2π m / N.
    std::vector<long double> cosine(n);
    std::vector<long double> sine(n);
    for (size_t m = 0; m < n; ++m) {
        const long double angle = -2.0L * std::numbers::pi_v<long double> * static_cast<long double>(m) / n;
        cosine[m] = std::cos(angle);
        sine[m] = std::sin(angle);
    }
    for (size_t k = 0; k <= n / 2; ++k) {
        long double re = 0.0L;
        long double im = 0.0L;
        for (size_t t = 0; t < n; ++t) {
            re += x[t] * cosine[(k * t) % n];
            im += x[t] * sine[(k * t) % n];
        }
        if (k == 0) {
            packed[0] = re;
        } else if (k == n / 2) {
            packed[n > 1 ? 1 : 0] = re;
        } else {
            packed[2 * k] = re;
            packed[2 * k + 1] = im;
        }
    }
    return packed;
}

inline std::string Utf8(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

} // namespace ffttest
