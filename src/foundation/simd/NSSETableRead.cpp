#include "foundation/simd/NSSETableRead.h"

namespace {

constexpr double kInt16Scale = 1.0 / 32768.0;

/// The index of a position: truncated, kept within 0 .. lastIndex so that every read stays in the table.
int IndexOf(double position, int lastIndex) {
    if (!(position > 0.0))
        return 0;
    if (position >= lastIndex)
        return lastIndex;
    return static_cast<int>(position);
}

template <class Sample> double Cubic(const Sample* t, int i, double f) {
    const double before = t[i - 1];
    const double at = t[i];
    const double next = t[i + 1];
    const double after = t[i + 2];
    const double m1 = (next - before) * 0.5;
    const double m2 = (after - at) * 0.5;
    const double a = 2.0 * at - 2.0 * next + m1 + m2;
    const double b = a + m1 + at - next;
    return ((a * f - b) * f + m1) * f + at;
}

/// Runs `value(i, f)` at each position and stores it as float.
template <class Value>
void ReadTable(const double* start, const double* step, int n, float* dst, int lastIndex, Value value) {
    double position = *start;
    const double increment = *step;
    for (int k = 0; k < n; ++k) {
        const int i = IndexOf(position, lastIndex);
        dst[k] = static_cast<float>(value(i, position - i));
        position += increment;
    }
}

} // namespace

void NSSECubicTableReadFloat(const double* start, const double* step, int n, const float* table, float* dst,
                             int lastIndex) {
    ReadTable(start, step, n, dst, lastIndex, [table](int i, double f) { return Cubic(table, i, f); });
}

void NSSECubicTableReadInt16(const double* start, const double* step, int n, const int16_t* table, float* dst,
                             int lastIndex) {
    ReadTable(start, step, n, dst, lastIndex,
              [table](int i, double f) { return Cubic(table, i, f) * kInt16Scale; });
}

void NSSELinearTableReadInt16(const double* start, const double* step, int n, const int16_t* table,
                              float* dst, int lastIndex) {
    ReadTable(start, step, n, dst, lastIndex,
              [table](int i, double f) { return ((1.0 - f) * table[i] + f * table[i + 1]) * kInt16Scale; });
}
