#pragma once

// Independent references for the IIR tests: the difference equations in long double, straight from the
// caller's coefficients, and the fixture that runs a test on every processor index this machine has.

#include "vectorkit/VectorKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace iirtest {

/// One biquad section as the caller passes it: b0 b1 b2 a0 a1 a2.
struct Biquad {
    double b0, b1, b2, a0, a1, a2;
};

inline std::vector<float> TapsOf(const std::vector<Biquad>& sections) {
    std::vector<float> taps;
    for (const Biquad& s : sections)
        for (const double t : {s.b0, s.b1, s.b2, s.a0, s.a1, s.a2})
            taps.push_back(static_cast<float>(t));
    return taps;
}

inline std::vector<double> Taps64Of(const std::vector<Biquad>& sections) {
    std::vector<double> taps;
    for (const Biquad& s : sections)
        for (const double t : {s.b0, s.b1, s.b2, s.a0, s.a1, s.a2})
            taps.push_back(t);
    return taps;
}

/// A cascade in direct form I in long double, its memory carried from call to call.
class CascadeOracle {
public:
    explicit CascadeOracle(std::vector<Biquad> sections)
        : sections_(std::move(sections)), memory_(sections_.size() * 4, 0.0L) {}

    std::vector<long double> Run(const std::vector<float>& x) {
        std::vector<long double> y(x.begin(), x.end());
        for (size_t s = 0; s < sections_.size(); ++s) {
            const Biquad& q = sections_[s];
            const long double a0 = static_cast<float>(q.a0);
            const long double b0 = static_cast<float>(q.b0) / a0, b1 = static_cast<float>(q.b1) / a0,
                              b2 = static_cast<float>(q.b2) / a0, a1 = static_cast<float>(q.a1) / a0,
                              a2 = static_cast<float>(q.a2) / a0;
            long double* m = &memory_[4 * s];
            for (long double& v : y) {
                const long double in = v;
                const long double out = b0 * in + b1 * m[1] + b2 * m[0] - a1 * m[3] - a2 * m[2];
                m[0] = m[1];
                m[1] = in;
                m[2] = m[3];
                m[3] = out;
                v = out;
            }
        }
        return y;
    }

    /// The coefficients of section s change; its memory stays.
    void Replace(size_t s, const Biquad& section) { sections_[s] = section; }

private:
    std::vector<Biquad> sections_;
    std::vector<long double> memory_;
};

/// The same cascade in transposed direct form II, whose memory (s1, s2 per section) depends on the taps
/// that built it: what a biquad state keeps when its taps change.
class TransposedOracle {
public:
    explicit TransposedOracle(std::vector<Biquad> sections)
        : sections_(std::move(sections)), memory_(sections_.size() * 2, 0.0L) {}

    std::vector<long double> Run(const std::vector<float>& x) {
        std::vector<long double> y(x.begin(), x.end());
        for (size_t s = 0; s < sections_.size(); ++s) {
            const Biquad& q = sections_[s];
            const long double a0 = static_cast<float>(q.a0);
            const long double b0 = static_cast<float>(q.b0) / a0, b1 = static_cast<float>(q.b1) / a0,
                              b2 = static_cast<float>(q.b2) / a0, a1 = static_cast<float>(q.a1) / a0,
                              a2 = static_cast<float>(q.a2) / a0;
            long double* m = &memory_[2 * s];
            for (long double& v : y) {
                const long double in = v;
                const long double out = b0 * in + m[0];
                m[0] = b1 * in + m[1] - a1 * out;
                m[1] = b2 * in - a2 * out;
                v = out;
            }
        }
        return y;
    }

    void Replace(size_t s, const Biquad& section) { sections_[s] = section; }

private:
    std::vector<Biquad> sections_;
    std::vector<long double> memory_;
};

/// A direct form of order m in long double: y[t] = sum b x - sum a y (normalised by a0).
class DirectOracle {
public:
    explicit DirectOracle(std::vector<double> taps) : taps_(std::move(taps)), order_(taps_.size() / 2 - 1) {
        x_.assign(order_ + 1, 0.0L);
        y_.assign(order_ + 1, 0.0L);
    }

    std::vector<long double> Run(const std::vector<float>& x) {
        std::vector<long double> out;
        const long double a0 = static_cast<float>(taps_[order_ + 1]);
        for (const float v : x) {
            std::rotate(x_.rbegin(), x_.rbegin() + 1, x_.rend());
            x_[0] = v;
            long double y = 0;
            for (size_t k = 0; k <= order_; ++k)
                y += static_cast<float>(taps_[k]) / a0 * x_[k];
            for (size_t k = 1; k <= order_; ++k)
                y -= static_cast<float>(taps_[order_ + 1 + k]) / a0 * y_[k - 1];
            std::rotate(y_.rbegin(), y_.rbegin() + 1, y_.rend());
            y_[0] = y;
            out.push_back(y);
        }
        return out;
    }

private:
    std::vector<double> taps_;
    size_t order_;
    std::vector<long double> x_, y_;
};

/// The largest difference from the reference relative to the reference's largest magnitude.
inline double RelativeError(const float* y, const std::vector<long double>& reference) {
    long double scale = 1e-30L, worst = 0;
    for (const long double r : reference)
        scale = std::max(scale, std::fabs(r));
    for (size_t i = 0; i < reference.size(); ++i)
        worst = std::max(worst, std::fabs(y[i] - reference[i]));
    return static_cast<double>(worst / scale);
}

inline std::vector<float> Noise(size_t n, unsigned seed, float amplitude = 1.0f) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-amplitude, amplitude);
    std::vector<float> x(n);
    for (float& v : x)
        v = value(random);
    return x;
}

/// Four stable sections with exact taps and a0 = 1 (stored unrounded at every index): poles of radius
/// 0.5 to 0.9.
inline std::vector<Biquad> FourSections() {
    return {{0.25, 0.5, 0.25, 1.0, -1.0, 0.5},
            {0.5, -0.25, 0.125, 1.0, -0.5, 0.25},
            {1.0, 0.75, -0.5, 1.0, 0.25, 0.5625},
            {0.125, 0.25, 0.125, 1.0, -1.5, 0.81}};
}

/// Owns a state and releases it with the release of its family.
class StateHolder {
public:
    StateHolder() = default;
    StateHolder(const StateHolder&) = delete;
    StateHolder& operator=(const StateHolder&) = delete;
    ~StateHolder() {
        if (state_ != nullptr)
            release_(state_);
    }
    VkIirState** Out(VkStatus (*release)(VkIirState*) noexcept = &vkIirFree) {
        release_ = release;
        return &state_;
    }
    VkIirState* get() const { return state_; }

private:
    VkIirState* state_ = nullptr;
    VkStatus (*release_)(VkIirState*) noexcept = &vkIirFree;
};

/// A test run on one processor index, skipped where this processor cannot run it.
class EveryIndex : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
    }
    VkForcedCpuIndex forced_{GetParam()};
};

inline std::string IndexName(const ::testing::TestParamInfo<int32_t>& info) {
    return vkCpuIndexSuffix(info.param);
}

} // namespace iirtest

#define IIR_ON_EVERY_INDEX(Suite)                                                                            \
    INSTANTIATE_TEST_SUITE_P(EveryIndex, Suite, ::testing::Range(0, vkIndexCount), iirtest::IndexName)
