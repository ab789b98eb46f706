#pragma once

// The tests' reference transforms, in long double and independent of the kit: a recursive radix-2 FFT
// over plain DFTs of 32 points, and the packed real spectrum built from it.

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

namespace fft_oracle {

using Complex = std::complex<long double>;

inline constexpr long double kTwoPi = 6.283185307179586476925286766559005768L;

/// e^(sign·2πi·k/n), from the angle of k reduced modulo n.
inline Complex Root(int64_t k, int64_t n, int sign) {
    const long double angle =
        kTwoPi * static_cast<long double>(((k % n) + n) % n) / static_cast<long double>(n);
    return {std::cos(angle), sign * std::sin(angle)};
}

namespace detail {

/// The DFT of the n = roots.size() / stride points x[0], x[step], x[2·step], ... with roots[k] the
/// factor of k/roots.size(): a plain sum for short lengths, radix-2 halving above.
inline void Transform(const Complex* x, int64_t step, int64_t n, const std::vector<Complex>& roots,
                      int64_t stride, Complex* y) {
    const int64_t size = static_cast<int64_t>(roots.size());
    if (n <= 32) {
        for (int64_t k = 0; k < n; ++k) {
            Complex sum = 0;
            for (int64_t j = 0; j < n; ++j)
                sum += x[j * step] * roots[(j * k * stride) % size];
            y[k] = sum;
        }
        return;
    }
    std::vector<Complex> halves(static_cast<size_t>(n));
    Transform(x, 2 * step, n / 2, roots, 2 * stride, halves.data());
    Transform(x + step, 2 * step, n / 2, roots, 2 * stride, halves.data() + n / 2);
    for (int64_t k = 0; k < n / 2; ++k) {
        const Complex t = roots[k * stride] * halves[n / 2 + k];
        y[k] = halves[k] + t;
        y[k + n / 2] = halves[k] - t;
    }
}

} // namespace detail

/// Σ x[j]·e^(sign·2πi·jk/n) for every k: plain sums of up to 32 points, combined by radix-2 steps whose
/// factors each come from their own angle.
inline std::vector<Complex> Dft(const std::vector<Complex>& x, int sign) {
    const int64_t n = static_cast<int64_t>(x.size());
    std::vector<Complex> roots(x.size());
    for (int64_t k = 0; k < n; ++k)
        roots[k] = Root(k, n, sign);
    std::vector<Complex> y(x.size());
    detail::Transform(x.data(), 1, n, roots, 1, y.data());
    return y;
}

/// The packed spectrum of a unit impulse at t0 among n points: X[k] = e^(-2πi·k·t0/n), so every bin
/// exercises a different product of factors, at sizes where the DFT itself would be too slow.
inline std::vector<long double> ImpulseSpectrum(int64_t n, int64_t t0) {
    std::vector<long double> want(static_cast<size_t>(n));
    want[0] = 1;
    want[1] = t0 % 2 == 0 ? 1 : -1;
    for (int64_t k = 1; k < n / 2; ++k) {
        const Complex w = Root(k * t0, n, -1);
        want[2 * k] = w.real();
        want[2 * k + 1] = w.imag();
    }
    return want;
}

/// The packed spectrum of real x with the exponent's sign `sign`: X[0], X[N/2], then (re, im) of X[1] ..
/// X[N/2 - 1]; for one point the point itself.
inline std::vector<long double> PackedSpectrum(const std::vector<float>& x, int sign = -1) {
    const size_t n = x.size();
    if (n == 1)
        return {x[0]};
    const std::vector<Complex> y = Dft(std::vector<Complex>(x.begin(), x.end()), sign);
    std::vector<long double> packed(n);
    packed[0] = y[0].real();
    packed[1] = y[n / 2].real();
    for (size_t k = 1; k < n / 2; ++k) {
        packed[2 * k] = y[k].real();
        packed[2 * k + 1] = y[k].imag();
    }
    return packed;
}

/// The unnormalised inverse real DFT of a packed spectrum: N times the signal.
inline std::vector<long double> InverseOfPacked(const std::vector<float>& packed) {
    const size_t n = packed.size();
    if (n == 1)
        return {packed[0]};
    std::vector<Complex> spectrum(n);
    spectrum[0] = packed[0];
    spectrum[n / 2] = packed[1];
    for (size_t k = 1; k < n / 2; ++k) {
        spectrum[k] = {packed[2 * k], packed[2 * k + 1]};
        spectrum[n - k] = std::conj(spectrum[k]);
    }
    const std::vector<Complex> y = Dft(spectrum, +1);
    std::vector<long double> signal(n);
    for (size_t t = 0; t < n; ++t)
        signal[t] = y[t].real();
    return signal;
}

/// ||got - scale·want|| / ||scale·want|| in the Euclidean norm.
inline double RelativeError(const float* got, const std::vector<long double>& want, long double scale = 1) {
    long double error = 0;
    long double norm = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        const long double w = scale * want[i];
        error += (got[i] - w) * (got[i] - w);
        norm += w * w;
    }
    return norm == 0 ? static_cast<double>(std::sqrt(error)) : static_cast<double>(std::sqrt(error / norm));
}

/// The error a float transform of 2^order points may show: a few roundings per stage.
inline double Bound(int32_t order) {
    return std::ldexp(1.0, -24) * (order + 4);
}

inline std::vector<float> RandomSignal(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (float& v : x)
        v = value(random);
    return x;
}

} // namespace fft_oracle
