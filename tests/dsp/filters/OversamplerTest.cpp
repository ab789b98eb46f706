/*
 * Checks the FIR stage, the oversampler built on it and the absence of allocations in steady
 * processing. The stage is compared with a kernel and a direct convolution computed in long
 * double. The oversampler is driven in a fixed order: Update chooses factor and filters, UpSample
 * fills UpsampledInput, the caller writes HighRateOutput, and DownSample turns that into base-rate
 * output. Filter histories carry over from block to block, so the tests feed blocks in sequence
 * and skip the start where the output has not settled.
 */
#include "../fft/AllocationCounter.h"
#include "dsp/filters/NDelay.h"
#include "dsp/filters/NOversampler.h"
#include "dsp/filters/NOversamplerFIRStage.h"
#include "dsp/queues/NArrayQueue.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

/// The Kaiser-windowed sinc of N taps for cutoff fc at rate fs, in long double.
std::vector<long double> OracleKernel(int n, long double fc, long double fs) {
    // The cutoff as a fraction of the Nyquist frequency: 0.49 × 48000 at a rate of 96000 gives w =
    // 0.49. It is also the centre tap before windowing, the limit of sin(jπw) / (jπ) at j = 0,
    // where the formula would divide 0 by 0.
    const long double w = 2 * fc / fs;
    // Kaiser's formula for a stop-band attenuation of 170 dB, which gives a beta of about 17.78.
    const long double beta = 0.1102L * (170.0L - 8.7L);
    const int c = (n - 1) / 2;
    std::vector<long double> h(n);
    for (int k = 0; k < n; ++k) {
        const int j = k - c;
        const long double sinc = j == 0 ? w : std::sin(j * kPi * w) / (j * kPi);
        // The window is centred on n/2, not on the sinc's centre c; for an odd n they are half a
        // tap apart. At k = 0 the root is exactly 0, and at later taps it stays positive.
        const long double d = k - n / 2.0L;
        h[k] = sinc * std::cyl_bessel_i(0.0L, beta * std::sqrt(1 - 4 * d * d / (n * n))) /
               std::cyl_bessel_i(0.0L, beta);
    }
    return h;
}

template <class Stage> void ExpectConvolvesWithItsKernelAfterItsBlock(bool inPlace) {
    Stage stage;
    stage.Design(0.49 * 48000.0, 96000.0);
    const std::vector<long double> h = OracleKernel(Stage::kTaps, 0.49L * 48000, 96000);
    for (int k = 0; k < Stage::kTaps; ++k)
        ASSERT_NEAR(stage.Kernel()[k], h[k], 1e-7L) << k;

    typename Stage::State state;
    stage.Reset(state);
    // The extra 77 samples make the total no multiple of the FFT size. Together with random block
    // lengths from 1 to the FFT size, block borders fall at many places within the stage's own
    // blocks.
    const int total = 3 * Stage::kFftSize + 77;
    std::mt19937 random(9);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::uniform_int_distribution<int> blockSize(1, Stage::kFftSize);
    std::vector<float> x(total);
    for (float& v : x)
        v = value(random);
    std::vector<float> y(total);
    for (int at = 0; at < total;) {
        const int n = std::min(blockSize(random), total - at);
        if (inPlace) {
            // Just the current block is copied in, right before it is filtered over itself, so the
            // input is gone afterwards and x remains for the reference.
            std::copy(x.begin() + at, x.begin() + at + n, y.begin() + at);
            stage.Filter(state, y.data() + at, y.data() + at, n);
        } else {
            stage.Filter(state, x.data() + at, y.data() + at, n);
        }
        at += n;
    }
    // y[i] = Σ h[k] x[i − B − k]: the block the output starts with, then the convolution.
    constexpr int kBlock = Stage::kTaps - 1;
    // Samples before the start count as 0, so the first kTaps − 1 outputs must be silent.
    for (int i = 0; i < total; ++i) {
        long double expected = 0;
        for (int k = 0; k < Stage::kTaps; ++k) {
            const int j = i - kBlock - k;
            if (j >= 0)
                expected += h[k] * x[j];
        }
        ASSERT_NEAR(y[i], expected, 2e-5L) << i;
    }
}

TEST(OversamplerFIRStage, IsTheWindowedSincConvolutionDelayedByOneBlock) {
    ExpectConvolvesWithItsKernelAfterItsBlock<NShortFIRStage>(false);
    ExpectConvolvesWithItsKernelAfterItsBlock<NShortFIRStage>(true);
    ExpectConvolvesWithItsKernelAfterItsBlock<NLongFIRStage>(true);
}

TEST(OversamplerFIRStage, ADesignWithoutMemoryLeavesAStageThatCopies) {
    NShortFIRStage stage;
    {
        // The refusal ends with this block; the stage is then used as the failed design left it,
        // and passes its input through.
        ffttest::AllocationCounter refuse(true);
        EXPECT_THROW(stage.Design(0.49 * 48000.0, 96000.0), NException);
    }
    NShortFIRStage::State state;
    const std::vector<float> x = {1, 2, 3, 4};
    std::vector<float> y(4);
    stage.Filter(state, x.data(), y.data(), 4);
    EXPECT_EQ(y, x);
}

