// The real FFT: a forward plus an inverse transform of N floats (inverse scaled by 1/N, with the work
// buffer, as the FFT processor runs them) at processor index 0, the index whose transforms are built,
// against a textbook radix-2 real FFT in float of the same length: an iterative complex transform of N/2
// points with a twiddle table, and the split step that joins it to the real one.

#include "NBench.h"

#include "vectorkit/VectorKit.h"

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

void Run(int order) {
    const int n = 1 << order;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> data(n);
    for (float& v : data)
        v = sample(random);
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
    vkForceCpuIndex(vkIndexX87);
    for (const int order : {11, 12, 13, 20})
        Run(order);
    return 0;
}
