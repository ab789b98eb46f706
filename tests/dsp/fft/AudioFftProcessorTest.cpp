#include "AllocationCounter.h"
#include "FftTestSupport.h"

#include "dsp/fft/NAudioFFTProcessor.h"
#include "dsp/windows/NSignalWindow.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using ffttest::Noise;

namespace {

using Complex = std::complex<long double>;

/// The filter of the tests: bin k of a size-N spectrum is multiplied by a gain and, between DC and
/// Nyquist, turned by a phase, both smooth in k.
Complex BinFactor(int k, int n) {
    const long double x = static_cast<long double>(k) / n;
    const long double gain = 0.25L + 1.5L * x;
    if (k == 0 || 2 * k == n)
        return gain;
    return std::polar(gain, 2.0L * x - 0.4L);
}

/// A processor that applies `BinFactor` to every spectrum, or leaves it alone.
class TestProcessor : public NAudioFFTProcessor {
public:
    bool filtering = false;
    /// The number of the frame whose callback throws (from 0); −1 for none.
    int throwingFrame = -1;

protected:
    void ProcessSpectrum(int size, float* spectrum) override {
        if (frames_++ == throwingFrame) {
            spectrum[5] = 1e30f;
            throw std::runtime_error("callback failed");
        }
        if (!filtering)
            return;
        spectrum[0] = static_cast<float>(spectrum[0] * BinFactor(0, size).real());
        spectrum[1] = static_cast<float>(spectrum[1] * BinFactor(size / 2, size).real());
        for (int k = 1; k < size / 2; ++k) {
            const Complex value = Complex(spectrum[2 * k], spectrum[2 * k + 1]) * BinFactor(k, size);
            spectrum[2 * k] = static_cast<float>(value.real());
            spectrum[2 * k + 1] = static_cast<float>(value.imag());
        }
    }

private:
    int frames_ = 0;
};

std::unique_ptr<TestProcessor> MakeProcessor(int size, int overlap, bool filtering, bool synthesis = false) {
    auto processor = std::make_unique<TestProcessor>();
    processor->SetSize(size);
    processor->ApplySize();
    processor->SetOverlap(overlap);
    processor->SetSynthesisWindow(synthesis);
    processor->filtering = filtering;
    return processor;
}

/// One frame as the oracle sees it: its first input sample and the overlap in effect when it completed.
struct Frame {
    size_t start;
    int overlap;
};

/// Frames every N / overlap samples from 0 for as long as the input lasts; the overlap that is in effect
/// when a frame completes, `overlapAt`(input samples consumed), sets its scale and the wait for the next.
std::vector<Frame> FrameSchedule(size_t length, int n, const std::function<int(size_t)>& overlapAt) {
    std::vector<Frame> frames;
    for (size_t start = 0; start + n <= length;) {
        const int overlap = overlapAt(start + n);
        frames.push_back({start, overlap});
        start += static_cast<size_t>(n / overlap);
    }
    return frames;
}

/// The processed stream computed directly in long double: every frame windowed, filtered by `BinFactor`
/// through a plain DFT and its inverse, scaled by 1 / (overlap × window sum) and added at its start + N.
std::vector<long double> OverlapAddOracle(const std::vector<float>& input, int n,
                                          const std::vector<Frame>& frames, bool filtering, bool synthesis) {
    NSignalWindow window;
    NComputeSignalWindow(window, n, NSignalWindowType::Hann, true);
    long double windowSum = 0.0L;
    for (int i = 0; i < n; ++i)
        windowSum +=
            synthesis ? static_cast<long double>(window.values[i]) * window.values[i] : window.values[i];
    // turn[m] = e^(−2πi m / N)
    std::vector<Complex> turn(n);
    for (int m = 0; m < n; ++m)
        turn[m] = std::polar(1.0L, -2.0L * std::numbers::pi_v<long double> * m / n);

    std::vector<long double> output(input.size(), 0.0L);
    std::vector<Complex> spectrum(n);
    for (const Frame& f : frames) {
        const long double scale = 1.0L / (f.overlap * windowSum);
        std::vector<long double> frame(n);
        for (int i = 0; i < n; ++i)
            frame[i] = static_cast<long double>(input[f.start + i]) * window.values[i];
        for (int k = 0; k < n; ++k) {
            Complex sum = 0.0L;
            for (int t = 0; t < n; ++t)
                sum += frame[t] * turn[(k * t) % n];
            const int bin = k <= n / 2 ? k : n - k;
            const Complex factor = filtering ? BinFactor(bin, n) : Complex(1.0L);
            spectrum[k] = sum * (k <= n / 2 ? factor : std::conj(factor));
        }
        for (int t = 0; t < n; ++t) {
            Complex sum = 0.0L;
            for (int k = 0; k < n; ++k)
                sum += spectrum[k] * std::conj(turn[(k * t) % n]);
            long double y = sum.real() * scale;
            if (synthesis)
                y *= window.values[t];
            if (f.start + n + t < output.size())
                output[f.start + n + t] += y;
        }
    }
    return output;
}

void ExpectNearOracle(const std::vector<float>& output, const std::vector<long double>& oracle,
                      const char* what) {
    for (size_t t = 0; t < output.size(); ++t)
        ASSERT_NEAR(output[t], static_cast<double>(oracle[t]), 2e-6) << what << " sample " << t;
}

/// The output of one long call, the reference for every way of cutting the stream.
std::vector<float> ProcessWhole(TestProcessor& processor, const std::vector<float>& input) {
    std::vector<float> output(input.size());
    processor.Process(output.data(), input.data(), static_cast<int>(input.size()));
    return output;
}

/// The output when the stream is fed in blocks whose lengths cycle through `blocks`, in place or into a
/// separate array.
std::vector<float> ProcessInBlocks(TestProcessor& processor, const std::vector<float>& input,
                                   const std::vector<int>& blocks, bool inPlace) {
    std::vector<float> output(input.size());
    std::vector<float> work = input;
    size_t position = 0;
    for (size_t b = 0; position < input.size(); ++b) {
        const int length = std::min(blocks[b % blocks.size()], static_cast<int>(input.size() - position));
        float* target = inPlace ? work.data() + position : output.data() + position;
        processor.Process(target, work.data() + position, length);
        position += static_cast<size_t>(length);
    }
    return inPlace ? work : output;
}

} // namespace

