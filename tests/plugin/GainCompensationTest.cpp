/*
 * Checks the loudness matching that scales a plug-in's output towards the loudness of its input.
 * Setup comes first and starts everything over; then each block goes to MeasureInput and its
 * processed form to MeasureOutputAndApply, which changes the samples in place. The tests feed sine
 * tones block by block and compare the measured level, a weighted mean square over a sliding
 * window, and the gain with values worked out from formulas. WeightingMagnitude supplies the
 * filter's share of those values, independently of the code under test.
 */
#include "plugin/NGainCompensation.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

namespace {

using Complex = std::complex<long double>;

/// The loudness weighting evaluated in long double straight from its definition: a high shelf with
/// ω0 = 9434.20273873015 / fs, Q 0.7072 and a shelf amplitude of 10^0.1, then a high-pass with
/// ω0 = 239.07520093818323 / fs and Q 0.5 whose numerator carries 10^0.00216.
long double WeightingMagnitude(long double frequency, long double rate) {
    // The one-sample delay on the unit circle at this frequency; its square is the delay of two
    // samples. Putting them into the filter formulas gives the exact response without filtering a
    // signal.
    const Complex z1 = std::polar(1.0L, -2.0L * std::numbers::pi_v<long double> * frequency / rate);
    const Complex z2 = z1 * z1;
    const long double A = std::pow(10.0L, 0.1L);
    long double w = 9434.20273873015L / rate;
    long double c = std::cos(w);
    long double a = std::sin(w) / (2.0L * 0.7072L);
    const long double s = 2.0L * std::sqrt(A) * a;
    const Complex shelf = (A * ((A + 1) + (A - 1) * c + s) - 2.0L * A * ((A - 1) + (A + 1) * c) * z1 +
                           A * ((A + 1) + (A - 1) * c - s) * z2) /
                          (((A + 1) - (A - 1) * c + s) + 2.0L * ((A - 1) - (A + 1) * c) * z1 +
                           ((A + 1) - (A - 1) * c - s) * z2);
    // The three variables are reused for the second filter, which is possible because shelf
    // already holds its finished value.
    w = 239.07520093818323L / rate;
    c = std::cos(w);
    a = std::sin(w) / (2.0L * 0.5L);
    const Complex highPass = std::pow(10.0L, 0.00216L) * ((1 + c) / 2 - (1 + c) * z1 + (1 + c) / 2 * z2) /
                             ((1 + a) - 2.0L * c * z1 + (1 - a) * z2);
    // The filters run one after the other, so their responses multiply.
    return std::abs(shelf * highPass);
}

/// A stream of per-channel sine tones, generated block by block.
struct Tone {
    double frequency = 1000.0;
    double amplitude = 0.5;
};

// The sample index counts from the start of the stream and not of the block, so a tone runs on in
// phase from one block to the next. The scale plays the part of a plug-in that only changes the
// volume.
void FillTones(std::vector<std::vector<float>>& block, const std::vector<Tone>& tones, double rate,
               long start, int frames, double scale = 1.0) {
    block.resize(tones.size());
    for (std::size_t ch = 0; ch < tones.size(); ++ch) {
        block[ch].resize(static_cast<std::size_t>(frames));
        for (int k = 0; k < frames; ++k)
            block[ch][k] = static_cast<float>(scale * tones[ch].amplitude *
                                              std::sin(2.0 * std::numbers::pi * tones[ch].frequency *
                                                       static_cast<double>(start + k) / rate));
    }
}

// The pointers hold only until a channel is resized beyond its capacity, so callers take them
// after filling the block.
std::vector<float*> Pointers(std::vector<std::vector<float>>& block) {
    std::vector<float*> pointers;
    for (auto& channel : block)
        pointers.push_back(channel.data());
    return pointers;
}

struct WeightingCase {
    double rate;
    double frequency;
    // Makes a failing case show up readable in the test output.
    friend std::ostream& operator<<(std::ostream& out, const WeightingCase& c) {
        return out << c.frequency << " Hz at " << c.rate << " Hz";
    }
};

class GainCompensationWeighting : public ::testing::TestWithParam<WeightingCase> {};

// Whole periods fit the 0.4 s window at every frequency here, so a steady tone's mean square is exact.
TEST_P(GainCompensationWeighting, SteadyToneReadsAsWeightedMeanSquare) {
    const auto [rate, frequency] = GetParam();
    NGainCompensation agc;
    agc.Setup(rate, 1);
    const std::vector<Tone> tones{{frequency, 0.5}};
    std::vector<std::vector<float>> block;
    const int frames = 512;
    // 1.2 s is three windows of 0.4 s, so the filters' response to the sudden start has left the
    // window by the end.
    for (long start = 0; start < static_cast<long>(rate * 1.2); start += frames) {
        FillTones(block, tones, rate, start, frames);
        const float* input = block[0].data();
        agc.MeasureInput(&input, frames, 1);
    }
    const long double h = WeightingMagnitude(frequency, rate);
    // A sine of amplitude 0.5 has a mean square of 0.5 * 0.5 / 2 = 0.125. The weighting scales
    // amplitudes, so it enters squared.
    const double expected = static_cast<double>(0.125L * h * h);
    EXPECT_NEAR(agc.InputLevel(), expected, 1e-4 * expected) << frequency << " Hz at " << rate;
}

INSTANTIATE_TEST_SUITE_P(Frequencies, GainCompensationWeighting,
                         ::testing::Values(WeightingCase{48000, 25}, WeightingCase{48000, 40},
                                           WeightingCase{48000, 100}, WeightingCase{48000, 1000},
                                           WeightingCase{48000, 1500}, WeightingCase{48000, 5000},
                                           WeightingCase{48000, 15000}, WeightingCase{44100, 50},
                                           WeightingCase{44100, 3000}, WeightingCase{96000, 20000}));

TEST(GainCompensation, LevelIsChannelAverageOverTheLastWindow) {
    const double rate = 48000;
    NGainCompensation agc;
    agc.Setup(rate, 2);
    std::vector<std::vector<float>> block;
    const int frames = 480;
    long start = 0;
    // The position is captured by reference, so each call carries on where the last one stopped.
    // All durations used here are whole numbers of blocks, so a call feeds exactly the time asked
    // for.
    auto feed = [&](const std::vector<Tone>& tones, double seconds) {
        for (const long end = start + static_cast<long>(rate * seconds); start < end; start += frames) {
            FillTones(block, tones, rate, start, frames);
            const float* inputs[2] = {block[0].data(), block[1].data()};
            agc.MeasureInput(inputs, frames, 2);
        }
    };
    const long double h = WeightingMagnitude(1000, rate);
    // Amplitudes 1 and 0.5 have mean squares of 0.5 and 0.125; the level is their average, 0.3125,
    // times the squared weighting.
    const double loud = static_cast<double>(h * h * (0.5L + 0.125L) / 2);
    feed({{1000, 1.0}, {1000, 0.5}}, 1.0);
    EXPECT_NEAR(agc.InputLevel(), loud, 1e-4 * loud);
    // 0.3 s of silence leave 0.1 s of the tone in the window.
    feed({{1000, 0.0}, {1000, 0.0}}, 0.3);
    // 0.1 s of 0.4 s is a quarter of the window.
    EXPECT_NEAR(agc.InputLevel(), loud / 4, 1e-3 * loud);
    // Now 0.5 s of silence have passed, more than a whole window, so only a negligible rest may
    // remain.
    feed({{1000, 0.0}, {1000, 0.0}}, 0.2);
    EXPECT_LT(agc.InputLevel(), 1e-8 * loud);
}

// A window of 3 s, set before a set-up, averages over 3 s: after 1 s of silence two thirds of the tone are
// still in it. Lengths that are not positive leave the window as it was; longer ones are held to the most.
TEST(GainCompensation, WindowLengthTakesEffectAtTheNextSetup) {
    const double rate = 48000;
    NGainCompensation agc;
    EXPECT_EQ(agc.WindowLength(), 0.4);
    for (const double ignored : {0.0, -1.0, std::nan("")}) {
        agc.SetWindowLength(ignored);
        EXPECT_EQ(agc.WindowLength(), 0.4);
    }
    agc.SetWindowLength(1e9);
    EXPECT_EQ(agc.WindowLength(), NGainCompensation::kMaxWindowSeconds);
    agc.SetWindowLength(3.0);
    // The new length is only noted so far; the window gets its frames from the rate given to
    // Setup.
    EXPECT_EQ(agc.WindowFrames(), 0);
    agc.Setup(rate, 1);
    EXPECT_EQ(agc.WindowFrames(), 3 * 48000);
    std::vector<std::vector<float>> block;
    const int frames = 480;
    long start = 0;
    auto feed = [&](double amplitude, double seconds) {
        for (const long end = start + static_cast<long>(rate * seconds); start < end; start += frames) {
            FillTones(block, {{1000, amplitude}}, rate, start, frames);
            const float* input = block[0].data();
            agc.MeasureInput(&input, frames, 1);
        }
    };
    const long double h = WeightingMagnitude(1000, rate);
    const double loud = static_cast<double>(h * h * 0.125L);
    // Fills the 3 s window with a second to spare for the filters to settle.
    feed(0.5, 4.0);
    EXPECT_NEAR(agc.InputLevel(), loud, 1e-3 * loud);
    feed(0.0, 1.0);
    EXPECT_NEAR(agc.InputLevel(), loud * 2 / 3, 1e-3 * loud);
}

// Compares the running mean with a sum taken afresh from the stream after each block, so an error
// that builds up or a sample dropped at a wrap would show.
TEST(MovingSum, MeanIsOverTheLastWindowForAnyBlockSize) {
    constexpr int window = 50;
    // A fixed seed makes the stream the same on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    std::vector<float> stream(1000);
    for (float& v : stream)
        v = value(random);
    // Blocks of one sample, around the window's length, and of several windows at once reach the
    // different ways a block can overlap the window.
    for (const int blockSize : {1, 7, window - 1, window, window + 3, 3 * window}) {
        NMovingSum sum;
        sum.Resize(window);
        for (std::size_t fed = 0; fed < stream.size();) {
            // The last block may be shorter: blocks of 7 leave 6 of the 1000 samples.
            const int count = std::min<int>(blockSize, static_cast<int>(stream.size() - fed));
            sum.Feed(stream.data() + fed, count);
            fed += static_cast<std::size_t>(count);
            long double expected = 0;
            for (std::size_t i = fed > window ? fed - window : 0; i < fed; ++i)
                expected += stream[i];
            // Divides by the full window even before it has filled, so missing samples count as
            // zeros: after 7 samples the mean is their sum over 50.
            expected /= window;
            ASSERT_NEAR(sum.Mean(), static_cast<double>(expected), 1e-5) << "blocks of " << blockSize;
        }
    }
}

/// Runs `seconds` of a stereo tone through a compensated plug-in that scales its input by `scale`, and
/// checks on every block that the applied gain continues from the last block's and glides linearly to the
/// new one. Returns the highest gain during the warm-up.
double RunScaled(NGainCompensation& agc, double rate, double scale, double seconds, int frames) {
    const std::vector<Tone> tones{{1000, 0.5}, {300, 0.25}};
    std::vector<std::vector<float>> input;
    std::vector<std::vector<float>> output;
    double warmUpMaximum = 0.0;
    for (long start = 0; start < static_cast<long>(rate * seconds); start += frames) {
        FillTones(input, tones, rate, start, frames);
        FillTones(output, tones, rate, start, frames, scale);
        // A copy, because the output is about to be overwritten and the applied gain can only be
        // found by comparing both.
        const std::vector<float> dry = output[0];
        const float* inputs[2] = {input[0].data(), input[1].data()};
        const double before = agc.CurrentGain();
        agc.MeasureInput(inputs, frames, 2);
        agc.MeasureOutputAndApply(Pointers(output).data(), frames, 2);
        const double after = agc.CurrentGain();
        // Looks only at blocks that begin in the first two seconds, the stretch in which the
        // callers expect the gain to stay at or below 1.
        if (start < static_cast<long>(rate * 2.0))
            warmUpMaximum = std::max(warmUpMaximum, after);
        for (int k = 0; k < frames; ++k) {
            // Near a zero crossing the quotient of two tiny floats says little about the gain. The
            // limit is a tenth of the tone's peak and moves with the scale.
            if (std::abs(dry[k]) < 0.05f * static_cast<float>(scale))
                continue;
            const double applied = output[0][k] / static_cast<double>(dry[k]);
            // The first sample still has the old gain, and the new one is reached where the next
            // block begins. Going from 0 to 1 over 480 frames, sample 240 gets 0.5.
            const double line = before + (after - before) * k / frames;
            // The tolerance is absolute for gains up to 1 and relative above, so that a gain of
            // 100 may be off by 0.01.
            if (std::abs(applied - line) > 1e-4 * std::max(1.0, std::abs(line))) {
                ADD_FAILURE() << "gain " << applied << " instead of " << line << " at sample " << start + k;
                // Stops at the first wrong sample, since the following ones would probably fail
                // too and flood the output.
                return warmUpMaximum;
            }
        }
    }
    return warmUpMaximum;
}

struct RatioCase {
    double outputScale;
    double expectedGain;
    friend std::ostream& operator<<(std::ostream& out, const RatioCase& c) {
        return out << "output x" << c.outputScale;
    }
};

class GainCompensationRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(GainCompensationRatio, GainGlidesToLoudnessRatioAfterWarmUp) {
    const auto [scale, expected] = GetParam();
    NGainCompensation agc;
    agc.Setup(48000, 2);
    // Three seconds leave one after the warm-up for the gain to arrive. Even where it ends at 10
    // or 100 it must not pass 1 before that.
    EXPECT_LE(RunScaled(agc, 48000, scale, 3.0, 480), 1.0);
    // Output scaled by 0.1 has a hundredth of the input's mean square, and the square root of the
    // ratio 100 is the gain of 10.
    EXPECT_NEAR(agc.CurrentGain(), expected, 1e-3 * expected) << "output scaled by " << scale;
}

// 20 dB quieter, 60 dB quieter (limited to +40 dB), 20 dB and 60 dB louder (limited to −40 dB), unchanged.
INSTANTIATE_TEST_SUITE_P(Ratios, GainCompensationRatio,
                         ::testing::Values(RatioCase{0.1, 10.0}, RatioCase{0.001, 100.0},
                                           RatioCase{10.0, 0.1}, RatioCase{1000.0, 0.01},
                                           RatioCase{1.0, 1.0}));

TEST(GainCompensation, SetupRestartsFromSilenceWithWarmUp) {
    NGainCompensation agc;
    agc.Setup(44100, 2);
    RunScaled(agc, 44100, 0.1, 2.5, 441);
    ASSERT_NEAR(agc.CurrentGain(), 10.0, 1e-2);
    // The rate and channel count are unchanged, and still the levels and the gain must start over.
    agc.Setup(44100, 2);
    EXPECT_EQ(agc.CurrentGain(), 0.0);
    EXPECT_EQ(agc.InputLevel(), 0.0);
    // The other block size, 1000 instead of 441, must lead to the same gain as the first run.
    EXPECT_LE(RunScaled(agc, 44100, 0.1, 2.5, 1000), 1.0);
    EXPECT_NEAR(agc.CurrentGain(), 10.0, 1e-2);
}

struct SilenceCase {
    double inputAmplitude;
    double outputAmplitude;
    double expectedGain;
    friend std::ostream& operator<<(std::ostream& out, const SilenceCase& c) {
        return out << "input " << c.inputAmplitude << ", output " << c.outputAmplitude;
    }
};

class GainCompensationSilence : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(GainCompensationSilence, SilenceGivesFiniteLimitedGain) {
    const auto [inAmplitude, outAmplitude, expected] = GetParam();
    const double rate = 48000;
    NGainCompensation agc;
    agc.Setup(rate, 2);
    std::vector<std::vector<float>> input;
    std::vector<std::vector<float>> output;
    const int frames = 512;
    for (long start = 0; start < static_cast<long>(rate * 3); start += frames) {
        FillTones(input, {{1000, inAmplitude}, {1000, inAmplitude}}, rate, start, frames);
        // A tone different from the input's, so the result depends on the two levels and not on
        // equal signals.
        FillTones(output, {{500, outAmplitude}, {500, outAmplitude}}, rate, start, frames);
        const float* inputs[2] = {input[0].data(), input[1].data()};
        agc.MeasureInput(inputs, frames, 2);
        agc.MeasureOutputAndApply(Pointers(output).data(), frames, 2);
        // Silence puts zeros into the loudness ratio; a division by them would reach the samples
        // as an infinity or a NaN.
        for (const auto& channel : output)
            for (const float v : channel)
                ASSERT_TRUE(std::isfinite(v));
    }
    EXPECT_DOUBLE_EQ(agc.CurrentGain(), expected);
}

// A silent output gets a gain of 1 whatever the input is, as there is nothing to match. A silent
// input under a sounding output drives the gain to its lower limit, 0.01 or -40 dB.
INSTANTIATE_TEST_SUITE_P(Cases, GainCompensationSilence,
                         ::testing::Values(SilenceCase{0.5, 0.0, 1.0}, SilenceCase{0.0, 0.0, 1.0},
                                           SilenceCase{0.0, 0.5, 0.01}));

TEST(GainCompensation, NothingHappensWithoutAValidSetup) {
    // No set-up at all, then rates that no host runs at.
    const std::optional<double> rates[] = {std::nullopt, -1.0, 0.0, 0.5, std::nan(""), 1e12};
    for (const std::optional<double> rate : rates) {
        NGainCompensation agc;
        // The first case skips Setup altogether; the others call it with a rate that must be
        // turned down.
        if (rate)
            agc.Setup(*rate, 1);
        std::vector<float> samples(256, 0.25f);
        float* channel = samples.data();
        agc.MeasureInput(&channel, 256, 1);
        agc.SetFixedInputLevel();
        agc.MeasureOutputAndApply(&channel, 256, 1);
        // Serves the failure messages only, where the case without a set-up appears as 0.
        const double shown = rate.value_or(0.0);
        EXPECT_EQ(agc.CurrentGain(), 0.0) << shown;
        // The gain reads 0, yet the samples keep their 0.25: without a set-up the output is passed
        // over and not multiplied by that 0.
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float v) { return v == 0.25f; })) << shown;
    }
}

