/*
 * Reads and writes pairs of numbers as text and scales vectors to unit length. Both readers try a
 * comma as separator first and fall back to a semicolon when the scan does not reach two fields.
 */
#include "values/NVector2D.h"

#include "foundation/text/NFormatter.h"

#include <cmath>

namespace {

/// Reads two integers separated as `pattern` says; whether the scan reached both.
bool ReadPair(const NString& pattern, const NString& text, int& x, int& y) {
    NTextScanner scanner(pattern, text);
    int32_t first = 0;
    int32_t second = 0;
    // A target is written only when its number was read, so the caller's value survives otherwise.
    if (scanner.ReadInt32(first))
        x = first;
    if (scanner.ReadInt32(second))
        y = second;
    return scanner.GetReachedCount() == 2;
}

} // namespace

template <> NString NVector2DT<int>::ToText() const {
    return NFormatter("{0.6},{1.6}").Arg(x).Arg(y).GetText();
}

template <> void NVector2DT<int>::FromText(const NString& text) {
    // Coordinates that neither pattern reads stay 0.
    x = 0;
    y = 0;
    if (!ReadPair("{0},{1}", text, x, y))
        ReadPair("{0};{1}", text, x, y);
}

NVector2DT<double> NNormalizeVector2D(NVector2DT<double> v) noexcept {
    double square = v.x * v.x + v.y * v.y;
    // The zero vector has no direction and would divide by zero; (3, 4) gives 25, then 0.2, then
    // (0.6, 0.8).
    if (square == 0)
        return v;
    double inverse = 1 / std::sqrt(square);
    return {inverse * v.x, inverse * v.y};
}

NVector2DT<double> NVector2DFromText(const NString& text) {
    NTextScanner scanner("{0},{1}", text);
    if (scanner.GetReachedCount() != 2)
        scanner = NTextScanner("{0};{1}", text);
    return {scanner.GetEntry(0).text.ToDouble(), scanner.GetEntry(1).text.ToDouble()};
}
