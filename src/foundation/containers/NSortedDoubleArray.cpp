#include "foundation/containers/NSortedDoubleArray.h"

#include "foundation/NNumericConstants.h"

#include <cmath>

namespace {

int CompareWithTolerance(double a, double b) noexcept {
    if (a - b > kNegligible)
        return 1;
    if (b - a > kNegligible)
        return -1;
    return 0;
}

bool IsWithinTolerance(double a, double b) noexcept {
    return std::fabs(a - b) <= kNegligible;
}

} // namespace

void NSortedDoubleArray::Sort() {
    NList::Sort(CompareWithTolerance);
}

int32_t NSortedDoubleArray::FindInterval(double x, bool upper) const noexcept {
    int32_t low = 0;
    int32_t high = GetCount() - 1;
    if (high < low)
        return -1;
    if (high == low)
        return 0;
    const double* items = Data();
    if (items[low] >= x - kNegligible)
        return low;
    if (items[high] < x - kNegligible || IsWithinTolerance(items[high], x))
        return high;
    while (high - low > 1) {
        int32_t middle = low + (high - low) / 2;
        if (IsWithinTolerance(items[middle], x))
            return middle;
        if (items[middle] < x)
            low = middle;
        else
            high = middle;
    }
    return upper ? high : low;
}
