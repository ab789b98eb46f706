#include "hosts/common/NHostTimeInfo.h"

#include <cmath>

double NRoundBarStart(double barStart, int32_t denominator) noexcept {
    const int32_t q = denominator / 4 >= 1 ? denominator / 4 : 1;
    const double x = static_cast<double>(q) * barStart;
    double n = std::floor(x);
    if (x - n >= 0.5)
        n += 1.0;
    return n / static_cast<double>(q);
}

bool NIsValidCycle(double start, double end) noexcept {
    return end - 1e-20 > start;
}
