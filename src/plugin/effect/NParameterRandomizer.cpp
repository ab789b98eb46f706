/*
 * Moves one parameter declaration by a random step, or draws it afresh when the amount is full.
 * NRandomizeDeclaration limits the amount, picks the arithmetic by declaration type and takes its
 * draws from the shared random state. The helpers turn a draw into a unit value, step a number
 * along its mapped scale and add integer steps. Clamping comes after the type's own arithmetic,
 * and a number's processing value is copied only after that.
 */
#include "plugin/effect/NParameterRandomizer.h"

#include "foundation/NNumericConstants.h"
#include "foundation/time/NRandom.h"
#include "plugin/effect/NParameterDeclaration.h"

#include <algorithm>
#include <cmath>

namespace {

/// One draw of the shared state as 0 ... 1.
double DrawUnit(uint32_t state) noexcept {
    return NRandomValue(state) / 32767.0;
}

bool SwitchesDraw(double amount) noexcept {
    // The small tolerance lets an amount that rounding left just short of 0.5 still count.
    return amount + kNegligible >= 0.5;
}

void RandomizeNumber(NParameterDeclaration::NumberPart& number, bool full, double amount, double n) noexcept {
    double u = n;
    if (!full) {
        const double span = number.maximum - number.minimum;
        // An empty range has no position to divide by; share 0 stands in, and the last line then
        // multiplies by a span of 0 and gives the minimum.
        const double share = span != 0.0 ? (number.value - number.minimum) / span : 0.0;
        // The step is taken on the unmapped scale, not on the value itself. From position 0.4,
        // amount 0.2 and n 0.75 give a step of +0.1, so u becomes 0.5.
        u = NUnmapNormalised(number.mapping, std::clamp(share, 0.0, 1.0)) + (2.0 * n - 1.0) * amount;
        u = std::clamp(u, 0.0, 1.0);
    }
    number.value = number.minimum + NMapNormalised(number.mapping, u) * (number.maximum - number.minimum);
}

/// `value` + `step`, both rounded into 32 bits without overflow.
int32_t AddStep(int32_t value, double step) noexcept {
    const double sum = static_cast<double>(value) + step;
    // The clamp has to come before the cast, because casting a double beyond the range of int32_t
    // is undefined.
    return static_cast<int32_t>(std::clamp(sum, -2147483648.0, 2147483647.0));
}

} // namespace

bool NIsFullRandomAmount(double amount) noexcept {
    return std::fabs(amount - 1.0) < kNegligible;
}

double NLimitRandomAmount(double amount) noexcept {
    // NaN moves nothing; the step's size is bounded by the full range.
    return std::isnan(amount) ? 0.0 : std::clamp(amount, 0.0, 1.0);
}

void NRandomizeDeclaration(NParameterDeclaration& declaration, bool force, double amount) {
    if (!force && !declaration.HasFlag(NParameterFlag::kRandomizable))
        return;
    amount = NLimitRandomAmount(amount);
    const bool full = NIsFullRandomAmount(amount);
    switch (declaration.type) {
    case NDeclarationType::Number: {
        RandomizeNumber(declaration.number, full, amount, DrawUnit(NRandom32()));
        if (declaration.HasFlag(NParameterFlag::kWholeNumber))
            declaration.number.value = NRoundHalfUp(declaration.number.value);
        break;
    }
    case NDeclarationType::Integer: {
        auto& integer = declaration.integer;
        const double n = DrawUnit(NRandom32());
        // Subtracted as double, since the full 32-bit range does not fit into an int32_t.
        const double span = static_cast<double>(integer.maximum) - integer.minimum;
        // For a range of 0 to 10 and n 0.74, a full amount gives 7, while amount 0.2 adds 0.96,
        // rounded to 1.
        if (full)
            integer.value = AddStep(0, NRoundHalfUp(n * span + integer.minimum));
        else
            integer.value = AddStep(integer.value, NRoundHalfUp(amount * span * (2.0 * n - 1.0)));
        break;
    }
    case NDeclarationType::List: {
        auto& list = declaration.list;
        const double n = DrawUnit(NRandom32());
        // When n is 1 the floor gives count, one past the last index; the Clamp at the end has to
        // bring it back.
        if (full)
            list.index = AddStep(0, std::floor(n * list.count));
        else
            list.index = AddStep(list.index, NRoundHalfUp(amount * list.count * (2.0 * n - 1.0)));
        break;
    }
    case NDeclarationType::Switch:
        if (SwitchesDraw(amount))
            declaration.toggle.value = (NRandomValue(NRandom32()) & 1) != 0;
        break;
    case NDeclarationType::GroupStart:
        if (declaration.group.enable != nullptr && SwitchesDraw(amount))
            *declaration.group.enable = (NRandomValue(NRandom32()) & 1) != 0;
        break;
    default:
        break;
    }
    declaration.Clamp();
    if (declaration.type == NDeclarationType::Number)
        declaration.number.processingValue = declaration.number.value;
}