TEST(AudioFftProcessor, EmptyCallbackReturnsTheInputDelayedByTheSize) {
    struct Case {
        int size;
        int overlap;
    };
    for (const Case& c : {Case{64, 2}, Case{256, 8}, Case{1024, 32}, Case{4096, 2}}) {
        auto processor = MakeProcessor(c.size, c.overlap, false);
        EXPECT_EQ(processor->AppliedSize(), c.size);
        const std::vector<float> input = Noise(6 * c.size, 21);
        const std::vector<float> output = ProcessWhole(*processor, input);
        for (int t = 0; t < c.size; ++t)
            ASSERT_EQ(output[t], 0.0f) << c.size << " latency sample " << t;
        const int settled = c.size + c.size - c.size / c.overlap;
        for (size_t t = settled; t < input.size(); ++t)
            ASSERT_NEAR(output[t], input[t - c.size], 2e-6) << c.size << "/" << c.overlap << " sample " << t;
    }
}

TEST(AudioFftProcessor, MatchesADirectOverlapAddOfFilteredFrames) {
    struct Case {
        int overlap;
        bool filtering;
        bool synthesis;
    };
    const int n = 64;
    const std::vector<float> input = Noise(16 * n + 7, 33);
    for (const Case& c : {Case{4, false, false}, Case{4, true, false}, Case{2, true, false},
                          Case{8, true, true}, Case{1, true, false}}) {
        auto processor = MakeProcessor(n, c.overlap, c.filtering, c.synthesis);
        const std::vector<float> output = ProcessWhole(*processor, input);
        const auto frames = FrameSchedule(input.size(), n, [&](size_t) { return c.overlap; });
        const std::string what = "overlap " + std::to_string(c.overlap) + (c.filtering ? " filtering" : "") +
                                 (c.synthesis ? " synthesis" : "");
        ExpectNearOracle(output, OverlapAddOracle(input, n, frames, c.filtering, c.synthesis), what.c_str());
    }
}

TEST(AudioFftProcessor, OutputDoesNotDependOnBlockSize) {
    const int n = 512;
    const int overlap = 4;
    const std::vector<float> input = Noise(12 * n + 31, 44);
    auto reference = MakeProcessor(n, overlap, true);
    const std::vector<float> expected = ProcessWhole(*reference, input);
    const std::vector<std::vector<int>> blockings{{1}, {100},       {441},           {n / overlap},
                                                  {n}, {3 * n + 5}, {7, 900, 1, 128}};
    for (bool inPlace : {false, true}) {
        for (const std::vector<int>& blocks : blockings) {
            auto processor = MakeProcessor(n, overlap, true);
            EXPECT_EQ(ProcessInBlocks(*processor, input, blocks, inPlace), expected)
                << "first block " << blocks[0] << (inPlace ? " in place" : "");
        }
    }
}

TEST(AudioFftProcessor, OverlapChangesAtTheNextFrameWithoutAReset) {
    const int n = 64;
    const std::vector<float> input = Noise(20 * n, 55);
    auto processor = MakeProcessor(n, 2, false);
    std::vector<float> output(input.size());
    const int split = 5 * n + 10;
    processor->Process(output.data(), input.data(), split);
    processor->SetOverlap(8);
    processor->Process(output.data() + split, input.data() + split, static_cast<int>(input.size()) - split);
    // Frames completed in the first call keep the old scale and set the wait for the next frame.
    const auto frames =
        FrameSchedule(input.size(), n, [&](size_t consumed) { return consumed <= split ? 2 : 8; });
    ExpectNearOracle(output, OverlapAddOracle(input, n, frames, false, false), "overlap 2, then 8");
    for (size_t t = 10 * n; t < input.size(); ++t)
        ASSERT_NEAR(output[t], input[t - n], 2e-6) << t;
}

