// The real FFT: a forward plus an inverse transform of N floats, with the work buffer, as the FFT processor
// runs them.
//
//   fft_N          the processor's own index, unscaled, against the single-precision FFTW library's real
//                  transforms planned with FFTW_MEASURE (r2c into its half-spectrum, c2r back, unscaled),
//                  both on 32-byte aligned arrays
//   fft_N_index0   index 0, the scalar fallback, inverse scaled by 1/N, against a textbook radix-2 real FFT
//                  in float of the same length: an iterative complex transform of N/2 points with a
//                  twiddle table, and the split step that joins it to the real one

#include "NBench.h"

#include "vectorkit/VectorKit.h"

#include <fftw3.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

namespace {

/// The textbook transform: bit reversal, radix-2 butterflies, and the split step, in single precision.
class TextbookRealFft {
public:
    explicit TextbookRealFft(int order) : n_(1 << (order - 1)), roots_(n_ / 2), split_(n_ / 2) {
        const double pi = 3.14159265358979323846;
        for (int k = 0; k < n_ / 2; ++k)
            roots_[k] = std::polar(1.0f, static_cast<float>(-2 * pi * k / n_));
        for (int k = 0; k < n_ / 2; ++k)
            split_[k] = std::polar(1.0f, static_cast<float>(-pi * k / n_));
    }

    void Forward(float* x) const {
        auto* z = reinterpret_cast<std::complex<float>*>(x);
        Complex(z, false);
        const std::complex<float> first = z[0];
        z[0] = {first.real() + first.imag(), first.real() - first.imag()};
        for (int k = 1; k < n_ / 2; ++k) {
            const std::complex<float> a = z[k];
            const std::complex<float> b = std::conj(z[n_ - k]);
            const std::complex<float> even = 0.5f * (a + b);
            const std::complex<float> odd = std::complex<float>(0.0f, -0.5f) * split_[k] * (a - b);
            z[k] = even + odd;
            z[n_ - k] = std::conj(even - odd);
        }
        z[n_ / 2] = std::conj(z[n_ / 2]);
    }

    void Inverse(float* x) const {
        auto* z = reinterpret_cast<std::complex<float>*>(x);
        const std::complex<float> first = z[0];
        z[0] = {first.real() + first.imag(), first.real() - first.imag()};
        for (int k = 1; k < n_ / 2; ++k) {
            const std::complex<float> a = z[k];
            const std::complex<float> b = std::conj(z[n_ - k]);
            const std::complex<float> even = a + b;
            const std::complex<float> odd = std::complex<float>(0.0f, 1.0f) * std::conj(split_[k]) * (a - b);
            z[k] = even + odd;
            z[n_ - k] = std::conj(even - odd);
        }
        z[n_ / 2] = 2.0f * std::conj(z[n_ / 2]);
        Complex(z, true);
        const float scale = 1.0f / static_cast<float>(2 * n_);
        for (int i = 0; i < 2 * n_; ++i)
            x[i] *= scale;
    }

private:
    void Complex(std::complex<float>* z, bool inverse) const {
        for (int i = 1, j = 0; i < n_; ++i) {
            int bit = n_ >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap(z[i], z[j]);
        }
        for (int length = 2; length <= n_; length *= 2) {
            const int stride = n_ / length;
            for (int start = 0; start < n_; start += length) {
                for (int k = 0; k < length / 2; ++k) {
                    const std::complex<float> w =
                        inverse ? std::conj(roots_[k * stride]) : roots_[k * stride];
                    const std::complex<float> t = w * z[start + k + length / 2];
                    z[start + k + length / 2] = z[start + k] - t;
                    z[start + k] += t;
                }
            }
        }
    }

    int n_;
    std::vector<std::complex<float>> roots_;
    std::vector<std::complex<float>> split_;
};

/// A block of floats from the kit's 32-byte aligned allocator.
struct AlignedFloats {
    explicit AlignedFloats(int count)
        : data(static_cast<float*>(vkAlloc(count * static_cast<int>(sizeof(float))))) {}
    ~AlignedFloats() { vkFree(data); }
    AlignedFloats(const AlignedFloats&) = delete;
    AlignedFloats& operator=(const AlignedFloats&) = delete;
    float* data;
};

void Fill(float* data, int n) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (int i = 0; i < n; ++i)
        data[i] = sample(random);
}

/// The kit at `vkInit`'s index against FFTW; the targets are fractions of FFTW's speed.
void RunAgainstFftw(int order, double target) {
    const int n = 1 << order;
    // FFTW_MEASURE overwrites the arrays while it plans, so they are filled afterwards.
    AlignedFloats reference(n);
    auto* spectrum = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * (n / 2 + 1)));
    fftwf_plan forward = fftwf_plan_dft_r2c_1d(n, reference.data, spectrum, FFTW_MEASURE);
    fftwf_plan inverse = fftwf_plan_dft_c2r_1d(n, spectrum, reference.data, FFTW_MEASURE);
    Fill(reference.data, n);

    AlignedFloats data(n);
    Fill(data.data, n);
    VkFftSpec* spec = nullptr;
    vkFftCreate(&spec, order, 8, 1);
    int32_t size = 0;
    vkFftGetBufferSize(spec, &size);
    std::vector<unsigned char> work(static_cast<size_t>(size > 0 ? size : 1));

    nt::bench::Compare(
        "fft_" + std::to_string(n), target,
        [&] {
            vkFftForward(data.data, spec, work.data());
            vkFftInverse(data.data, spec, work.data());
        },
        [&] {
            fftwf_execute(forward);
            fftwf_execute(inverse);
        });
    vkFftFree(spec);
    fftwf_destroy_plan(inverse);
    fftwf_destroy_plan(forward);
    fftwf_free(spectrum);
}

void RunIndex0(int order) {
    const int n = 1 << order;
    std::vector<float> data(n);
    Fill(data.data(), n);
    std::vector<float> reference = data;

    VkFftSpec* spec = nullptr;
    vkFftCreate(&spec, order, 2, 1);
    int32_t size = 0;
    vkFftGetBufferSize(spec, &size);
    std::vector<unsigned char> work(static_cast<size_t>(size > 0 ? size : 1));
    const TextbookRealFft textbook(order);
    nt::bench::Compare(
        "fft_" + std::to_string(n) + "_index0", 1.0,
        [&] {
            vkFftForward(data.data(), spec, work.data());
            vkFftInverse(data.data(), spec, work.data());
        },
        [&] {
            textbook.Forward(reference.data());
            textbook.Inverse(reference.data());
        });
    vkFftFree(spec);
}

} // namespace

int main() {
    vkInit();
    for (const int order : {11, 12, 13})
        RunAgainstFftw(order, 0.8);
    RunAgainstFftw(20, 0.6);
    fftwf_cleanup();

    vkForceCpuIndex(vkIndexX87);
    for (const int order : {11, 12, 13, 20})
        RunIndex0(order);
    return 0;
}
