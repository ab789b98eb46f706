#pragma once

#include <cstdint>
#include <vector>

/// The sum of the last `Window()` values of a stream, and their mean.
///
/// A ring holds the window; each value fed replaces the oldest one and moves the sum by the difference, so
/// a value costs O(1). A block at least as long as the window replaces the whole ring and is summed afresh.
/// Only `Resize` allocates.
class NMovingSum {
public:
    /// Sets the window to max(window, 1) values, all zero, and the mean's factor to 1 ÷ window.
    /// Allocates when the ring grows beyond its buffer.
    void Resize(int32_t window);

    /// Takes `count` values in order into the window. Nothing before the first `Resize`.
    void Feed(const float* values, int32_t count) noexcept;

    /// Makes `Mean()` read `mean` (sum = mean, factor = 1) until the next `Resize`, which restores the
    /// factor. Values fed meanwhile move that sum as usual.
    void Hold(double mean) noexcept;

    /// The sum of the window times the factor, never below 0: rounding in the running sum may leave a
    /// window of zeros a hair under it.
    double Mean() const noexcept;

    int32_t Window() const noexcept { return static_cast<int32_t>(ring_.size()); }

private:
    std::vector<float> ring_;
    int32_t index_ = 0;
    double sum_ = 0.0;
    double factor_ = 0.0;
};