TEST(Oversampler, ReportsTheLatencyOfItsFirPasses) {
    struct Case {
        int factor;
        double rate;
        bool linear;
        int latency;
        bool highRate;
    };
    const Case cases[] = {{1, 44100, true, 0, false},   {4, 44100, true, 384, false},
                          {4, 48000, true, 384, false}, {4, 88200, true, 1536, true},
                          {2, 48000, true, 768, false}, {2, 48000, false, 0, false}};
    // Factor 1 and the IIR mode add no latency. The same factor of 4 gives 384 at 48 kHz but 1536
    // at 88.2 kHz, the one case here reported as high rate.
    for (const Case& c : cases) {
        NOversampler oversampler;
        oversampler.Update(c.factor, c.rate, c.linear);
        EXPECT_EQ(oversampler.Latency(), c.latency) << c.factor << " " << c.rate;
        EXPECT_EQ(oversampler.IsHighRate(), c.highRate) << c.factor << " " << c.rate;
    }
}

/// Runs a sine up and down in blocks of `block` frames and returns the output.
std::vector<float> RoundTrip(NOversampler& oversampler, const std::vector<float>& x, int block) {
    std::vector<float> y(x.size());
    for (std::size_t at = 0; at < x.size(); at += block) {
        // The last block may be shorter than the others. The high-rate buffers hold n × Factor()
        // samples for the block, 1200 for 300 frames at factor 4.
        const int n = static_cast<int>(std::min<std::size_t>(block, x.size() - at));
        oversampler.UpSample(x.data() + at, n);
        const int high = n * oversampler.Factor();
        // The copy takes the place of processing at the high rate. DownSample reads
        // HighRateOutput, so without it the upsampled signal would not get through.
        std::copy(oversampler.UpsampledInput(), oversampler.UpsampledInput() + high,
                  oversampler.HighRateOutput());
        oversampler.DownSample(y.data() + at, n, false);
    }
    return y;
}

std::vector<float> Sine(long double f, long double rate, int n) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = static_cast<float>(0.5L * std::sin(2 * kPi * f * i / rate));
    return x;
}

TEST(Oversampler, LinearPhaseRoundTripReturnsTheSignalDelayedByItsLatency) {
    for (int factor : {2, 4}) {
        NOversampler oversampler;
        oversampler.Update(factor, 48000.0, true);
        const std::vector<float> x = Sine(1000.0L, 48000.0L, 8000);
        const std::vector<float> y = RoundTrip(oversampler, x, 300);
        const int latency = oversampler.Latency();
        // Latency counts base-rate samples, so it can index x directly. Starting at twice the
        // latency skips the delay and the onset of the tone: from 1536 at factor 2, where the
        // latency is 768.
        for (int i = 2 * latency; i < 8000; ++i)
            ASSERT_NEAR(y[i], x[i - latency], 1e-4f) << factor << " " << i;
    }
}

TEST(Oversampler, IirRoundTripKeepsThePassBandLevel) {
    NOversampler oversampler;
    oversampler.Update(2, 44100.0, false);
    const std::vector<float> x = Sine(1000.0L, 44100.0L, 20000);
    const std::vector<float> y = RoundTrip(oversampler, x, 512);
    float peak = 0;
    // IIR filters shift the phase, so samples cannot be compared one by one; the peak over the
    // second half shows the level once the filters have settled.
    for (int i = 10000; i < 20000; ++i)
        peak = std::max(peak, std::fabs(y[i]));
    EXPECT_NEAR(peak, 0.5f, 5e-3f);
}

TEST(Oversampler, DownSampleAddsWhenAsked) {
    NOversampler oversampler;
    oversampler.Update(1, 44100.0, true);
    const std::vector<float> x = {1, 2, 3};
    oversampler.UpSample(x.data(), 3);
    std::copy(x.begin(), x.end(), oversampler.HighRateOutput());
    std::vector<float> y = {10, 20, 30};
    // With `true` the result is added to what y holds, 10 + 1 = 11; the round trips above pass
    // false and get the output alone.
    oversampler.DownSample(y.data(), 3, true);
    EXPECT_EQ(y, (std::vector<float>{11, 22, 33}));
}

} // namespace

namespace {

TEST(AudioPath, SteadyProcessingAllocatesNothing) {
    std::vector<float> block(256, 0.25f);
    NOversampler linear, iir;
    linear.Update(4, 48000.0, true);
    iir.Update(2, 48000.0, false);
    NIIRCascade<10> cascade;
    cascade.SetButterworth(NBiquadType::LowPass, 1000.0, 48000.0, 10);
    NIIRCascade<10>::States states;
    NAudioFilters::Delay<float> delay;
    delay.SetLength(700);
    NArrayQueue<float> queue;
    const float zero = 0.0f;
    // The queue starts with 300 values, and each round appends and reads 256, so its fill returns
    // to 300 and peaks at 556. It neither runs empty nor grows.
    queue.AppendRepeated(&zero, 300);
    auto run = [&] {
        for (NOversampler* o : {&linear, &iir}) {
            o->UpSample(block.data(), 256);
            o->DownSample(block.data(), 256, true);
        }
        cascade.Process(states, block.data(), block.data(), 256);
        delay.Process(block.data(), block.data(), 256);
        queue.Append(block.data(), 256);
        queue.Read(block.data(), 256);
    };
    for (int i = 0; i < 40; ++i) // until the FIR queues and the filter states have settled
        run();
    // Created after the warm-up, so buffers and filter states made in the first rounds are not
    // counted.
    ffttest::AllocationCounter counter;
    for (int i = 0; i < 40; ++i)
        run();
    EXPECT_EQ(counter.Count(), 0);
}

} // namespace