/// The gain reached after 3 s when the output is the input delayed by `delay` samples, the input being a
/// swelling tone whose loudness differs from one moment to the next.
double GainForDelayedOutput(int latency, int delay) {
    const double rate = 48000;
    const int frames = 256;
    const long total = static_cast<long>(rate * 3);
    // One block longer than the run, because the last block may reach past the end: 144000 samples
    // take 563 blocks of 256, which end at 144128.
    std::vector<float> signal(static_cast<std::size_t>(total + frames));
    for (long n = 0; n < total + frames; ++n) {
        const double t = static_cast<double>(n) / rate;
        // The amplitude climbs from 0.1 to 1.0 over the three seconds. With a steady tone a shift
        // in time would hardly change the level and the test would prove little.
        signal[n] = static_cast<float>((0.1 + 0.3 * t) * std::sin(2.0 * std::numbers::pi * 700.0 * t));
    }
    NGainCompensation agc;
    agc.SetLatency(latency);
    agc.Setup(rate, 1);
    std::vector<float> output(frames);
    for (long start = 0; start < total; start += frames) {
        const float* input = signal.data() + start;
        agc.MeasureInput(&input, frames, 1);
        // The output is silent until the delay has passed; then sample n repeats input sample n -
        // delay.
        for (int k = 0; k < frames; ++k)
            output[k] = start + k >= delay ? signal[start + k - delay] : 0.0f;
        float* out = output.data();
        agc.MeasureOutputAndApply(&out, frames, 1);
    }
    return agc.CurrentGain();
}

