// The vector exponential, natural logarithm and sine-cosine on 4,096 floats, at the processor's own index,
// against a loop of the C library's scalar functions over the same data.

#include "NBench.h"

#include "vectorkit/VectorKit.h"

#include <cmath>
#include <random>
#include <vector>

int main() {
    vkInit();
    constexpr int kLength = 4096;
    std::mt19937 random(7);
    // Gains in decibels times ln 10/20, as the analyser turns curves into linear gains.
    std::uniform_real_distribution<float> gain(-23.0f, 23.0f);
    // Spectrum magnitudes floored at 1e-10, as the analyser takes their logarithm.
    std::uniform_real_distribution<float> decades(-10.0f, 3.0f);
    std::vector<float> exponents(kLength), magnitudes(kLength), out(kLength);
    for (int i = 0; i < kLength; ++i) {
        exponents[i] = gain(random);
        magnitudes[i] = std::pow(10.0f, decades(random));
    }
    nt::bench::Compare(
        "vk_exp", 2.0, [&] { vkExp(exponents.data(), out.data(), kLength); },
        [&] {
            for (int i = 0; i < kLength; ++i)
                out[i] = std::exp(exponents[i]);
        });
    nt::bench::Compare(
        "vk_ln", 2.0, [&] { vkLn(magnitudes.data(), out.data(), kLength); },
        [&] {
            for (int i = 0; i < kLength; ++i)
                out[i] = std::log(magnitudes[i]);
        });
    // A phase ramp times 2 pi, as the signal generator takes its sine and cosine tables.
    std::vector<float> phases(kLength), cosines(kLength);
    for (int i = 0; i < kLength; ++i)
        phases[i] = static_cast<float>(i) / kLength * 6.2831855f;
    nt::bench::Compare(
        "vk_sincos", 2.0, [&] { vkSinCos(phases.data(), out.data(), cosines.data(), kLength); },
        [&] {
            for (int i = 0; i < kLength; ++i) {
                out[i] = std::sin(phases[i]);
                cosines[i] = std::cos(phases[i]);
            }
        });
    return 0;
}