TEST(AudioFftProcessor, SizeChangesResetAndEqualSizesKeepTheSignal) {
    auto processor = MakeProcessor(256, 2, false);
    const std::vector<float> input = Noise(2048, 66);
    std::vector<float> output(input.size());
    processor->Process(output.data(), input.data(), 1024);

    // Nothing: same size, count 0.
    processor->SetSize(256);
    processor->ApplySize();
    processor->Process(output.data(), input.data(), 0);
    processor->Process(output.data() + 1024, input.data() + 1024, 1024);
    for (int t = 1024; t < 2048; ++t)
        ASSERT_NEAR(output[t], input[t - 256], 2e-6) << t;

    // A new size restarts from silence with the new latency; sizes are taken to a power of two in range.
    processor->SetSize(100);
    EXPECT_EQ(processor->Size(), 64);
    processor->ApplySize();
    EXPECT_EQ(processor->AppliedSize(), 64);
    processor->Process(output.data(), input.data(), 1024);
    for (int t = 0; t < 64; ++t)
        ASSERT_EQ(output[t], 0.0f) << t;
    EXPECT_NEAR(output[500], input[500 - 64], 2e-6);
    processor->SetSize(1 << 20);
    EXPECT_EQ(processor->Size(), NAudioFFTProcessor::kMaxSize);
    processor->SetSize(0);
    EXPECT_EQ(processor->Size(), NAudioFFTProcessor::kMinSize);

    // A reset also restarts from silence.
    processor->Reset();
    processor->Process(output.data(), input.data(), 128);
    for (int t = 0; t < 64; ++t)
        ASSERT_EQ(output[t], 0.0f) << t;
}

TEST(AudioFftProcessor, SteadyProcessingAllocatesNothing) {
    auto processor = MakeProcessor(8192, 2, true);
    const std::vector<float> input = Noise(3 * 8192, 77);
    std::vector<float> output(input.size());
    processor->Process(output.data(), input.data(), 8192);
    long allocations = 0;
    {
        ffttest::AllocationCounter counter;
        for (int position = 8192; position + 441 <= 3 * 8192; position += 441)
            processor->Process(output.data() + position, input.data() + position, 441);
        processor->SetSize(8192);
        processor->ApplySize();
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);

    // The counter does see allocations, such as those of a size change.
    ffttest::AllocationCounter counter;
    processor->SetSize(4096);
    processor->ApplySize();
    EXPECT_GT(counter.Count(), 0);
}

TEST(AudioFftProcessor, ASizeChangeThatFindsNoMemoryKeepsTheRunningSetUp) {
    const int n = 256;
    auto processor = MakeProcessor(n, 4, false);
    const std::vector<float> input = Noise(8 * n, 99);
    std::vector<float> output(input.size());
    processor->Process(output.data(), input.data(), 4 * n);
    processor->SetSize(2 * n);
    {
        ffttest::AllocationCounter exhausted(true);
        try {
            processor->ApplySize();
            FAIL() << "no exception";
        } catch (const NException& exception) {
            EXPECT_EQ(ffttest::Utf8(exception.Message()), "Out of memory.");
        }
    }
    EXPECT_EQ(processor->AppliedSize(), n);
    // The stream goes on through the old window and transform, without a gap.
    processor->Process(output.data() + 4 * n, input.data() + 4 * n, 4 * n);
    for (size_t t = 2 * n; t < input.size(); ++t)
        ASSERT_NEAR(output[t], input[t - n], 2e-6) << t;
}

TEST(AudioFftProcessor, ACallbackThatThrowsLosesOnlyItsFrame) {
    const int n = 64;
    const std::vector<float> input = Noise(12 * n, 88);
    // Blocks of 100 end away from where frames complete: the throwing call still fills its whole block.
    for (bool inPlace : {false, true}) {
        auto processor = MakeProcessor(n, 4, true);
        processor->throwingFrame = 2;
        std::vector<float> output(input.size(), 7.0f);
        std::vector<float> work = input;
        int thrown = 0;
        for (size_t position = 0; position < input.size(); position += 100) {
            const int length = std::min(100, static_cast<int>(input.size() - position));
            float* target = (inPlace ? work.data() : output.data()) + position;
            try {
                processor->Process(target, work.data() + position, length);
            } catch (const std::runtime_error&) {
                ++thrown;
            }
        }
        EXPECT_EQ(thrown, 1);
        auto frames = FrameSchedule(input.size(), n, [](size_t) { return 4; });
        frames.erase(frames.begin() + 2);
        ExpectNearOracle(inPlace ? work : output, OverlapAddOracle(input, n, frames, true, false),
                         inPlace ? "without frame 2, in place" : "without frame 2");
    }
}
