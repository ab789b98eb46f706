/*
 * Checks NRealFFT against a directly computed DFT, then its scaling modes, its rebuilding and its
 * behaviour when a transform cannot be made. Both directions work in place on one buffer of Size()
 * floats, so the tests keep a copy or compute the reference before transforming. The mode, scale
 * and size are state of the object, and SetSize creates the transform that Forward and Inverse
 * use.
 */
#include "AllocationCounter.h"
#include "FftTestSupport.h"

#include "dsp/fft/NRealFFT.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using ffttest::Noise;
using ffttest::PackedDft;

namespace {

/// The largest difference from the oracle relative to the oracle's largest magnitude.
double RelativeError(const std::vector<float>& values, const std::vector<long double>& oracle) {
    // Dividing by the largest magnitude keeps one tolerance usable for every size. An oracle of
    // zeros would give 0 / 0, a NaN that fails the caller's comparison.
    long double peak = 0.0L;
    long double error = 0.0L;
    for (size_t i = 0; i < values.size(); ++i) {
        peak = std::max(peak, std::fabs(oracle[i]));
        error = std::max(error, std::fabs(values[i] - oracle[i]));
    }
    return static_cast<double>(error / peak);
}

} // namespace

TEST(RealFft, ForwardGivesThePackedSpectrumOfTheDft) {
    // One object goes through all sizes, so this also covers replacing a transform by a larger
    // one. Sizes 1, 2 and 4 are the smallest.
    NRealFFT fft;
    for (int n : {1, 2, 4, 16, 64, 1024}) {
        fft.SetSize(n);
        ASSERT_EQ(fft.Size(), n);
        std::vector<float> data = Noise(n, 5u + static_cast<uint32_t>(n));
        const std::vector<long double> oracle = PackedDft(data);
        fft.Forward(data.data());
        EXPECT_LT(RelativeError(data, oracle), 1e-5) << n;
    }
}

TEST(RealFft, InverseUndoesForwardInEachMode) {
    struct Case {
        bool normalizing;
        float scale;
        float expectedGain; // of the round trip, N = 256
    };
    // Unnormalized, the round trip multiplies by N = 256, and the output scale comes on top: 256 ×
    // 1/256 = 1 in the last case. Normalizing removes the N and leaves just the scale.
    for (const Case& c : {Case{true, 1.0f, 1.0f}, Case{true, 0.5f, 0.5f}, Case{false, 1.0f, 256.0f},
                          Case{false, 1.0f / 256.0f, 1.0f}}) {
        NRealFFT fft;
        fft.SetNormalizing(c.normalizing);
        fft.SetOutputScale(c.scale);
        fft.SetSize(256);
        const std::vector<float> input = Noise(256, 9);
        std::vector<float> data = input;
        fft.Forward(data.data());
        fft.Inverse(data.data());
        for (int i = 0; i < 256; ++i)
            ASSERT_NEAR(data[i], input[i] * c.expectedGain, 1e-5 * c.expectedGain)
                << c.normalizing << " " << i;
    }
}

TEST(RealFft, SizeAndModeChangesRebuildTheTransform) {
    NRealFFT fft;
    EXPECT_EQ(fft.Size(), 0);
    EXPECT_TRUE(fft.IsNormalizing());
    EXPECT_EQ(fft.OutputScale(), 1.0f);

    fft.SetSize(2048);
    EXPECT_EQ(fft.Order(), 11);
    {
        // Asking for the present size again must not allocate.
        ffttest::AllocationCounter counter;
        fft.SetSize(2048);
        EXPECT_EQ(counter.Count(), 0);
    }
    fft.SetSize(1024);
    EXPECT_EQ(fft.Order(), 10);
    EXPECT_EQ(fft.Size(), 1024);

    // The unscaled inverse of a unit DC bin is 1 everywhere; the scaled one is 1/N.
    fft.SetNormalizing(false);
    // The size is unchanged but the mode is not, so the call must not leave the old scaling in
    // effect.
    fft.SetSize(1024);
    std::vector<float> spectrum(1024, 0.0f);
    spectrum[0] = 1.0f;
    fft.Inverse(spectrum.data());
    EXPECT_FLOAT_EQ(spectrum[17], 1.0f);

    // A copy keeps mode, scale and size and transforms on its own.
    fft.SetOutputScale(2.0f);
    const NRealFFT copy(fft);
    EXPECT_EQ(copy.Size(), 1024);
    EXPECT_FALSE(copy.IsNormalizing());
    std::fill(spectrum.begin(), spectrum.end(), 0.0f);
    spectrum[0] = 1.0f;
    copy.Inverse(spectrum.data());
    EXPECT_FLOAT_EQ(spectrum[1000], 2.0f);

    fft.SetSize(0);
    EXPECT_EQ(fft.Size(), 0);
}

TEST(RealFft, FailedCreationThrowsAndLeavesNoTransform) {
    // An order beyond the kit's largest, then a size the kit finds no memory for.
    for (const bool exhausted : {false, true}) {
        NRealFFT fft;
        fft.SetSize(64);
        try {
            // The counter lives inside the try block, so it is gone before the handler runs and
            // the refusal of memory ends there. The second case asks for 128 because the present
            // size, 64, would allocate nothing and could not fail.
            ffttest::AllocationCounter counter(exhausted);
            fft.SetSize(exhausted ? 128 : 1 << 30);
            FAIL() << "no exception";
        } catch (const NException& exception) {
            EXPECT_EQ(ffttest::Utf8(exception.Message()), "Out of memory.");
        }
        EXPECT_EQ(fft.Size(), 0) << exhausted;
        std::vector<float> data = Noise(64, 3);
        const std::vector<float> original = data;
        // With no transform, both directions must leave the data exactly as it was.
        fft.Forward(data.data());
        fft.Inverse(data.data());
        EXPECT_EQ(data, original) << exhausted;

        // A failure is not final: the same object takes a valid size afterwards.
        fft.SetSize(64);
        EXPECT_EQ(fft.Size(), 64);
    }
}
