#include "audiofiles/mpeg/NMPEGSynthesis.h"

#include "audiofiles/mpeg/NMPEGTables.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Tables {
    /// Windows of 16 × bands taps for 32, 16 and 8 bands, in the 16-bit scale.
    alignas(16) float window32[512];
    alignas(16) float window16[256];
    alignas(16) float window8[128];
    /// The DCT's factors 0.5 / cos((2m + 1) pi / (4 n)) for n = 1, 2, 4, 8, 16 at [n + m].
    float dctFactors[32];

    Tables() {
        // The standard's window at the 16-bit scale (taps of 2^-16, times 32768).
        for (int32_t n = 0; n <= 256; ++n)
            window32[n] = static_cast<float>(kMPEGSynthesisWindow[n] * 0.5);
        for (int32_t n = 257; n < 512; ++n)
            window32[n] = n % 64 == 0 ? window32[512 - n] : -window32[512 - n];
        for (int32_t n = 0; n < 256; ++n)
            window16[n] = window32[2 * n];
        for (int32_t n = 0; n < 128; ++n)
            window8[n] = window32[4 * n];
        for (int32_t n = 1; n <= 16; n *= 2)
            for (int32_t m = 0; m < n; ++m)
                dctFactors[n + m] = static_cast<float>(0.5 / std::cos((2 * m + 1) * kPi / (4.0 * n)));
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

/// out[m] = sum over k of in[k] cos((2k + 1) m pi / (2 N)), by halving: even outputs from the sums of
/// mirrored inputs, odd outputs from their scaled differences.
template <int32_t N> struct Dct {
    static void Run(const float* in, float* out, const float* factors) noexcept {
        float sums[N / 2];
        float differences[N / 2];
        for (int32_t k = 0; k < N / 2; ++k) {
            sums[k] = in[k] + in[N - 1 - k];
            differences[k] = (in[k] - in[N - 1 - k]) * factors[N / 2 + k];
        }
        float even[N / 2];
        float odd[N / 2];
        Dct<N / 2>::Run(sums, even, factors);
        Dct<N / 2>::Run(differences, odd, factors);
        for (int32_t m = 0; m < N / 2; ++m) {
            out[2 * m] = even[m];
            out[2 * m + 1] = m + 1 < N / 2 ? odd[m] + odd[m + 1] : odd[m];
        }
    }
};

template <> struct Dct<1> {
    static void Run(const float* in, float* out, const float*) noexcept { out[0] = in[0]; }
};

} // namespace

NMPEGSynthesis::NMPEGSynthesis() noexcept {
    GetTables();
    Reset();
}

void NMPEGSynthesis::Reset() noexcept {
    std::memset(ring_, 0, sizeof ring_);
    slot_ = 0;
}

void NMPEGSynthesis::Process(const float* subbands, float* output, int32_t bands) noexcept {
    if (bands == 32)
        Run<32>(subbands, output);
    else if (bands == 16)
        Run<16>(subbands, output);
    else
        Run<8>(subbands, output);
}

template <int32_t Bands> void NMPEGSynthesis::Run(const float* subbands, float* output) noexcept {
    const Tables& tables = GetTables();
    float a[Bands];
    Dct<Bands>::Run(subbands, a, tables.dctFactors);

    // The 2 × Bands values of the matrixing, from the DCT by its symmetries; the first half is read at even
    // distances into the past, the second at odd ones.
    constexpr int32_t kHalf = Bands / 2;
    slot_ = (slot_ + 15) & 15;
    float* first = ring_[slot_];
    float* second = first + 32;
    for (int32_t j = 0; j < kHalf; ++j) {
        first[j] = a[kHalf + j];
        second[j] = -a[kHalf - j];
    }
    first[kHalf] = 0.0f;
    second[kHalf] = -a[0];
    for (int32_t j = kHalf + 1; j < Bands; ++j) {
        first[j] = -a[3 * kHalf - j];
        second[j] = -a[j - kHalf];
    }

    const float* window = Bands == 32 ? tables.window32 : Bands == 16 ? tables.window16 : tables.window8;
    float sum[Bands] = {};
    for (int32_t i = 0; i < 8; ++i) {
        const float* even = ring_[(slot_ + 2 * i) & 15];
        const float* odd = ring_[(slot_ + 2 * i + 1) & 15] + 32;
        const float* w0 = window + 2 * Bands * i;
        const float* w1 = w0 + Bands;
        for (int32_t j = 0; j < Bands; ++j)
            sum[j] += w0[j] * even[j] + w1[j] * odd[j];
    }
    for (int32_t j = 0; j < Bands; ++j)
        output[j] = sum[j];
}
