// Reads arbitrary bytes as another program's "NAnalyzerResults" clipboard block: whatever they hold, the
// comparison spectrum read from them is 1024 finite, non-negative magnitudes that the graphs' display path
// turns into finite display values, and writing it again and reading that back gives the same spectrum.

#include "editor/equalizer/NSpectralAnalyzerView.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> block(data, data + size);
    const std::optional<NSpectralAnalyzerGraphs::Values> values = NParseAnalyzerResults(block);
    if (!values)
        return 0;
    for (float value : *values)
        Check(std::isfinite(value) && value >= 0.0f);
    Check(NParseAnalyzerResults(NFormatAnalyzerResults(*values)) == values);

    NSpectralAnalyzerGraphs::Interpolator interpolator;
    interpolator.values = *values;
    const double slope = 9.0;
    const double gain = 48.0;
    NSpectralAnalyzerGraphs::PostProcessor post;
    post.slope = &slope;
    post.gain = &gain;
    post.Apply(interpolator.values.data());
    interpolator.MakeDisplayValues(-180.0);
    for (float value : interpolator.display)
        Check(!std::isnan(value));
    return 0;
}
