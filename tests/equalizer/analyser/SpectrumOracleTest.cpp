// The analysed spectra against a plain discrete Fourier transform in long double of the same windowed frame.

#include "AnalyzerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace analysertest;

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

/// |X_k| / (sum of the window) for k = 0 … N/2 − 1 of samples × window, zero-padded to N.
std::vector<double> OracleMagnitudes(const std::vector<float>& samples, const NSignalWindow& window, int n) {
    std::vector<long double> cosines(static_cast<size_t>(n));
    std::vector<long double> sines(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        cosines[i] = std::cos(2.0L * kPi * i / n);
        sines[i] = std::sin(2.0L * kPi * i / n);
    }
    long double windowSum = 0.0L;
    std::vector<long double> frame(static_cast<size_t>(n), 0.0L);
    for (int i = 0; i < window.length; ++i) {
        frame[i] = static_cast<long double>(samples[i]) * window.values[i];
        windowSum += window.values[i];
    }
    std::vector<double> magnitudes(static_cast<size_t>(n / 2));
    for (int k = 0; k < n / 2; ++k) {
        long double re = 0.0L;
        long double im = 0.0L;
        for (int i = 0; i < n; ++i) {
            const int phase = static_cast<int>((static_cast<int64_t>(k) * i) % n);
            re += frame[i] * cosines[phase];
            im -= frame[i] * sines[phase];
        }
        magnitudes[k] = static_cast<double>(std::sqrt(re * re + im * im) / windowSum);
    }
    return magnitudes;
}

struct OracleCase {
    const char* name;
    int fftSizePow;
    double timeResolution;
    NSignalWindowType window;
};

class SpectrumOracle : public testing::TestWithParam<OracleCase> {};

} // namespace

TEST_P(SpectrumOracle, FrameMagnitudesMatchALongDoubleDft) {
    const OracleCase& c = GetParam();
    const double rate = 48000.0;
    const int n = 1 << c.fftSizePow;
    Rig rig;
    rig.Settings().fftSizePow = c.fftSizePow;
    rig.Settings().overlapPow = 0;
    rig.Settings().averageLength = 0.0;
    rig.Settings().timeResolution = c.timeResolution;
    rig.Settings().windowType = c.window;
    rig.Configure(rate);
    ASSERT_EQ(rig.analyser.GetFftSize(), n);

    // A tone on bin 100 (amplitude 0.5) and one between bins (amplitude 0.05): one frame of N samples.
    std::vector<float> samples = Sine(100.0 * rate / n, rate, n, 0.5);
    const std::vector<float> second = Sine(333.3 * rate / n, rate, n, 0.05);
    for (int i = 0; i < n; ++i)
        samples[i] += second[i];
    rig.FeedMono(samples);

    const std::vector<double> oracle = OracleMagnitudes(samples, rig.analyser.GetWindow(), n);
    const std::vector<double> measured = rig.Bins();
    ASSERT_EQ(measured.size(), oracle.size());
    const double peak = *std::max_element(oracle.begin(), oracle.end());
    for (size_t k = 0; k < oracle.size(); ++k) {
        // Single-precision transform: exact to a few parts in a million of the peak; below the analysis
        // floor of 1e-10 everything reads as the floor.
        const double expected = std::max(oracle[k], 1e-10);
        EXPECT_NEAR(measured[k], expected, 2e-6 * peak + 1e-3 * expected) << c.name << " bin " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SpectrumOracle,
                         testing::Values(OracleCase{"Hann", 12, 0.0, NSignalWindowType::Hann},
                                         OracleCase{"Blackman1024", 10, 0.0, NSignalWindowType::Blackman},
                                         OracleCase{"Rectangular", 11, 0.0, NSignalWindowType::Rectangular},
                                         OracleCase{"Kaiser", 12, 0.0, NSignalWindowType::Kaiser},
                                         OracleCase{"ZeroPaddedHann", 12, 0.5, NSignalWindowType::Hann}),
                         [](const testing::TestParamInfo<OracleCase>& info) { return info.param.name; });

TEST(SpectrumLevels, ASineOnABinReadsHalfItsAmplitude) {
    // The magnitudes are scaled by 1 / (sum of the window), so a sine of amplitude A centred on a bin reads
    // A / 2 whatever the window: 1.0 is −6.02 dB, and the display point over that bin shows the same.
    const double rate = 44100.0;
    for (const NSignalWindowType window :
         {NSignalWindowType::Hann, NSignalWindowType::Hamming, NSignalWindowType::Blackman}) {
        Rig rig;
        rig.Settings().windowType = window;
        rig.Settings().averageLength = 0.0;
        rig.Configure(rate);
        const int n = rig.analyser.GetFftSize();
        const double frequency = 400.0 * rate / n;
        rig.FeedMono(Sine(frequency, rate, n, 1.0));
        EXPECT_NEAR(Db(rig.Bins()[400]), -6.0206, 1e-3);

        const std::vector<float> display = rig.Spectrum();
        const auto loudest = std::max_element(display.begin(), display.end());
        EXPECT_NEAR(Db(*loudest), -6.0206, 1e-3);
        const double shownAt =
            rig.analyser.GetMainMap().Frequency(static_cast<int>(loudest - display.begin()));
        EXPECT_NEAR(shownAt / frequency, 1.0, 0.01);
    }
}
