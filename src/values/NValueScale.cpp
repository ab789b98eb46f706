/*
 * Converts between the scale's position and the inner value's: a position going in is raised to
 * the power 2 or 4, and one coming out takes the matching root, so 0.5 on the square scale sets
 * the inner position 0.25.
 */
#include "values/NValueScale.h"

#include <algorithm>
#include <cmath>

namespace {

template <int Exponent> double Power(double position) noexcept {
    double square = position * position;
    return Exponent == 2 ? square : square * square;
}

} // namespace

template <int Exponent> NString NValueScalePower<Exponent>::GetTextAtPosition(double position) const {
    return inner_->GetTextAtPosition(Power<Exponent>(position));
}

template <int Exponent> double NValueScalePower<Exponent>::GetNormalized() const {
    // A negative inner position would make the root NaN.
    double inner = std::max(inner_->GetNormalized(), 0.0);
    return Exponent == 2 ? std::sqrt(inner) : std::pow(inner, 0.25);
}

template <int Exponent> bool NValueScalePower<Exponent>::SetNormalized(double position) {
    if (!std::isfinite(position))
        return false;
    return inner_->SetNormalized(Power<Exponent>(position));
}

template <int Exponent> bool NValueScalePower<Exponent>::StepFine(int steps) {
    // Even powers lose the sign, so without the clamp a step below 0 would raise the value again.
    return SetNormalized(std::clamp(GetNormalized() + steps * 0.001, 0.0, 1.0));
}

template class NValueScalePower<2>;
template class NValueScalePower<4>;
