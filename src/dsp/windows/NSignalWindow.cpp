#include "dsp/windows/NSignalWindow.h"

#include "dsp/NFloatArray.h"
#include "foundation/NException.h"
#include "foundation/NNumericConstants.h"
#include "vectorkit/VectorKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Formula = double (*)(double i, double n, double attenuation);

double Hamming(double i, double n, double) {
    return 0.53836 - 0.46164 * std::cos(2.0 * std::numbers::pi * i / (n - 1.0));
}

double Cosine(double i, double n, double) {
    return std::sin(std::numbers::pi * i / (n - 1.0));
}

/// sin(x)/x over x = −1 .. 1 radians (not π x), so the ends keep sin(1) ≈ 0.84.
double Lanczos(double i, double n, double) {
    const double x = 2.0 * i / (n - 1.0) - 1.0;
    return std::fabs(x) < kNegligible ? 1.0 : std::sin(x) / x;
}

/// Standard deviation 0.4 of the half length.
double Gauss(double i, double n, double) {
    const double c = (n - 1.0) / 2.0;
    const double u = (i - c) / (0.4 * c);
    return std::exp(-0.5 * u * u);
}

/// Over N and N/2 with the fraction kept, so that the root's argument stays in 0 .. 1 for odd lengths.
double Kaiser(double i, double n, double attenuation) {
    const double beta = attenuation >= 20.0 ? 0.1102 * (attenuation - 8.7) : 0.0;
    const double d = i - n / 2.0;
    const double r = std::max(0.0, 1.0 - 4.0 * d * d / (n * n));
    return NBesselI0(beta * std::sqrt(r)) / NBesselI0(beta);
}

void Fill(std::vector<float>& values, int32_t n, double attenuation, Formula formula) {
    for (int32_t i = 0; i < n; ++i)
        values[i] = static_cast<float>(formula(i, n, attenuation));
}

/// How a type is computed: by its formula, or by the kit's window applied to ones (the kit refuses fewer
/// than three values and leaves the ones); neither for the rectangular window.
struct WindowRow {
    Formula formula;
    VkStatus (*kit)(float* values, int32_t n) noexcept;
};

/// By `NSignalWindowType`.
constexpr WindowRow kWindowRows[kSignalWindowTypeCount] = {
    {nullptr, nullptr},          {Hamming, nullptr}, {nullptr, vkWindowHann},
    {nullptr, vkWindowBlackman}, {Cosine, nullptr},  {Lanczos, nullptr},
    {nullptr, vkWindowBartlett}, {Gauss, nullptr},   {Kaiser, nullptr},
};

} // namespace

double NBesselI0(double x) noexcept {
    const double a = x / 2.0;
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k <= 25; ++k) {
        term *= a / k;
        sum += term * term;
        if (term * term <= 1e-8 * sum)
            break;
    }
    return sum;
}

void NComputeSignalWindow(NSignalWindow& window, int32_t length, NSignalWindowType type,
                          bool complementaryHalves) {
    const int32_t n = std::max<int32_t>(length, 0);
    window.type = type;
    window.length = n;
    window.values.assign(n, 1.0f);
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= kSignalWindowTypeCount)
        throw NException("Unknown signal window type.");
    std::vector<float>& w = window.values;
    const WindowRow& row = kWindowRows[index];
    if (row.kit != nullptr) {
        row.kit(w.data(), n);
    } else if (row.formula != nullptr && n > 1) {
        // A window of one value stays 1: the formulas over N − 1 would divide by zero there, and Kaiser's
        // would give its edge value.
        Fill(w, n, window.kaiserAttenuation, row.formula);
    }
    if (complementaryHalves) {
        const int32_t half = n / 2;
        for (int32_t i = 0; i < half; ++i)
            w[i] = 1.0f - w[i + half];
    }
    window.sum = NFloatArraySum(w.data(), n);
    window.energy = 0.0f;
    vkDotProduct(w.data(), w.data(), n, &window.energy);
}
