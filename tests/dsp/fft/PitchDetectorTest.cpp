/*
 * Feeds the pitch detector synthetic tones and hand-made spectra and checks the pitch it reports,
 * from plain sines to unusable sample rates. Tone makes the samples, Detector a detector with its
 * sample rate set, and Detect pushes samples through Process and reads DetectedPitch, where 0
 * means that no pitch was found. The last two tests go below that to NPitchFFTBase, where SetUp
 * fixes the bin range, AnalyzeFrame takes a packed spectrum and FindFundamentalBin picks a bin. A
 * detector keeps its history between Process calls, which the confirmation and smoothing tests
 * rely on.
 */
#include "dsp/fft/NPitchDetectorFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace {

struct Partial {
    double frequency; // Hz
    double amplitude;
};

/// A sum of sines, computed in long double.
std::vector<float> Tone(const std::vector<Partial>& partials, double sampleRate, int count) {
    // Every partial starts at phase 0, and the sum is narrowed to float just once per sample, so
    // rounding does not build up over the partials. An empty list gives silence.
    std::vector<float> samples(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) {
        long double sum = 0.0L;
        for (const Partial& p : partials)
            sum +=
                p.amplitude * std::sin(2.0L * std::numbers::pi_v<long double> * p.frequency * t / sampleRate);
        samples[t] = static_cast<float>(sum);
    }
    return samples;
}

std::unique_ptr<NPitchDetectorFFT> Detector(double sampleRate) {
    auto detector = std::make_unique<NPitchDetectorFFT>();
    detector->SetSampleRate(sampleRate);
    return detector;
}

// The detector is not reset here, so a second call continues the signal of the first. With frames
// of 4096 samples and a hop of 2048, 8192 samples complete three frames: (8192 − 4096) / 2048 + 1.
double Detect(NPitchDetectorFFT& detector, const std::vector<float>& samples) {
    detector.Process(samples.data(), static_cast<int>(samples.size()));
    return detector.DetectedPitch();
}

/// A packed spectrum of 4096 values whose bins have the given magnitudes (real parts) and are 0 elsewhere.
std::vector<float> SpectrumWithBins(const std::vector<std::pair<int, float>>& bins) {
    // Bin k has its real part at index 2k and its imaginary part, left at 0, at 2k + 1. Bins must
    // stay below 2048, or the write leaves the vector.
    std::vector<float> spectrum(4096, 0.0f);
    for (const auto& [bin, magnitude] : bins)
        spectrum[2 * bin] = magnitude;
    return spectrum;
}

} // namespace

TEST(PitchDetector, FindsTheFrequencyOfSineTones) {
    struct Case {
        double frequency;
        double sampleRate;
        double amplitude;
    };
    for (const Case& c : {Case{440.0, 44100.0, 0.5}, Case{110.0, 44100.0, 0.5}, Case{1234.5, 44100.0, 0.9},
                          Case{261.63, 48000.0, 0.1}, Case{80.0, 96000.0, 0.5}}) {
        auto detector = Detector(c.sampleRate);
        const double pitch = Detect(*detector, Tone({{c.frequency, c.amplitude}}, c.sampleRate, 8192));
        // The phase-vocoder estimate, far finer than the bin width of about 11 Hz.
        EXPECT_NEAR(pitch, c.frequency, 0.5) << c.frequency << " Hz at " << c.sampleRate;
    }
}

// The fundamental is about 24 dB below the second harmonic (0.03 against 0.5), so taking the
// strongest bin would report 300 or 450 Hz instead of 150.
TEST(PitchDetector, FindsAWeakFundamentalUnderStrongHarmonics) {
    auto detector = Detector(44100.0);
    const double f0 = 150.0;
    const double pitch =
        Detect(*detector, Tone({{f0, 0.03}, {2 * f0, 0.5}, {3 * f0, 0.5}, {4 * f0, 0.4}}, 44100.0, 8192));
    EXPECT_NEAR(pitch, f0, 0.5);
}

TEST(PitchDetector, QuietShortOrOutOfRangeSignalsGiveNoPitch) {
    struct Case {
        const char* name;
        double frequency;
        double amplitude;
        int count;
        double maximumFrequency;
    };
    // Each case breaks one condition and keeps the others: the level, the length (4095 is one
    // sample short of a frame), or the upper limit, which is set after the sample rate and must
    // still apply.
    for (const Case& c :
         {Case{"quiet", 440.0, 1e-6, 8192, 2000.0}, Case{"shorter than a frame", 440.0, 0.5, 4095, 2000.0},
          Case{"above the limit", 1500.0, 0.5, 8192, 1000.0}}) {
        auto detector = Detector(44100.0);
        detector->maximumFrequency = c.maximumFrequency;
        EXPECT_EQ(Detect(*detector, Tone({{c.frequency, c.amplitude}}, 44100.0, c.count)), 0.0) << c.name;
    }
}

// Bins are 44100 / 4096 ≈ 10.77 Hz wide, so 50 Hz lies at 4.64 and 2000 Hz at 185.76, both rounded
// down. A minimum of 20 Hz would give bin 1 if it moved the search.
TEST(PitchDetector, SearchesFiftyToTwoThousandHertzWhateverTheLimits) {
    auto detector = Detector(44100.0);
    detector->minimumFrequency = 20.0;
    EXPECT_EQ(detector->LowestBin(), 4);
    EXPECT_EQ(detector->HighestBin(), 185);
    EXPECT_EQ(detector->Hop(), 2048);
}

