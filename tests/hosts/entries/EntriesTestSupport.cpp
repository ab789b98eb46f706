/*
 * Measures the peak of an effect's output for a continuous 1 kHz sine of amplitude 0.5, sent to
 * both inputs from one buffer.
 */
#include "EntriesTestSupport.h"

#include <cmath>
#include <limits>

namespace entriestest {

double ProcessSine(nt::vst2::Effect* effect, int32_t frames, int32_t blocks) {
    std::vector<float> in(static_cast<size_t>(frames)), left(in.size()), right(in.size());
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {left.data(), right.data()};
    double largest = 0.0;
    // Counts on across the blocks, so the sine has no jump between them.
    int64_t t = 0;
    for (int32_t b = 0; b < blocks; ++b) {
        for (float& sample : in)
            sample = static_cast<float>(0.5 * std::sin(2.0 * 3.141592653589793 * 1000.0 * t++ / 48000.0));
        effect->processReplacing(effect, inputs, outputs, frames);
        for (const std::vector<float>* channel : {&left, &right})
            for (const float sample : *channel) {
                // Checked before the maximum, because std::max(largest, NaN) would keep largest
                // and hide the bad sample.
                if (!std::isfinite(sample))
                    return std::numeric_limits<double>::infinity();
                largest = std::max(largest, static_cast<double>(std::fabs(sample)));
            }
    }
    return largest;
}

} // namespace entriestest
