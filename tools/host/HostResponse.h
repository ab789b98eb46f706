#pragma once

#include "HostSettings.h"

#include <complex>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace nthost {

/// In-place complex FFT of a power-of-two length (forward: e^-i), radix 2, in double.
void Fft(std::span<std::complex<double>> data);

/// The transfer function of a system, measured from its input and output: spectra of Hann windows of
/// `size` samples, half overlapped, averaged as the cross spectrum over the input's power per bin
/// (H = Sxy / Sxx). The output is read `delay` samples later than the input.
class MeasuredResponse {
public:
    /// `size` is a power of two; `output` needs at least `delay` more samples than `input` holds for a
    /// window to count. No window fits: every bin reads 0.
    MeasuredResponse(std::span<const float> input, std::span<const float> output, std::size_t delay, int rate,
                     std::size_t size = 8192);

    int WindowCount() const noexcept { return windows_; }
    int Rate() const noexcept { return rate_; }
    /// The window's length in samples.
    std::size_t Size() const noexcept { return size_; }
    /// The gain in dB of the band from `frequency` / 2^(octaves / 2) to `frequency` * 2^(octaves / 2): the
    /// power mean of |H| over its bins (at least the nearest one).
    double GainDb(double frequency, double octaves = 1.0 / 6.0) const;
    /// The frequencies in Hz of the bins that `GainDb` averages for that band.
    std::vector<double> BandFrequencies(double frequency, double octaves = 1.0 / 6.0) const;
    /// The transfer function at the bin nearest to `frequency`.
    std::complex<double> At(double frequency) const;

private:
    /// The first and last bin of a band.
    std::pair<long, long> Band(double frequency, double octaves) const noexcept;

    int rate_;
    std::size_t size_;
    int windows_ = 0;
    std::vector<std::complex<double>> cross_;
    std::vector<double> inputPower_;
};

/// How closely a response follows its curve: within `kResponseToleranceDb` from `kResponseFromHz` up; and a
/// stored curve follows the pointer's path within `kPathToleranceDb` at the path's vertices.
inline constexpr double kResponseToleranceDb = 0.5;
inline constexpr double kResponseFromHz = 40.0;
inline constexpr double kPathToleranceDb = 1.0;

/// Prints `response` against `curve` at the third-octave frequencies from 25 Hz to below half the rate
/// and answers the largest difference from `kResponseFromHz` up, dB. Both are the power mean over the same
/// bins, so that a curve that is steep inside a band is compared with what the band can show.
double PrintResponseAgainst(const MeasuredResponse& response, const DrawnCurve& curve);

/// A vertex of the path the pointer drew along: frequency in Hz, gain in dB.
struct PathVertex {
    double frequency = 0.0;
    double gainDb = 0.0;
};

/// Prints the drawn curve alone (without output gain) at each vertex of `path` and answers the largest
/// difference from the vertex's gain, dB (0 for no vertex).
double PrintCurveAgainstPath(const DrawnCurve& curve, std::span<const PathVertex> path);

} // namespace nthost
