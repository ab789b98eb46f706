/*
 * Measures how a system changes a signal and compares the result with a drawn curve. The
 * constructor cuts input and output into overlapping windows, transforms both and sums a cross
 * spectrum and an input power per bin; dividing the two is left to the readers, so the sums stay
 * raw until asked for. Gain is read over bands of bins, and both sides of a comparison take their
 * bins from the same band function, which keeps the two means comparable. The print functions
 * write one row per frequency or path vertex and return the largest deviation in dB, leaving the
 * verdict to their caller.
 */
#include "HostResponse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace nthost {

void Fft(std::span<std::complex<double>> data) {
    const std::size_t n = data.size();
    if (n == 0 || (n & (n - 1)) != 0)
        throw std::invalid_argument("FFT length must be a power of two");
    // Puts the data in bit-reversed order, which the in-place stages below need. j is i with its
    // bits mirrored, counted up by carrying from the top bit down: for n = 8, i = 1, 2, 3 gives j
    // = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / double(length);
        for (std::size_t start = 0; start < n; start += length)
            for (std::size_t k = 0; k < length / 2; ++k) {
                // Each twiddle from libm directly, so that errors do not accumulate along a stage.
                const std::complex<double> w(std::cos(angle * double(k)), std::sin(angle * double(k)));
                // The product is held in a local because both halves of the butterfly need the old
                // values; the upper half is written first, while the lower one still holds its old
                // value.
                const std::complex<double> odd = w * data[start + k + length / 2];
                data[start + k + length / 2] = data[start + k] - odd;
                data[start + k] += odd;
            }
    }
}

MeasuredResponse::MeasuredResponse(std::span<const float> input, std::span<const float> output,
                                   std::size_t delay, int rate, std::size_t size)
    : rate_(rate), size_(size), cross_(size / 2 + 1), inputPower_(size / 2 + 1) {
    // Dividing by size and not by size - 1 makes the window periodic, so that windows shifted by
    // half their length add up to exactly 1.
    std::vector<double> window(size);
    for (std::size_t i = 0; i < size; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(size));
    std::vector<std::complex<double>> x(size), y(size);
    // Only whole windows count, in the input and in the delayed output alike. With size 8192 and
    // 16384 input samples the starts are 0, 4096 and 8192, so three windows, provided the output
    // reaches delay samples further.
    for (std::size_t start = 0; start + size <= input.size() && start + delay + size <= output.size();
         start += size / 2) {
        for (std::size_t i = 0; i < size; ++i) {
            x[i] = window[i] * input[start + i];
            y[i] = window[i] * output[start + delay + i];
        }
        Fft(x);
        Fft(y);
        for (std::size_t k = 0; k <= size / 2; ++k) {
            // The conjugate leaves the phase of y relative to x, so windows add up coherently for
            // what the system passes on. The scale of the window and the FFT is the same in both
            // sums and cancels in their quotient.
            cross_[k] += y[k] * std::conj(x[k]);
            inputPower_[k] += std::norm(x[k]);
        }
        ++windows_;
    }
}

std::complex<double> MeasuredResponse::At(double frequency) const {
    // Rounds to the nearest bin and clamps to 0 through size / 2. At 48000 Hz and size 8192 a bin
    // is 5.86 Hz wide, so 1000 Hz gives 170.67 and reads bin 171.
    const auto bin =
        std::size_t(std::clamp(std::lround(frequency * double(size_) / rate_), 0l, long(size_ / 2)));
    return inputPower_[bin] > 0.0 ? cross_[bin] / inputPower_[bin] : std::complex<double>();
}

std::pair<long, long> MeasuredResponse::Band(double frequency, double octaves) const noexcept {
    const double half = std::exp2(octaves / 2.0);
    const double binWidth = double(rate_) / double(size_);
    const auto last = long(size_ / 2);
    // Rounding inwards keeps only bins inside the band. With bins of 5.86 Hz and a sixth of an
    // octave, 1000 Hz covers bins 162 to 180; at 25 Hz low is 5 and high is 4, so the band is
    // empty and the nearest bin, 4, stands in.
    long low = std::clamp(long(std::ceil(frequency / half / binWidth)), 0l, last);
    long high = std::clamp(long(std::floor(frequency * half / binWidth)), 0l, last);
    if (high < low)
        low = high = std::clamp(std::lround(frequency / binWidth), 0l, last);
    return {low, high};
}

std::vector<double> MeasuredResponse::BandFrequencies(double frequency, double octaves) const {
    const auto [low, high] = Band(frequency, octaves);
    std::vector<double> frequencies;
    for (long k = low; k <= high; ++k)
        frequencies.push_back(double(k) * double(rate_) / double(size_));
    return frequencies;
}

double MeasuredResponse::GainDb(double frequency, double octaves) const {
    const auto [low, high] = Band(frequency, octaves);
    double power = 0.0;
    for (long k = low; k <= high; ++k)
        if (inputPower_[std::size_t(k)] > 0.0)
            power += std::norm(cross_[std::size_t(k)] / inputPower_[std::size_t(k)]);
    // Bins without input power add nothing but still count in the divisor. Band returns at least
    // one bin, so the divisor is never zero.
    power /= double(high - low + 1);
    return power > 0.0 ? 10.0 * std::log10(power) : -400.0;
}

double PrintResponseAgainst(const MeasuredResponse& response, const DrawnCurve& curve) {
    static const double kFrequencies[] = {25,   31.5, 40,   50,   63,   80,   100,   125,   160,  200,
                                          250,  315,  400,  500,  630,  800,  1000,  1250,  1600, 2000,
                                          2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000};
    std::printf("  frequency      drawn   measured  difference\n");
    double worst = 0.0;
    for (double frequency : kFrequencies) {
        // Ending the loop here relies on the table being in ascending order.
        if (frequency >= response.Rate() / 2.0)
            break;
        double power = 0.0;
        const std::vector<double> bins = response.BandFrequencies(frequency);
        // Averages powers, not decibels, as GainDb does for the measured side.
        for (double bin : bins)
            power += std::pow(10.0, curve.GainDb(bin) / 10.0);
        const double drawn = 10.0 * std::log10(power / double(bins.size()));
        const double measured = response.GainDb(frequency);
        const double difference = measured - drawn;
        // Lower rows are printed for information but do not count towards the result.
        if (frequency >= kResponseFromHz)
            worst = std::max(worst, std::fabs(difference));
        std::printf("  %7.1f Hz  %+6.2f dB  %+6.2f dB   %+6.2f dB\n", frequency, drawn, measured, difference);
    }
    std::printf("Largest difference from %.0f Hz up: %.2f dB\n", kResponseFromHz, worst);
    return worst;
}

double PrintCurveAgainstPath(const DrawnCurve& curve, std::span<const PathVertex> path) {
    std::printf("  frequency    pointer     stored  difference\n");
    double worst = 0.0;
    for (const PathVertex& vertex : path) {
        const double stored = curve.CurveDb(vertex.frequency);
        const double difference = stored - vertex.gainDb;
        worst = std::max(worst, std::fabs(difference));
        std::printf("  %7.1f Hz  %+6.2f dB  %+6.2f dB   %+6.2f dB\n", vertex.frequency, vertex.gainDb, stored,
                    difference);
    }
    std::printf("Largest difference from the pointer's path: %.2f dB\n", worst);
    return worst;
}

} // namespace nthost
