// A cascade of four biquad sections with double taps over float samples (vkIirFilter64) at the processor's
// own index, against a plain scalar cascade in double over the same samples and taps.

#include "NBench.h"

#include "vectorkit/VectorKit.h"

#include <array>
#include <random>
#include <vector>

namespace {

/// The four sections of a parametric equaliser at 48 kHz (b0 b1 b2 a0 a1 a2): a low shelf, two peaks and a
/// high shelf.
constexpr std::array<std::array<double, 6>, 4> kSections{{
    {1.0021, -1.9916, 0.9896, 1.0, -1.9917, 0.9916},
    {1.0154, -1.8875, 0.8871, 1.0, -1.8875, 0.9025},
    {0.9871, -1.2312, 0.5512, 1.0, -1.2312, 0.5383},
    {1.2105, -1.5863, 0.6113, 1.0, -1.1612, 0.3967},
}};

/// The cascade in transposed direct form II, one sample through every section after the other.
struct PlainCascade {
    struct Section {
        double b0, b1, b2, a1, a2, s1 = 0.0, s2 = 0.0;
    };
    std::array<Section, 4> sections;

    PlainCascade() {
        for (size_t s = 0; s < 4; ++s) {
            const auto& t = kSections[s];
            sections[s] = {t[0] / t[3], t[1] / t[3], t[2] / t[3], t[4] / t[3], t[5] / t[3]};
        }
    }

    void Run(const float* x, float* out, int n) {
        for (int i = 0; i < n; ++i) {
            double v = x[i];
            for (Section& s : sections) {
                const double y = s.b0 * v + s.s1;
                s.s1 = s.b1 * v - s.a1 * y + s.s2;
                s.s2 = s.b2 * v - s.a2 * y;
                v = y;
            }
            out[i] = static_cast<float>(v);
        }
    }
};

} // namespace

int main() {
    vkInit();
    constexpr int kLength = 4096;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> x(kLength), out(kLength);
    for (float& v : x)
        v = sample(random);
    std::vector<double> taps;
    for (const auto& section : kSections)
        taps.insert(taps.end(), section.begin(), section.end());
    VkIirState* state = nullptr;
    if (vkIirCreateBiquad64(&state, taps.data(), 4, nullptr) != vkOk)
        return 1;
    PlainCascade plain;
    nt::bench::Compare(
        "vk_biquad64", 1.0, [&] { vkIirFilter64(x.data(), out.data(), kLength, state); },
        [&] { plain.Run(x.data(), out.data(), kLength); });
    vkIirFree64(state);
    return 0;
}
