#pragma once

// References for the filters with double taps and for integer outputs: direct forms and cascades in long
// double straight from the caller's taps (unrounded, as double-tap states keep them), the rounding of a
// value to an integer output, and stable direct forms of any order.

#include "IirOracle.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace iirtest {

/// y[t] = (b0 x[t] + ... + bm x[t-m] - a1 y[t-1] - ... - am y[t-m]) / a0 in long double, from the taps
/// b0 ... bm, a0 ... am as given; the memory goes on from call to call.
class WideDirectOracle {
public:
    explicit WideDirectOracle(const std::vector<double>& taps)
        : order_(taps.size() / 2 - 1), x_(order_ + 1, 0.0L), y_(order_ + 1, 0.0L) {
        const long double a0 = taps[order_ + 1];
        for (size_t k = 0; k <= order_; ++k) {
            b_.push_back(taps[k] / a0);
            a_.push_back(taps[order_ + 1 + k] / a0);
        }
    }

    long double Next(long double x) {
        for (size_t k = order_; k > 0; --k)
            x_[k] = x_[k - 1];
        x_[0] = x;
        long double y = 0;
        for (size_t k = 0; k <= order_; ++k)
            y += b_[k] * x_[k];
        for (size_t k = 1; k <= order_; ++k)
            y -= a_[k] * y_[k - 1];
        for (size_t k = order_; k > 0; --k)
            y_[k] = y_[k - 1];
        y_[0] = y;
        return y;
    }

    template <class S> std::vector<long double> Run(const std::vector<S>& x) {
        std::vector<long double> y;
        for (const S v : x)
            y.push_back(Next(static_cast<long double>(v)));
        return y;
    }

private:
    size_t order_;
    std::vector<long double> b_, a_, x_, y_;
};

/// A cascade of sections b0 b1 b2 a0 a1 a2 with double taps, in long double.
class WideCascadeOracle {
public:
    explicit WideCascadeOracle(const std::vector<Biquad>& sections) {
        for (const Biquad& s : sections)
            sections_.emplace_back(std::vector<double>{s.b0, s.b1, s.b2, s.a0, s.a1, s.a2});
    }

    long double Next(long double x) {
        for (WideDirectOracle& s : sections_)
            x = s.Next(x);
        return x;
    }

    template <class S> std::vector<long double> Run(const std::vector<S>& x) {
        std::vector<long double> y;
        for (const S v : x)
            y.push_back(Next(static_cast<long double>(v)));
        return y;
    }

private:
    std::vector<WideDirectOracle> sections_;
};

/// The largest difference from the reference relative to the reference's largest magnitude.
template <class V> double WideRelativeError(const V* y, const std::vector<long double>& reference) {
    long double scale = 1e-30L, worst = 0;
    for (const long double r : reference)
        scale = std::max(scale, std::fabs(r));
    for (size_t i = 0; i < reference.size(); ++i)
        worst = std::max(worst, std::fabs(static_cast<long double>(y[i]) - reference[i]));
    return static_cast<double>(worst / scale);
}

/// The integer output of a value: v 2^-k rounded to nearest with ties to even and saturated to I; a NaN
/// gives `nan`.
template <class I> I RoundedOutput(long double v, int32_t k, I nan) {
    if (std::isnan(v))
        return nan;
    const long double scaled = std::ldexp(v, -k);
    const long double top = std::numeric_limits<I>::max(), bottom = std::numeric_limits<I>::min();
    if (scaled >= top)
        return std::numeric_limits<I>::max();
    if (scaled <= bottom)
        return std::numeric_limits<I>::min();
    return static_cast<I>(std::nearbyint(scaled));
}

inline std::vector<double> Multiply(const std::vector<double>& p, const std::vector<double>& q) {
    std::vector<double> r(p.size() + q.size() - 1, 0.0);
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = 0; j < q.size(); ++j)
            r[i + j] += p[i] * q[j];
    return r;
}

/// A stable direct form of order m (b0 ... bm, a0 ... am): the product of the first m / 2 of FourSections,
/// repeated as needed, and for odd m a first-order section with its pole at 0.5.
inline std::vector<double> StableDirectTaps(int32_t m) {
    std::vector<double> b{1.0}, a{1.0};
    const std::vector<Biquad> sections = FourSections();
    for (int32_t s = 0; s < m / 2; ++s) {
        const Biquad& q = sections[s % sections.size()];
        b = Multiply(b, {q.b0, q.b1, q.b2});
        a = Multiply(a, {q.a0, q.a1, q.a2});
    }
    if (m % 2 != 0) {
        b = Multiply(b, {0.75, 0.25});
        a = Multiply(a, {1.0, -0.5});
    }
    b.insert(b.end(), a.begin(), a.end());
    return b;
}

/// A test on each vector index (1 to 5) that this processor runs: the kernels without a plain body.
class VectorIndex : public EveryIndex {};

} // namespace iirtest

#define IIR_ON_VECTOR_INDICES(Suite)                                                                         \
    INSTANTIATE_TEST_SUITE_P(VectorIndices, Suite, ::testing::Range(1, vkIndexCount), iirtest::IndexName)
