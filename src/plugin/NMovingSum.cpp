/*
 * Keeps a running sum over a ring of recent values, where index_ marks the oldest value, the next
 * to be replaced.
 */
#include "plugin/NMovingSum.h"

#include "dsp/NFloatArray.h"

#include <algorithm>

void NMovingSum::Resize(int32_t window) {
    window = std::max<int32_t>(window, 1);
    ring_.assign(static_cast<std::size_t>(window), 0.0f);
    index_ = 0;
    sum_ = 0.0;
    factor_ = 1.0 / window;
}

void NMovingSum::Feed(const float* values, int32_t count) noexcept {
    const int32_t window = Window();
    if (window == 0 || count <= 0)
        return;
    if (count >= window) {
        // Only the last window values can matter. They land oldest first, so index_ returns to 0,
        // and the fresh sum sheds rounding gathered by the running one.
        NFloatArrayCopy(ring_.data(), values + (count - window), window);
        double sum = 0.0;
        for (const float v : ring_)
            sum += v;
        sum_ = sum;
        index_ = 0;
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const float v = values[i];
        sum_ -= ring_[index_];
        ring_[index_] = v;
        sum_ += v;
        if (++index_ == window)
            index_ = 0;
    }
}

void NMovingSum::Hold(double mean) noexcept {
    sum_ = mean;
    factor_ = 1.0;
}

double NMovingSum::Mean() const noexcept {
    return std::max(sum_ * factor_, 0.0);
}
