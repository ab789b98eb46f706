/*
 * Checks the Fourier transform against a direct sum, then uses noise through a filter with a known
 * formula to check the gain and phase that MeasuredResponse derives from an input, an output and
 * their delay.
 */
#include "HostResponse.h"
#include "HostAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(HostResponse, FftMatchesAPlainDftInLongDouble) {
    const auto noise = nthost::MakeNoise(1, 128, 2, 1.0f, 3);
    std::vector<std::complex<double>> data(128);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = {noise.channels[0][i], noise.channels[1][i]};
    const auto input = data;
    nthost::Fft(data);
    for (std::size_t k = 0; k < data.size(); ++k) {
        std::complex<long double> sum = 0;
        for (std::size_t n = 0; n < input.size(); ++n) {
            // The factor repeats every 128 steps, so k * n is reduced first and the angle stays
            // within one turn: 100 * 50 = 5000 becomes 8.
            const long double angle =
                -2.0L * std::numbers::pi_v<long double> * (long double)(k * n % 128) / 128.0L;
            sum += std::complex<long double>(input[n].real(), input[n].imag()) *
                   std::complex<long double>(std::cos(angle), std::sin(angle));
        }
        EXPECT_NEAR(data[k].real(), double(sum.real()), 1e-12);
        EXPECT_NEAR(data[k].imag(), double(sum.imag()), 1e-12);
    }
}

TEST(HostResponse, MeasuresAKnownFilterBehindADelay) {
    // y[n] = (x[n - d] + x[n - d - 1]) / 2: |H| = |cos(pi f / fs)|, phase -pi f / fs after the delay.
    constexpr int kRate = 48000;
    constexpr std::size_t kDelay = 1000;
    const auto x = nthost::MakeNoise(kRate, 100000, 1, 0.25f).channels[0];
    // The last write lands at 99999 + 1000 + 1 = 101000, hence the extra element.
    std::vector<float> y(x.size() + kDelay + 1, 0.0f);
    for (std::size_t n = 0; n < x.size(); ++n) {
        y[n + kDelay] += 0.5f * x[n];
        y[n + kDelay + 1] += 0.5f * x[n];
    }
    const nthost::MeasuredResponse response(x, y, kDelay, kRate);
    // Only 12 windows of 8192 samples fit side by side into 100000, so more than 20 means that
    // they overlap.
    EXPECT_GT(response.WindowCount(), 20);
    for (double f : {100.0, 1000.0, 6000.0, 15000.0}) {
        const double expected = 20.0 * std::log10(std::cos(std::numbers::pi * f / kRate));
        EXPECT_NEAR(response.GainDb(f), expected, 0.02) << f << " Hz";
        // The phase is compared at the nearest of the 8192-point bins: 100 Hz falls on bin 17,
        // which is 99.61 Hz.
        const double bin = std::round(f * 8192 / kRate) * kRate / 8192;
        EXPECT_NEAR(std::arg(response.At(f)), -std::numbers::pi * bin / kRate, 1e-3) << f << " Hz";
    }
}

TEST(HostResponse, AnOutputTooShortForTheDelayMeasuresNothing) {
    const auto x = nthost::MakeNoise(48000, 10000, 1, 0.25f).channels[0];
    // After the delay 7000 of the 10000 samples remain, too few for one window of 8192.
    const nthost::MeasuredResponse response(x, x, 3000, 48000);
    EXPECT_EQ(response.WindowCount(), 0);
    EXPECT_EQ(response.At(1000.0), std::complex<double>());
}

} // namespace
