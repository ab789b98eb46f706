#include "FftTestSupport.h"

#include "dsp/fft/NAudioFFTReader.h"
#include "dsp/windows/NSignalWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using ffttest::Noise;
using ffttest::PackedDft;

namespace {

/// Keeps every spectrum it receives.
class RecordingReader : public NAudioFFTReader {
public:
    std::vector<std::vector<float>> spectra;

protected:
    void ProcessSpectrum(int size, float* spectrum) override {
        spectra.emplace_back(spectrum, spectrum + size);
    }
};

} // namespace

TEST(AudioFftReader, HandsOnTheSpectrumOfEveryWindowedFrame) {
    const int n = 64;
    RecordingReader reader;
    reader.SetSize(n);
    reader.SetOverlapFraction(0.75);
    reader.ApplySize();
    ASSERT_EQ(reader.OverlapSamples(), 48);
    EXPECT_EQ(reader.ActualOverlapFraction(), 0.75);

    const std::vector<float> input = Noise(200, 8);
    for (int position = 0, block = 1; position < 200; position += block, block = block % 37 + 5)
        reader.Process(input.data() + position, std::min(block, 200 - position));
    // Frames start every 16 samples: at 0, 16, ..., 128.
    ASSERT_EQ(reader.spectra.size(), 9u);

    NSignalWindow window;
    NComputeSignalWindow(window, n, NSignalWindowType::Hann, false);
    for (size_t f = 0; f < reader.spectra.size(); ++f) {
        std::vector<float> frame(n);
        for (int i = 0; i < n; ++i)
            frame[i] = static_cast<float>(static_cast<double>(input[16 * f + i]) * window.values[i]);
        const std::vector<long double> oracle = PackedDft(frame);
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(reader.spectra[f][i], static_cast<double>(oracle[i]), 2e-5)
                << "frame " << f << " value " << i;
    }
}

TEST(AudioFftReader, OverlapFractionsAreLimitedToWholeSamplesBelowTheSize) {
    struct Case {
        double fraction;
        int kept;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{0.0, 0}, Case{0.5, 2048}, Case{0.30001, 1228}, Case{1.0, 4095},
                          Case{7.0, 4095}, Case{-0.5, 0}, Case{nan, 0}}) {
        NAudioFFTReader reader;
        reader.SetOverlapFraction(c.fraction);
        EXPECT_EQ(reader.OverlapSamples(), 0);
        reader.ApplySize();
        EXPECT_EQ(reader.OverlapSamples(), c.kept) << c.fraction;
        EXPECT_EQ(reader.Hop(), 4096 - c.kept) << c.fraction;
    }
}

TEST(AudioFftReader, ANewSizeKeepsTheCollectedSamples) {
    RecordingReader reader;
    reader.SetSize(64);
    reader.ApplySize();
    const std::vector<float> input = Noise(64, 9);
    reader.Process(input.data(), 40);
    // At 32 the first 32 samples collected make up the first frame at once.
    reader.SetSize(32);
    reader.ApplySize();
    EXPECT_EQ(reader.AppliedSize(), 32);
    reader.Process(input.data() + 40, 1);
    ASSERT_EQ(reader.spectra.size(), 1u);
    NSignalWindow window;
    NComputeSignalWindow(window, 32, NSignalWindowType::Hann, false);
    std::vector<float> frame(32);
    for (int i = 0; i < 32; ++i)
        frame[i] = input[i] * window.values[i];
    const std::vector<long double> oracle = PackedDft(frame);
    for (int i = 0; i < 32; ++i)
        ASSERT_NEAR(reader.spectra[0][i], static_cast<double>(oracle[i]), 2e-5) << i;
}
