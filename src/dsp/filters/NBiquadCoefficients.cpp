/*
 * Turns a filter type, gain, frequency, sample rate and Q into the five normalised taps of a
 * first- or second-order section. Set stores the parameters in the record's own precision, derives
 * the angle from those stored values and branches: one-pole types go to SetOnePole, all others to
 * Design, which reads the cosW0 and alpha that Set has just computed. Both raise version before
 * writing taps. A direct call of Design therefore needs type, cosW0 and alpha to be in place
 * already.
 */
#include "dsp/filters/NBiquadCoefficients.h"

#include "foundation/NException.h"
#include "foundation/NNumericConstants.h"

#include <cmath>
#include <numbers>

namespace {

[[noreturn]] void ThrowInvalidType() {
    throw NException("Invalid filter type.");
}

bool IsOnePole(NBiquadType type) {
    return type == NBiquadType::OnePoleLowPass || type == NBiquadType::OnePoleHighPass ||
           type == NBiquadType::OnePoleAllPass;
}

} // namespace

// Order 4 (n = 2) gives 1 / (2 sin(π/8)) ≈ 1.307 for k = 1 and 1 / (2 sin(3π/8)) ≈ 0.541 for k =
// 2. n must be at least 1, since it divides.
double NButterworthQ(int32_t n, int32_t k) noexcept {
    return 1.0 / (2.0 * std::sin((2.0 * k - 1.0) * std::numbers::pi / (4.0 * n)));
}

// In the float record the offset is lost beside a tap such as 0.5, but it turns an exact 0, such
// as b1 of the band-pass, into 1e-15.
template <class Real> void NBiquadCoefficientsT<Real>::Store(NBiquadTap tap, double value) noexcept {
    coefficients[tap] =
        static_cast<Real>(static_cast<double>(static_cast<Real>(value)) + kAntiDenormalDouble);
}

template <class Real>
void NBiquadCoefficientsT<Real>::Set(NBiquadType filterType, double gainDb, double frequencyHz,
                                     double sampleRateHz, double quality) {
    type = filterType;
    gain = static_cast<Real>(gainDb);
    frequency = static_cast<Real>(frequencyHz);
    sampleRate = static_cast<Real>(sampleRateHz);
    q = static_cast<Real>(quality);
    const double w0 =
        2.0 * std::numbers::pi * static_cast<double>(frequency) / static_cast<double>(sampleRate);
    // One-pole types use neither gain nor Q and leave cosW0 and alpha at their earlier values. A Q
    // of 0 matters only below, where it divides.
    if (IsOnePole(type)) {
        SetOnePole(w0);
        return;
    }
    cosW0 = std::cos(w0);
    alpha = std::sin(w0) / (2.0 * static_cast<double>(q));
    // A is the square root of the linear gain: 6 dB gives A ≈ 1.413, and a peak reaches A² ≈ 1.995
    // at its centre.
    Design(std::pow(10.0, static_cast<double>(gain) / 40.0));
}

template <class Real> void NBiquadCoefficientsT<Real>::SetOnePole(double w0) {
    ++version;
    // Rounded to Real first, so that 1 − p agrees with the pole as stored and the low-pass keeps
    // unity gain at DC. For 1 kHz at 48 kHz, ω0 ≈ 0.131 and p ≈ 0.877.
    const double p = static_cast<Real>(std::exp(-w0));
    coefficients[kTapB2] = 0;
    coefficients[kTapMinusA2] = 0;
    Store(kTapMinusA1, p);
    switch (type) {
    case NBiquadType::OnePoleLowPass:
        Store(kTapB0, 1.0 - p);
        coefficients[kTapB1] = 0;
        break;
    case NBiquadType::OnePoleHighPass: {
        // This scale gives unity gain at Nyquist, while the opposite signs of b0 and b1 cancel DC.
        const double r = (1.0 + p) / 2.0;
        Store(kTapB0, r);
        Store(kTapB1, -r);
        break;
    }
    default: // all-pass: (p − z⁻¹) / (1 − p z⁻¹)
        Store(kTapB0, p);
        Store(kTapB1, -1.0);
        break;
    }
}

template <class Real> void NBiquadCoefficientsT<Real>::Design(double A) {
    ++version;
    const double c = cosW0;
    const double a = alpha;
    double b0, b1, b2, a0, a1, a2;
    switch (type) {
    case NBiquadType::Peak:
        b0 = 1.0 + a * A;
        b1 = -2.0 * c;
        b2 = 1.0 - a * A;
        a0 = 1.0 + a / A;
        a1 = -2.0 * c;
        a2 = 1.0 - a / A;
        break;
    case NBiquadType::LowShelf: {
        const double s = 2.0 * std::sqrt(A) * a;
        b0 = A * ((A + 1.0) - (A - 1.0) * c + s);
        b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c);
        b2 = A * ((A + 1.0) - (A - 1.0) * c - s);
        a0 = (A + 1.0) + (A - 1.0) * c + s;
        a1 = -2.0 * ((A - 1.0) + (A + 1.0) * c);
        a2 = (A + 1.0) + (A - 1.0) * c - s;
        break;
    }
    case NBiquadType::HighShelf: {
        const double s = 2.0 * std::sqrt(A) * a;
        b0 = A * ((A + 1.0) + (A - 1.0) * c + s);
        b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c);
        b2 = A * ((A + 1.0) + (A - 1.0) * c - s);
        a0 = (A + 1.0) - (A - 1.0) * c + s;
        a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c);
        a2 = (A + 1.0) - (A - 1.0) * c - s;
        break;
    }
    case NBiquadType::LowPass:
        b0 = (1.0 - c) / 2.0;
        b1 = 1.0 - c;
        b2 = (1.0 - c) / 2.0;
        a0 = 1.0 + a;
        a1 = -2.0 * c;
        a2 = 1.0 - a;
        break;
    case NBiquadType::HighPass:
        b0 = (1.0 + c) / 2.0;
        b1 = -(1.0 + c);
        b2 = (1.0 + c) / 2.0;
        a0 = 1.0 + a;
        a1 = -2.0 * c;
        a2 = 1.0 - a;
        break;
    case NBiquadType::BandPass:
        b0 = a;
        b1 = 0.0;
        b2 = -a;
        a0 = 1.0 + a;
        a1 = -2.0 * c;
        a2 = 1.0 - a;
        break;
    case NBiquadType::Notch:
        b0 = 1.0;
        b1 = -2.0 * c;
        b2 = 1.0;
        a0 = 1.0 + a;
        a1 = -2.0 * c;
        a2 = 1.0 - a;
        break;
    // The numerator is the denominator in reverse order, which makes the magnitude 1 at every
    // frequency and leaves only a phase shift.
    case NBiquadType::AllPass:
        b0 = 1.0 - a;
        b1 = -2.0 * c;
        b2 = 1.0 + a;
        a0 = 1.0 + a;
        a1 = -2.0 * c;
        a2 = 1.0 - a;
        break;
    default:
        // Thrown before the first Store, so the previous taps stay in place although version has
        // already moved on.
        ThrowInvalidType();
    }
    Store(kTapB0, b0 / a0);
    Store(kTapB2, b2 / a0);
    Store(kTapMinusA2, -a2 / a0);
    Store(kTapB1, b1 / a0);
    Store(kTapMinusA1, -a1 / a0);
}

template struct NBiquadCoefficientsT<double>;
template struct NBiquadCoefficientsT<float>;
