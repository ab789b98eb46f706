// Index 0's fixed kernels of 1 to 32 points and its two kernel tables. Each kernel reads its whole input
// into double values (times the scale, for the scaled kernels, so that a sum beyond the float range
// stays finite), runs a network of fixed size that the compiler unrolls, and rounds each output once.
//
// Complex kernels: radix-4 decimation in frequency (butterflies over points N/4 apart, their factors,
// then four transforms of N/4 points), with a radix-2 step where two points remain. Real forward kernels:
// decimation in frequency on real data (a = x[m] + x[m + N/2] gives the even bins as a real transform of
// half the length, b = x[m] - x[m + N/2] the odd bins as the complex transform of b[m]·w^m). The real
// inverse kernels undo those steps. The factors are the float constants cos(kπ/16), k = 0 .. 8.

#include "vectorkit/fft/vkFftFamilies.h"

#include <array>
#include <cstring>

namespace {

using Plain = vk::x87::Traits;

struct Complex {
    double re;
    double im;
};

Complex operator+(Complex a, Complex b) noexcept {
    return {a.re + b.re, a.im + b.im};
}

Complex operator-(Complex a, Complex b) noexcept {
    return {a.re - b.re, a.im - b.im};
}

Complex operator*(Complex a, Complex b) noexcept {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

Complex Conj(Complex a) noexcept {
    return {a.re, -a.im};
}

using Direction = VkFftDirection;

/// cos(kπ/16) for k = 0 .. 8, as the single-precision constants hold them.
constexpr double kCosSixteenth[9] = {1.0,         0.98078525f, 0.9238795f,  0.8314696f, 0.70710677f,
                                     0.55557024f, 0.38268343f, 0.19509032f, 0.0};

/// cos(kπ/16) for any k, by quadrant.
constexpr double CosSixteenth(int k) noexcept {
    k &= 31;
    if (k <= 8)
        return kCosSixteenth[k];
    if (k <= 16)
        return -kCosSixteenth[16 - k];
    if (k <= 24)
        return -kCosSixteenth[k - 16];
    return kCosSixteenth[32 - k];
}

/// e^(∓2πi·q/N) for N up to 32.
template <int N, Direction D> constexpr Complex Root(int q) noexcept {
    const int k = q * (32 / N);
    const double sine = CosSixteenth(8 - k);
    return {CosSixteenth(k), D == Direction::Forward ? -sine : sine};
}

/// ∓i·x.
template <Direction D> Complex Rotate(Complex x) noexcept {
    return D == Direction::Forward ? Complex{x.im, -x.re} : Complex{-x.im, x.re};
}

/// x·e^(∓2πi·q/N). A quarter turn is an exchange of the parts and a change of sign, with no product, so
/// that an infinite part meets no factor of 0.
template <int N, Direction D> Complex Turn(Complex x, int q) noexcept {
    const int k = (q * (32 / N)) & 31;
    if (k % 8 != 0)
        return x * Root<N, D>(q);
    const Complex turned = k >= 16 ? Complex{-x.re, -x.im} : x;
    return k % 16 == 0 ? turned : Rotate<D>(turned);
}

/// The complex DFT of N points in place, natural order in and out, unnormalised.
template <int N, Direction D> void Dft(std::array<Complex, N>& z) noexcept {
    if constexpr (N == 2) {
        const Complex a = z[0];
        z[0] = a + z[1];
        z[1] = a - z[1];
    } else if constexpr (N >= 4) {
        constexpr int Q = N / 4;
        std::array<std::array<Complex, Q>, 4> y;
        for (int m = 0; m < Q; ++m) {
            const Complex sum = z[m] + z[m + 2 * Q];
            const Complex difference = z[m] - z[m + 2 * Q];
            const Complex outerSum = z[m + Q] + z[m + 3 * Q];
            const Complex rotated = Rotate<D>(z[m + Q] - z[m + 3 * Q]);
            y[0][m] = sum + outerSum;
            y[1][m] = difference + rotated;
            y[2][m] = sum - outerSum;
            y[3][m] = difference - rotated;
            if (m != 0)
                for (int p = 1; p < 4; ++p)
                    y[p][m] = Turn<N, D>(y[p][m], p * m);
        }
        for (int p = 0; p < 4; ++p) {
            Dft<Q, D>(y[p]);
            for (int k = 0; k < Q; ++k)
                z[4 * k + p] = y[p][k];
        }
    }
}

/// The packed spectrum of N real points (X[0], X[N/2], then X[1] .. X[N/2 - 1]).
template <int N> void RealForward(const std::array<double, N>& x, std::array<double, N>& out) noexcept {
    if constexpr (N == 1) {
        out[0] = x[0];
    } else if constexpr (N == 2) {
        out[0] = x[0] + x[1];
        out[1] = x[0] - x[1];
    } else {
        constexpr int H = N / 2;
        std::array<double, H> a;
        std::array<Complex, H> odd;
        for (int m = 0; m < H; ++m) {
            a[m] = x[m] + x[m + H];
            const double b = x[m] - x[m + H];
            odd[m] = Turn<N, Direction::Forward>({b, 0.0}, m);
        }
        std::array<double, H> even;
        RealForward<H>(a, even);
        Dft<H, Direction::Forward>(odd);
        out[0] = even[0];
        out[1] = even[1];
        for (int j = 1; j < H / 2; ++j) {
            out[4 * j] = even[2 * j];
            out[4 * j + 1] = even[2 * j + 1];
        }
        for (int j = 0; j < H / 2; ++j) {
            out[4 * j + 2] = odd[j].re;
            out[4 * j + 3] = odd[j].im;
        }
    }
}

/// N times the real signal of a packed spectrum.
template <int N> void RealInverse(const std::array<double, N>& in, std::array<double, N>& y) noexcept {
    if constexpr (N == 1) {
        y[0] = in[0];
    } else if constexpr (N == 2) {
        y[0] = in[0] + in[1];
        y[1] = in[0] - in[1];
    } else {
        constexpr int H = N / 2;
        std::array<double, H> even;
        even[0] = in[0];
        even[1] = in[1];
        for (int j = 1; j < H / 2; ++j) {
            even[2 * j] = in[4 * j];
            even[2 * j + 1] = in[4 * j + 1];
        }
        std::array<Complex, H> odd;
        for (int j = 0; j < H / 2; ++j) {
            odd[j] = {in[4 * j + 2], in[4 * j + 3]};
            odd[H - 1 - j] = Conj(odd[j]);
        }
        std::array<double, H> a;
        RealInverse<H>(even, a);
        Dft<H, Direction::Inverse>(odd);
        for (int m = 0; m < H; ++m) {
            const double b = Turn<N, Direction::Inverse>(odd[m], m).re;
            y[m] = a[m] + b;
            y[m + H] = a[m] - b;
        }
    }
}

template <int N> std::array<double, N> LoadReal(const float* src, double scale) noexcept {
    std::array<double, N> x;
    for (int i = 0; i < N; ++i)
        x[i] = src[i] * scale;
    return x;
}

template <int N> void StoreReal(const std::array<double, N>& y, float* dst) noexcept {
    for (int i = 0; i < N; ++i)
        dst[i] = static_cast<float>(y[i]);
}

template <int N, Direction D> void Real(const float* src, float* dst, double scale) noexcept {
    const std::array<double, N> x = LoadReal<N>(src, scale);
    std::array<double, N> y;
    if constexpr (D == Direction::Forward)
        RealForward<N>(x, y);
    else
        RealInverse<N>(x, y);
    StoreReal<N>(y, dst);
}

template <int N, Direction D> void ComplexKernel(const float* src, float* dst, double scale) noexcept {
    std::array<Complex, N> z;
    for (int i = 0; i < N; ++i)
        z[i] = {src[2 * i] * scale, src[2 * i + 1] * scale};
    Dft<N, D>(z);
    for (int i = 0; i < N; ++i) {
        dst[2 * i] = static_cast<float>(z[i].re);
        dst[2 * i + 1] = static_cast<float>(z[i].im);
    }
}

/// Order 0 copies its word unchanged, so that a NaN keeps its payload.
void CopyReal(const float* src, float* dst) noexcept {
    std::memmove(dst, src, 4);
}

void CopyComplex(const float* src, float* dst) noexcept {
    std::memmove(dst, src, 8);
}

template <int N, Direction D> void RealPlain(const float* src, float* dst) noexcept {
    Real<N, D>(src, dst, 1.0);
}

template <int N, Direction D> void RealScaled(const float* src, float* dst, float scale) noexcept {
    Real<N, D>(src, dst, scale);
}

template <int N, Direction D> void ComplexPlain(const float* src, float* dst) noexcept {
    ComplexKernel<N, D>(src, dst, 1.0);
}

template <int N, Direction D> void ComplexScaled(const float* src, float* dst, float scale) noexcept {
    ComplexKernel<N, D>(src, dst, scale);
}

/// One table; one and two points are their own inverse, so both tables hold the same kernels there.
template <Direction D> constexpr VkFftKernelTable TableOf() noexcept {
    using F = Direction;
    return {
        {&CopyReal, &RealPlain<2, F::Forward>, &RealPlain<4, D>, &RealPlain<8, D>, &RealPlain<16, D>,
         &RealPlain<32, D>},
        {&RealScaled<1, F::Forward>, &RealScaled<2, F::Forward>, &RealScaled<4, D>, &RealScaled<8, D>,
         &RealScaled<16, D>, &RealScaled<32, D>},
        {&CopyComplex, &ComplexPlain<2, F::Forward>, &ComplexPlain<4, D>, &ComplexPlain<8, D>,
         &ComplexPlain<16, D>, &ComplexPlain<32, D>},
        {&ComplexScaled<1, F::Forward>, &ComplexScaled<2, F::Forward>, &ComplexScaled<4, D>,
         &ComplexScaled<8, D>, &ComplexScaled<16, D>, &ComplexScaled<32, D>},
    };
}

constexpr VkFftKernelTable kForwardKernels = TableOf<Direction::Forward>();
constexpr VkFftKernelTable kInverseKernels = TableOf<Direction::Inverse>();

} // namespace

template <> const VkFftKernelTable& vkFftForwardKernels<Plain>() noexcept {
    return kForwardKernels;
}

template <> const VkFftKernelTable& vkFftInverseKernels<Plain>() noexcept {
    return kInverseKernels;
}