TEST(GainCompensation, LatencyDelaysTheInputMeasurement) {
    // With the latency equal to the delay, both measurements cover the same samples, so the ratio
    // is 1.
    EXPECT_NEAR(GainForDelayedOutput(512, 512), 1.0, 1e-4);
    // The same output measured against an undelayed input is visibly off.
    EXPECT_GT(std::abs(GainForDelayedOutput(0, 512) - 1.0), 1e-3);
}

TEST(GainCompensation, FixedInputLevelIsTheReferenceWithoutInput) {
    const double rate = 44100;
    NGainCompensation agc;
    agc.Setup(rate, 1);
    // Takes the place of the input measurement: the loop below feeds the output only, and the
    // reference must hold throughout.
    agc.SetFixedInputLevel();
    EXPECT_DOUBLE_EQ(agc.InputLevel(), 0.05);
    std::vector<std::vector<float>> output;
    const int frames = 441;
    for (long start = 0; start < static_cast<long>(rate * 3); start += frames) {
        FillTones(output, {{1000, 0.1}}, rate, start, frames);
        agc.MeasureOutputAndApply(Pointers(output).data(), frames, 1);
    }
    const long double h = WeightingMagnitude(1000, rate);
    // The tone of amplitude 0.1 has a mean square of 0.005, so before weighting the gain is the
    // square root of 0.05 / 0.005 = 10, about 3.16.
    const double expected = static_cast<double>(std::sqrt(0.05L / (0.005L * h * h)));
    EXPECT_NEAR(agc.CurrentGain(), expected, 1e-3 * expected);
    // A new set-up drops the fixed level along with the measured ones.
    agc.Setup(rate, 1);
    EXPECT_EQ(agc.InputLevel(), 0.0);
}

TEST(GainCompensation, MeasuringAllocatesNothingAfterSetup) {
    const double rate = 48000;
    NGainCompensation agc;
    agc.SetLatency(300);
    agc.Setup(rate, 2);
    std::vector<std::vector<float>> block;
    std::vector<std::vector<float>> output;
    // Filled once at the largest block size used below, so the test's own buffers need no memory
    // during the count.
    FillTones(block, {{440, 0.5}, {880, 0.5}}, rate, 0, 40000);
    output = block;
    const std::vector<float*> outputs = Pointers(output);
    const float* inputs[2] = {block[0].data(), block[1].data()};
    // Created after the set-up and all of the test's buffers, so that only the measuring calls
    // fall under the count.
    ffttest::AllocationCounter counter;
    // From a single sample up to 40000, more than twice the 19200 frames that the window of 0.4 s
    // has at this rate.
    for (const int frames : {1, 64, 1000, 1024, 4097, 20000, 40000}) {
        agc.MeasureInput(inputs, frames, 2);
        agc.MeasureOutputAndApply(outputs.data(), frames, 2);
        agc.SetFixedInputLevel();
    }
    EXPECT_EQ(counter.Count(), 0);
}

} // namespace
