#pragma once

#include <cstdint>
#include <vector>

/// The analysis windows, in the order of their display names.
enum class NSignalWindowType : int32_t {
    Rectangular = 0,
    Hamming = 1,
    Hann = 2,
    Blackman = 3,
    Cosine = 4,
    Lanczos = 5,
    Bartlett = 6,
    Gauss = 7,
    Kaiser = 8,
};

/// Number of window types; valid values are 0 .. kSignalWindowTypeCount − 1.
inline constexpr int32_t kSignalWindowTypeCount = 9;

/// An analysis window with the sums that overlap-add and magnitude scaling need.
struct NSignalWindow {
    /// `length` weights; symmetric (w[i] = w[N − 1 − i]) except Kaiser, which is centred on N/2, and
    /// windows made with complementary halves.
    std::vector<float> values;
    NSignalWindowType type = NSignalWindowType::Rectangular;
    int32_t length = 0;
    /// Sum of the values.
    float sum = 0.0f;
    /// Sum of the squared values.
    float energy = 0.0f;
    /// Stop-band attenuation of the Kaiser window in dB; below 20 the Kaiser window is rectangular.
    double kaiserAttenuation = 170.0;
};

/// Fills `window` with `length` values of `type` and records type, length, sum and energy; allocates.
///
/// With `complementaryHalves` the first half is replaced by one minus the second (w[i] = 1 − w[i + N/2]
/// for i < N/2), so that overlap-add with any power-of-two overlap from 2 up reconstructs the signal
/// exactly. A window of one value is 1 for every type; Hann, Blackman and Bartlett need three values and
/// stay 1 below that. Throws `NException` "Unknown signal window type." for a type outside the table,
/// after storing type and length.
void NComputeSignalWindow(NSignalWindow& window, int32_t length, NSignalWindowType type,
                          bool complementaryHalves);

/// The modified Bessel function of the first kind and order 0, by its power series: terms are added until
/// the newest squared term is at most 1e-8 of the sum, or 25 of them.
double NBesselI0(double x) noexcept;
