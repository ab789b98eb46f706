#pragma once

#include <array>
#include <cstdint>

/// Filter types of a biquad or one-pole coefficient record.
enum class NBiquadType : int32_t {
    Peak = 0,
    LowShelf = 1,
    HighShelf = 2,
    LowPass = 3,
    HighPass = 4,
    OnePoleLowPass = 5,
    OnePoleHighPass = 6,
    /// 0 dB at the centre frequency.
    BandPass = 7,
    Notch = 8,
    AllPass = 9,
    OnePoleAllPass = 10,
};

/// Index of a coefficient in `NBiquadCoefficientsT::coefficients`: the order in which the section
/// computes y = b0 x + b2 x[−2] − a2 y[−2] + b1 x[−1] − a1 y[−1], feedback signs folded in.
enum NBiquadTap : int32_t { kTapB0 = 0, kTapB2 = 1, kTapMinusA2 = 2, kTapB1 = 3, kTapMinusA1 = 4 };

/// The Q of section `k` (1 .. n, largest first) of a Butterworth filter of order 2n:
/// 1 / (2 sin((2k − 1) π / (4n))).
double NButterworthQ(int32_t n, int32_t k) noexcept;

/// A second- or first-order section designed from type, gain, frequency, sample rate and Q.
///
/// `Real` is the precision of the stored parameters and coefficients (the design itself runs in double).
/// Every stored coefficient is divided by a0 and carries +1e-15, which keeps the filter memory out of
/// denormal numbers; a quotient is rounded to `Real` before the offset is added.
template <class Real> struct NBiquadCoefficientsT {
    /// cos ω0 with ω0 = 2π f / fs.
    double cosW0 = 0.0;
    /// sin ω0 / (2Q).
    double alpha = 0.0;
    /// Incremented by every design, so that filter states know when to take new taps.
    int32_t version = 0;
    NBiquadType type = NBiquadType::Peak;
    /// dB.
    Real gain = 0;
    /// Hz.
    Real frequency = 0;
    /// Hz.
    Real sampleRate = 0;
    Real q = 0;
    /// b0, b2, −a2, b1, −a1 (`NBiquadTap`); b0 = 1, the rest 0 until the first design.
    std::array<Real, 5> coefficients{1, 0, 0, 0, 0};

    /// Stores the parameters and designs the section: the one-pole types from p = exp(−ω0), every other
    /// type by `Design` with A = 10^(gain / 40). Throws `NException` "Invalid filter type." for a type
    /// outside the table.
    void Set(NBiquadType filterType, double gainDb, double frequencyHz, double sampleRateHz, double quality);

    /// Computes the biquad coefficients of the stored type from `cosW0`, `alpha` and the amplitude `A`.
    /// Increments the version first; throws `NException` "Invalid filter type." for the one-pole types
    /// and any value outside the table.
    void Design(double A);

    /// The six taps b0, b1, b2, a0 = 1, a1, a2 in the order the vector kit's biquad states take them: the
    /// five stored coefficients with a0 put in and the feedback signs undone.
    template <class Tap> std::array<Tap, 6> KitTaps() const noexcept {
        return {static_cast<Tap>(coefficients[kTapB0]),       static_cast<Tap>(coefficients[kTapB1]),
                static_cast<Tap>(coefficients[kTapB2]),       Tap(1),
                -static_cast<Tap>(coefficients[kTapMinusA1]), -static_cast<Tap>(coefficients[kTapMinusA2])};
    }

private:
    void SetOnePole(double w0);
    void Store(NBiquadTap tap, double value) noexcept;
};

/// Double record: the plug-in framework's cascades.
using NBiquadCoefficients = NBiquadCoefficientsT<double>;
/// Float record: the analyser's filter banks.
using NBiquadCoefficientsFloat = NBiquadCoefficientsT<float>;

extern template struct NBiquadCoefficientsT<double>;
extern template struct NBiquadCoefficientsT<float>;
