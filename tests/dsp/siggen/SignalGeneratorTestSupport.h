#pragma once

#include "dsp/siggen/NSignalGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace siggentest {

using Real = long double;
constexpr int N = kSignalTableSize;
constexpr Real kTwoPi = 2 * std::numbers::pi_v<long double>;

/// A period from a function of the sample index, in long double.
inline std::vector<Real> PeriodOf(const std::function<Real(int)>& f) {
    std::vector<Real> period(N);
    for (int i = 0; i < N; ++i)
        period[i] = f(i);
    return period;
}

/// Divided by its peak, the peak taken as at least `floor`.
inline std::vector<Real> Normalized(std::vector<Real> period, Real floor = 0.1L) {
    Real peak = 0;
    for (const Real v : period)
        peak = std::max(peak, std::fabs(v));
    peak = std::max(peak, floor);
    for (Real& v : period)
        v /= peak;
    return period;
}

/// The generator's table against `expected`, sample by sample.
inline void ExpectTable(const NSignalGenerator& generator, const std::vector<Real>& expected,
                        Real tolerance) {
    const float* table = generator.GetTable();
    Real worst = 0;
    int at = 0;
    for (int i = 0; i < N; ++i) {
        const Real error = std::fabs(table[i] - expected[i]);
        if (!(error <= worst)) {
            worst = error;
            at = i;
        }
    }
    EXPECT_LE(worst, tolerance) << "sample " << at << ": " << table[at] << " instead of "
                                << static_cast<double>(expected[at]);
    EXPECT_EQ(table[N], table[0]) << "guard sample";
}

/// The drawn curve of a new generator, (0, 0), (0.25, 1), (0.75, -1), (1, 0) with straight segments.
inline Real DefaultEnvelopeAt(Real x) {
    if (x <= 0.25L)
        return 4 * x;
    if (x <= 0.75L)
        return 1 - 4 * (x - 0.25L);
    return -1 + 4 * (x - 0.75L);
}

} // namespace siggentest