TEST(PitchDetector, ConfirmationDelaysTheFirstReport) {
    auto detector = std::make_unique<NPitchDetectorFFT>();
    detector->confirmationTime = 0.1; // 2 frames of 2048 samples at 44100 Hz
    detector->SetSampleRate(44100.0);
    const std::vector<float> tone = Tone({{440.0, 0.5}}, 44100.0, 8192);
    // The first 4096 samples complete one frame and every further 2048 another. 0.1 s is 2.15
    // hops, cut to 2, so the pitch appears with the third frame.
    detector->Process(tone.data(), 4096);
    EXPECT_EQ(detector->DetectedPitch(), 0.0);
    detector->Process(tone.data() + 4096, 2048);
    EXPECT_EQ(detector->DetectedPitch(), 0.0);
    detector->Process(tone.data() + 6144, 2048);
    EXPECT_NEAR(detector->DetectedPitch(), 440.0, 0.5);
}

TEST(PitchDetector, SmoothingLimitsTheStepOfTheReportedPitch) {
    auto detector = std::make_unique<NPitchDetectorFFT>();
    detector->smoothing = 0.5;
    detector->SetSampleRate(44100.0);
    Detect(*detector, Tone({{440.0, 0.5}}, 44100.0, 8192));
    // An assertion that stops the test, because the logarithms below need a pitch above 0 to start
    // from.
    ASSERT_NEAR(detector->DetectedPitch(), 440.0, 0.5);
    // Then an octave up: each frame moves the pitch by at most (2048 / 44100) × (20 × 0.5^4 + 0.01)
    // decades, until it arrives.
    const double step = 2048.0 / 44100.0 * (20.0 * 0.0625 + 0.01);
    // The step is about 0.0585 decades and an octave is 0.301, so the climb takes at least six
    // frames; twelve leave room to arrive.
    const std::vector<float> octave = Tone({{880.0, 0.5}}, 44100.0, 12 * 2048);
    double before = detector->DetectedPitch();
    // Records that at least one frame moved by the full step. Without it, a limit stricter than
    // the formula would also pass the comparison in the loop.
    bool limited = false;
    for (int frame = 0; frame < 12; ++frame) {
        detector->Process(octave.data() + frame * 2048, 2048);
        const double change = std::fabs(std::log10(detector->DetectedPitch()) - std::log10(before));
        EXPECT_LE(change, step + 1e-12) << frame;
        limited = limited || change > step - 1e-12;
        before = detector->DetectedPitch();
    }
    EXPECT_TRUE(limited);
    EXPECT_NEAR(detector->DetectedPitch(), 880.0, 0.5);
}

// The lowest bin may be 2048, one past the last bin, which leaves nothing to search; the highest
// must be a real bin, at most 2047.
TEST(PitchDetector, AnyRateKeepsTheSearchInsideTheBins) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (double rate : {0.0, 1e-300, 1e-3, -44100.0, nan, infinity, 204800.0, 1e6, 1e9}) {
        auto detector = Detector(rate);
        EXPECT_GE(detector->LowestBin(), 0) << rate;
        EXPECT_LE(detector->LowestBin(), 2048) << rate;
        EXPECT_GE(detector->HighestBin(), 0) << rate;
        EXPECT_LE(detector->HighestBin(), 2047) << rate;
        const double pitch = Detect(*detector, Tone({{440.0, 0.5}, {3000.0, 0.5}}, 44100.0, 8192));
        EXPECT_TRUE(std::isfinite(pitch)) << rate;
        // Written as a negation so that NaN, which fails every comparison, counts as unusable
        // together with zero, negative and tiny rates. Infinity passes the first test and needs
        // the second.
        if (!(rate > 1.0) || !std::isfinite(rate)) {
            EXPECT_EQ(pitch, 0.0) << rate;
        }
    }
    // At a high rate the lowest bin is 0 and the octave check looks at the bins around half the peak,
    // none of them outside the spectrum.
    NPitchFFTBase<4096> base;
    // Bins are about 244 Hz wide here, so 50 Hz falls into bin 0. The peak at bin 1 puts half the
    // peak at 0.5, right at the lower edge of the spectrum.
    base.SetUp(2.0, 1e6, 4096);
    EXPECT_EQ(base.LowestBin(), 0);
    const std::vector<float> spectrum = SpectrumWithBins({{1, 100.0f}});
    base.AnalyzeFrame(4096, spectrum.data(), base.LowestBin(), base.HighestBin());
    const int bin = base.FindFundamentalBin(4096);
    EXPECT_GE(bin, 0);
    EXPECT_LE(bin, 1);
}

TEST(PitchDetector, ABinBelowTheSearchedOnesHasNoFrequency) {
    // One object serves both set-ups, so a frequency left over for bin 3 from the first would show
    // up in the second, where bin 3 still has magnitude 50 but is no longer searched.
    NPitchFFTBase<4096> base;
    // At 60 kHz bin 3 is searched and gets a true frequency...
    base.SetUp(2.0, 60000.0, 4096);
    ASSERT_EQ(base.LowestBin(), 3);
    const std::vector<float> spectrum = SpectrumWithBins({{3, 50.0f}, {9, 100.0f}});
    base.AnalyzeFrame(4096, spectrum.data(), base.LowestBin(), base.HighestBin());
    EXPECT_GT(base.TrueFrequency(3), 0.0);
    // ...at 44.1 kHz the search starts at bin 4, yet the octave check of the peak at 9 picks bin 3.
    base.SetUp(2.0, 44100.0, 4096);
    base.AnalyzeFrame(4096, spectrum.data(), base.LowestBin(), base.HighestBin());
    EXPECT_EQ(base.FindFundamentalBin(4096), 3);
    EXPECT_EQ(base.TrueFrequency(3), 0.0);
    EXPECT_GT(base.TrueFrequency(9), 0.0);
}
