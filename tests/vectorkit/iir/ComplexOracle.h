#pragma once

// References for the complex filters: direct forms and cascades with complex taps in long double, straight
// from the caller's taps, and stable complex taps to run them with.

#include "WideOracle.h"

#include <complex>
#include <vector>

namespace iirtest {

using LComplex = std::complex<long double>;

/// y[t] = (b0 x[t] + ... + bm x[t-m] - a1 y[t-1] - ... - am y[t-m]) / a0 over complex values.
class ComplexDirectOracle {
public:
    explicit ComplexDirectOracle(const std::vector<LComplex>& taps)
        : order_(taps.size() / 2 - 1), x_(order_ + 1), y_(order_ + 1) {
        const LComplex a0 = taps[order_ + 1];
        for (size_t k = 0; k <= order_; ++k) {
            b_.push_back(taps[k] / a0);
            a_.push_back(taps[order_ + 1 + k] / a0);
        }
    }

    LComplex Next(LComplex x) {
        for (size_t k = order_; k > 0; --k)
            x_[k] = x_[k - 1];
        x_[0] = x;
        LComplex y = 0;
        for (size_t k = 0; k <= order_; ++k)
            y += b_[k] * x_[k];
        for (size_t k = 1; k <= order_; ++k)
            y -= a_[k] * y_[k - 1];
        for (size_t k = order_; k > 0; --k)
            y_[k] = y_[k - 1];
        y_[0] = y;
        return y;
    }

private:
    size_t order_;
    std::vector<LComplex> b_, a_, x_, y_;
};

/// A cascade of sections b0 b1 b2 a0 a1 a2 (six complex taps each).
class ComplexCascadeOracle {
public:
    explicit ComplexCascadeOracle(const std::vector<LComplex>& taps) {
        for (size_t s = 0; s + 6 <= taps.size(); s += 6)
            sections_.emplace_back(std::vector<LComplex>(taps.begin() + s, taps.begin() + s + 6));
    }

    LComplex Next(LComplex x) {
        for (ComplexDirectOracle& s : sections_)
            x = s.Next(x);
        return x;
    }

private:
    std::vector<ComplexDirectOracle> sections_;
};

/// Stable complex taps: the real taps with tap k turned by k theta (which turns every pole and zero by
/// theta, keeping its radius), all multiplied by `gain` (so that a0 is no longer 1).
inline std::vector<LComplex> TurnedTaps(const std::vector<double>& real, size_t order, long double theta,
                                        LComplex gain) {
    std::vector<LComplex> taps;
    for (size_t i = 0; i < real.size(); ++i) {
        const size_t k = i % (order + 1);
        taps.push_back(gain * std::polar(1.0L, theta * static_cast<long double>(k)) *
                       static_cast<long double>(real[i]));
    }
    return taps;
}

/// A direct form of order m (b0 ... bm, a0 ... am), or `sections` biquad sections of FourSections.
inline std::vector<LComplex> ComplexDirectTaps(int32_t m) {
    return TurnedTaps(StableDirectTaps(m), static_cast<size_t>(m), 0.7L, LComplex(1.5L, -0.5L));
}

inline std::vector<LComplex> ComplexBiquadTaps(int32_t sections) {
    const std::vector<Biquad> four = FourSections();
    std::vector<LComplex> taps;
    for (int32_t s = 0; s < sections; ++s) {
        const Biquad& q = four[s % 4];
        const std::vector<double> real{q.b0, q.b1, q.b2, q.a0, q.a1, q.a2};
        const std::vector<LComplex> turned = TurnedTaps(real, 2, 0.3L * (s + 1), LComplex(0.5L, 1.0L));
        taps.insert(taps.end(), turned.begin(), turned.end());
    }
    return taps;
}

/// Taps in the caller's element type C (VkComplex32 or VkComplex64), and the same values back in long
/// double, so that the oracle filters with exactly what the state was given.
template <class C> std::vector<C> AsTaps(const std::vector<LComplex>& taps) {
    std::vector<C> out;
    for (const LComplex& t : taps)
        out.push_back({static_cast<decltype(C::re)>(t.real()), static_cast<decltype(C::im)>(t.imag())});
    return out;
}

template <class C> std::vector<LComplex> Exactly(const std::vector<C>& taps) {
    std::vector<LComplex> out;
    for (const C& t : taps)
        out.emplace_back(t.re, t.im);
    return out;
}

/// Complex noise with parts in (-amplitude, amplitude).
inline std::vector<LComplex> ComplexNoise(size_t n, unsigned seed, float amplitude = 1.0f) {
    const std::vector<float> parts = Noise(2 * n, seed, amplitude);
    std::vector<LComplex> x;
    for (size_t i = 0; i < n; ++i)
        x.emplace_back(parts[2 * i], parts[2 * i + 1]);
    return x;
}

} // namespace iirtest
