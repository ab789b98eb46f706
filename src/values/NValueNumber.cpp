/*
 * Implements ranged numbers for five stored types, plus a double that snaps to a step. Input
 * arrives in a wider type, is saturated into the stored type by Assign, and is then brought into
 * range by Validate, which the snapping class overrides. Display text goes through the format
 * pattern in both directions, while stored text is a plain number. Integer arithmetic runs in 64
 * bits or in double, so that steps and range widths cannot overflow the stored type.
 */
#include "values/NValueNumber.h"

#include "data/xml/NXMLItem.h"
#include "foundation/text/NFormatter.h"
#include "values/NRounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

long long SaturatingAdd(long long a, long long b) noexcept {
    long long sum;
    // Only operands of the same sign can overflow, so the sign of b alone tells which limit was
    // passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    return sum;
}

long long SaturatingMultiply(long long a, long long b) noexcept {
    long long product;
    // On overflow neither factor is zero, so differing signs mean the true product lies below the
    // minimum.
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<long long>::min()
                                  : std::numeric_limits<long long>::max();
    return product;
}

/// An integer of 64 bits saturated into `T`.
template <class T> T SaturateInteger(long long value) noexcept {
    // Clamping comes before the narrowing cast: 40000 becomes 32767 for short instead of wrapping
    // to a negative number.
    return static_cast<T>(
        std::clamp<long long>(value, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max()));
}

/// A number of any arithmetic type saturated into the stored type `T`.
template <class T, class V> T ToStored(V value) noexcept {
    if constexpr (std::is_floating_point_v<T>)
        return NSaturatingCast<T>(static_cast<double>(value));
    else
        return SaturateInteger<T>(static_cast<long long>(value));
}

/// Reads the number of a description key; false when the key is absent (or, for floating point, its number
/// is not finite).
template <class T> bool ReadKey(NXMLItem& item, const char* key, T& out) {
    if (!item.HasAttribute(key))
        return false;
    // GetAttribute takes no key, so it has to follow the HasAttribute call that found this one.
    NString text = item.GetAttribute();
    if constexpr (std::is_floating_point_v<T>) {
        double number = text.ToDouble();
        if (!std::isfinite(number))
            return false;
        out = NSaturatingCast<T>(number);
    } else {
        out = SaturateInteger<T>(text.ToInteger(10));
    }
    return true;
}

/// Whether a field begins with a number of the stored type: a sign ("-" only for integers), then a digit, or
/// for floating point a "." and a digit.
template <class T> bool BeginsWithNumber(const NString& field) {
    // The length test comes first, so an index past the end reads as "not a digit". For floating
    // point "-.5" and "+5" pass; for integers both fail.
    auto isDigit = [&](int32_t i) { return i < field.GetLength() && field[i] >= u'0' && field[i] <= u'9'; };
    int32_t i = 0;
    if (i < field.GetLength() && (field[i] == u'-' || (std::is_floating_point_v<T> && field[i] == u'+')))
        ++i;
    if (isDigit(i))
        return true;
    return std::is_floating_point_v<T> && i < field.GetLength() && field[i] == u'.' && isDigit(i + 1);
}

/// How a scan treats a field without a number.
enum class Field { MayBeEmpty, MustHoldNumber };

/// Scans `text` against `pattern` for exactly one number of the stored type; false when the scan does not
/// end with exactly one placeholder reached, or, with `Field::MustHoldNumber`, when the field holds no
/// number.
template <class T, class Wide>
bool ScanNumber(const NString& pattern, const NString& text, Wide& out, Field field = Field::MayBeEmpty) {
    NTextScanner scanner(pattern, text);
    if (field == Field::MustHoldNumber &&
        (scanner.GetReachedCount() != 1 || !BeginsWithNumber<T>(scanner.GetEntry(0).text)))
        return false;
    // Reads at the width of the stored type. `out` is written even when the result is false, so
    // callers must check the result before using it.
    if constexpr (std::is_floating_point_v<T>) {
        double number = 0;
        scanner.ReadDouble(number);
        out = NSaturatingCast<T>(number);
    } else if constexpr (std::is_same_v<T, short>) {
        int16_t number = 0;
        scanner.ReadInt16(number);
        out = number;
    } else if constexpr (std::is_same_v<T, int>) {
        int32_t number = 0;
        scanner.ReadInt32(number);
        out = number;
    } else {
        int64_t number = 0;
        scanner.ReadInt64(number);
        out = number;
    }
    return scanner.GetReachedCount() == 1;
}

} // namespace

template <class T>
NValueNumber<T>::NValueNumber(NValueRef<T> reference, Exchange minimum, Exchange maximum)
    : reference_(reference), minimum_(ToStored<T>(minimum)), maximum_(ToStored<T>(maximum)), fineStep_(1),
      coarseStep_(10), default_(0), format_("{0}") {
    // A NaN compares false with both bounds and would slip through ClampToRange, so it is replaced
    // first.
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(reference_.Get()))
            reference_.Set(minimum_);
    }
    ClampToRange();
    // Taken after clamping, so the initial default lies within the range.
    default_ = reference_.Get();
    if constexpr (std::is_floating_point_v<T>) {
        // A thousandth of the range: 0..200 gives a fine step of 0.2 and a coarse step of 2. An
        // empty or reversed range falls back to 1, so stepping does not stand still.
        T fine = (maximum_ - minimum_) * static_cast<T>(0.001);
        fineStep_ = fine > 0 ? fine : 1;
        coarseStep_ = fineStep_ * 10;
    } else {
        // The width is taken in double because maximum minus minimum may not fit the integer type.
        // 0..5000 gives steps 5 and 50; 0..100 would give 0.1 and so uses 1 and 10.
        double fine = (static_cast<double>(maximum_) - static_cast<double>(minimum_)) * 0.001;
        fineStep_ = fine >= 1 ? NSaturatingCast<T>(fine) : 1;
        coarseStep_ = SaturateInteger<T>(SaturatingMultiply(fineStep_, 10));
    }
}

template <class T> bool NValueNumber<T>::Set(Exchange value) {
    return AssignValidated(ToStored<T>(value));
}

// Leaves the value and both steps alone; the value meets the new range at the next validation.
template <class T> void NValueNumber<T>::SetRange(Exchange minimum, Exchange maximum) noexcept {
    minimum_ = ToStored<T>(minimum);
    maximum_ = ToStored<T>(maximum);
}

template <class T> void NValueNumber<T>::SetDefaultValue(Exchange value) noexcept {
    default_ = ToStored<T>(value);
}

template <class T> void NValueNumber<T>::SetFineStep(Exchange step) noexcept {
    fineStep_ = ToStored<T>(step);
}

template <class T> void NValueNumber<T>::SetCoarseStep(Exchange step) noexcept {
    coarseStep_ = ToStored<T>(step);
}

template <class T> bool NValueNumber<T>::Assign(Wide value) {
    T stored = ToStored<T>(value);
    T old = reference_.Get();
    // Done before the comparison, so the storage counts as assigned even when the value stays the
    // same.
    reference_.MarkAssigned();
    // NaN never equals itself; replacing a NaN by a NaN is no change.
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(old) && std::isnan(stored))
            return false;
    }
    if (stored == old)
        return false;
    reference_.Set(stored);
    return true;
}

// Compares the stored value before and after validation, so a request that is clamped or snapped
// back is no change: at a maximum of 10, setting 15 while the value is 10 returns false.
template <class T> bool NValueNumber<T>::AssignValidated(Wide value) {
    T before = reference_.Get();
    Assign(value);
    Validate();
    T after = reference_.Get();
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(before) && std::isnan(after))
            return false;
    }
    return after != before;
}

template <class T> void NValueNumber<T>::ClampToRange() {
    T value = reference_.Get();
    // The maximum is applied first and `value` is updated for the second test, so the minimum wins
    // when the bounds are reversed: with minimum 5 and maximum 3, a 4 becomes 3 and then 5.
    if (value > maximum_) {
        value = maximum_;
        reference_.Set(value);
    }
    if (value < minimum_)
        reference_.Set(minimum_);
}

template <class T> typename NValueNumber<T>::Wide NValueNumber<T>::ValueAtPosition(double position) const {
    if constexpr (std::is_floating_point_v<T>) {
        return minimum_ + (maximum_ - minimum_) * NSaturatingCast<T>(position);
    } else {
        double span = static_cast<double>(maximum_) - static_cast<double>(minimum_);
        // Adding 0.5 rounds to the nearest integer: in 0..10, position 0.26 gives 2.6 + 0.5 and so
        // 3. The sum saturates for positions far outside 0..1.
        return SaturatingAdd(minimum_, NSaturatingCast<long long>(span * position + 0.5));
    }
}

template <class T> void NValueNumber<T>::SetUnitSteps(double fine, double coarse) {
    fineStep_ = NSaturatingCast<T>(fine);
    coarseStep_ = NSaturatingCast<T>(coarse);
    double hundredth = (static_cast<double>(maximum_) - static_cast<double>(minimum_)) * 0.01;
    // Keeps a unit's usual step from being too big for a narrow range: with 0..10 and steps 1 and
    // 10, a hundredth is 0.1, so the steps become 0.1 and 1.
    if (hundredth < fine) {
        fineStep_ = NSaturatingCast<T>(hundredth);
        coarseStep_ = NSaturatingCast<T>(hundredth * 10);
    }
}

// Shared by FormatNumber and ParseText, so an empty format shows and reads the bare number alike.
template <class T> NString NValueNumber<T>::EffectiveFormat() const {
    return format_.IsEmpty() ? NString("{0}") : format_;
}

template <class T> NString NValueNumber<T>::FormatNumber(Wide value) const {
    NFormatter formatter(EffectiveFormat());
    if constexpr (std::is_floating_point_v<T>)
        formatter.Arg(static_cast<double>(value));
    else
        formatter.Arg(static_cast<long long>(value));
    return formatter.GetText();
}

template <class T> NString NValueNumber<T>::GetStorageText() const {
    if constexpr (std::is_floating_point_v<T>)
        return NDoubleToString(static_cast<double>(reference_.Get()), 6);
    else
        return NIntegerToString(reference_.Get(), 10, 0, u'0');
}

template <class T> void NValueNumber<T>::SetStorageText(const NString& text) {
    // Text without a leading number is refused here, so it leaves the value alone.
    if (!BeginsWithNumber<T>(text.Trimmed()))
        return;
    if constexpr (std::is_floating_point_v<T>) {
        double number = text.ToDouble();
        if (!std::isfinite(number))
            return;
        Assign(NSaturatingCast<T>(number));
    } else {
        Assign(SaturateInteger<T>(text.ToInteger(10)));
    }
    // Only the range is enforced, not the virtual Validate, so a stored value is not moved onto a
    // snap step.
    ClampToRange();
}

template <class T> bool NValueNumber<T>::SetDefault() {
    // The result tells whether the default differed from the old value, before validation has its
    // say.
    bool changed = Assign(default_);
    Validate();
    return changed;
}

template <class T> bool NValueNumber<T>::Store(NXMLItem& item) const {
    T value = reference_.Get();
    if constexpr (std::is_same_v<T, double>)
        item.SetAttributeDouble(GetStorageName(), value);
    else if constexpr (std::is_same_v<T, float>)
        item.SetAttributeFloat(GetStorageName(), value);
    else if constexpr (std::is_same_v<T, long long>)
        item.SetAttributeInt64(GetStorageName(), value);
    else
        item.SetAttributeInt(GetStorageName(), value);
    return true;
}

template <class T> void NValueNumber<T>::Load(NXMLItem& item) {
    // A missing attribute restores the default, whereas one that is present but unreadable keeps
    // the current value.
    if (!item.HasAttribute(GetStorageName())) {
        SetDefault();
        return;
    }
    Wide number = 0;
    // Uses the plain pattern rather than format_, so a changed display format does not affect
    // reading stored files.
    if (!ScanNumber<T>("{0}", item.GetAttribute(), number, Field::MustHoldNumber))
        return;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(number))
            return;
    }
    Assign(number);
    ClampToRange();
}

template <class T> void NValueNumber<T>::LoadDescription(NXMLItem& item) {
    NValue::LoadDescription(item);
    ReadKey(item, "min", minimum_);
    ReadKey(item, "max", maximum_);
    T number{};
    bool hasDefault = ReadKey(item, "default", number);
    if (hasDefault) {
        default_ = number;
        reference_.Set(number);
    }
    // The value overrides what "default" wrote but becomes the default only when that key is
    // absent: default 2 with value 5 leaves 5 as the value and 2 as the default.
    if (ReadKey(item, "value", number)) {
        reference_.Set(number);
        if (!hasDefault)
            default_ = number;
    }
    ReadKey(item, "inc", fineStep_);
    // StepAccelerated takes the smaller of the two steps, so a coarse step below the fine one
    // would cut it short. With "inc" 50 and a coarse step of 10, the coarse step rises to 50.
    if (!ReadKey(item, "maxinc", coarseStep_))
        coarseStep_ = std::max(coarseStep_, fineStep_);
    if (item.HasAttribute("format"))
        format_ = item.GetAttribute();
}

template <class T> NValueType NValueNumber<T>::GetValueType() const {
    return kIsInteger ? NValueType::Integer : NValueType::Floating;
}

template <class T> NString NValueNumber<T>::FormatText() const {
    return FormatNumber(reference_.Get());
}

template <class T> NString NValueNumber<T>::GetTextAtPosition(double position) const {
    if (!std::isfinite(position))
        position = 0;
    return FormatNumber(ValueAtPosition(position));
}

template <class T> bool NValueNumber<T>::ParseText(const NString& text) {
    Wide number = 0;
    // Scans with the display pattern, so text that GetText produced can be typed back; a failed
    // scan returns before the storage is touched.
    if (!ScanNumber<T>(EffectiveFormat(), text, number))
        return false;
    return AssignValidated(number);
}

template <class T> void NValueNumber<T>::Validate() {
    if constexpr (std::is_floating_point_v<T>) {
        // NaN has to go before the clamp, which cannot catch it. The minimum stands in when the
        // default is NaN as well.
        if (std::isnan(reference_.Get()))
            reference_.Set(std::isnan(default_) ? minimum_ : default_);
    }
    ClampToRange();
}

template <class T> bool NValueNumber<T>::StepAccelerated(int steps, int acceleration) {
    if constexpr (std::is_floating_point_v<T>) {
        // The step doubles with each repeat until the coarse step caps it: with steps 1 and 10,
        // accelerations 0 to 4 give 1, 2, 4, 8 and 10.
        T step = std::min(fineStep_ * NSaturatingCast<T>(std::ldexp(1.0, acceleration)), coarseStep_);
        return AssignValidated(reference_.Get() + static_cast<T>(steps) * step);
    } else {
        // The factor stays in double, so a high acceleration is capped by the coarse step before
        // anything is converted to an integer. A negative acceleration truncates to 0 and moves
        // nothing.
        double factor = std::trunc(std::ldexp(1.0, acceleration));
        double step = std::min(static_cast<double>(fineStep_) * factor, static_cast<double>(coarseStep_));
        long long delta = SaturatingMultiply(steps, NSaturatingCast<long long>(step));
        return AssignValidated(SaturatingAdd(reference_.Get(), delta));
    }
}

template <class T> bool NValueNumber<T>::StepFine(int steps) {
    if constexpr (std::is_floating_point_v<T>) {
        return AssignValidated(reference_.Get() + static_cast<T>(steps) * fineStep_);
    } else {
        // Four steps count as one fine step, with at least one for smaller moves: 3 gives 1, and
        // -8 with a fine step of 5 gives -10. Zero steps move nothing, because the direction is
        // then 0.
        long long count = std::max<long long>(std::llabs(steps) / 4, 1);
        long long direction = (steps > 0) - (steps < 0);
        long long delta = SaturatingMultiply(direction * count, fineStep_);
        return AssignValidated(SaturatingAdd(reference_.Get(), delta));
    }
}

template <class T> double NValueNumber<T>::GetNormalized() const {
    double span = static_cast<double>(maximum_) - static_cast<double>(minimum_);
    // A range of one value has no width to divide by, so its position is 0.
    if (span == 0)
        return 0;
    double position = (static_cast<double>(reference_.Get()) - static_cast<double>(minimum_)) / span;
    // Tested before the clamp, which would let a NaN through.
    if (std::isnan(position))
        return 0;
    return std::clamp(position, 0.0, 1.0);
}

template <class T> bool NValueNumber<T>::SetNormalized(double position) {
    if (!std::isfinite(position))
        return false;
    // ValueAtPosition does not limit the position, so one above 1 can pass the maximum until
    // Validate pulls it back.
    bool changed = Assign(ValueAtPosition(position));
    Validate();
    return changed;
}

template <class T> int NValueNumber<T>::GetStepCount() const {
    if constexpr (std::is_floating_point_v<T>) {
        return 0;
    } else {
        // Both ends count, so 0..10 has 11 positions. Working in double avoids overflow for wide
        // ranges; the result is capped at the largest int, and a reversed range gives no negative
        // count.
        double count = static_cast<double>(maximum_) - static_cast<double>(minimum_) + 1;
        return static_cast<int>(std::clamp(count, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
    }
}

// The member templates are defined in this source file, so a further stored type needs its own
// line here.
template class NValueNumber<double>;
template class NValueNumber<float>;
template class NValueNumber<short>;
template class NValueNumber<int>;
template class NValueNumber<long long>;

NValueStepDouble::NValueStepDouble(NValueRef<double> reference, double step, double minimum, double maximum)
    : NValueDouble(reference, minimum, maximum) {
    SetSnapStep(step);
    // Picks up the checked step, in which a step that is not finite has become 0; the general
    // steps from the base constructor then stay.
    step = step_;
    if (step == 0)
        return;
    fineStep_ = step;
    coarseStep_ = std::max(step * 10, step);
    double hundredth = (maximum_ - minimum_) * 0.01;
    if (step > hundredth) {
        fineStep_ = hundredth;
        coarseStep_ = hundredth * 10;
    }
}

// Keeps step_ and reciprocal_ in agreement, so change them only together. A step of 0 turns
// snapping off.
void NValueStepDouble::SetSnapStep(double step) noexcept {
    step_ = std::isfinite(step) ? step : 0;
    reciprocal_ = step_ != 0 ? 1 / step_ : 0;
}

void NValueStepDouble::LoadDescription(NXMLItem& item) {
    NValueDouble::LoadDescription(item);
    if (item.HasAttribute("step")) {
        SetSnapStep(item.GetAttribute().ToDouble());
    }
}

void NValueStepDouble::Validate() {
    // NaN becomes the default, which then snaps like any other value.
    if (std::isnan(reference_.Get()))
        NValueDouble::Validate();
    double q = reference_.Get() * reciprocal_;
    // A quotient that is not finite cannot be snapped, so the value goes on to the clamp as it is.
    if (step_ != 0 && std::isfinite(q)) {
        double lower = std::floor(q);
        // Halves go up for negative values too: with step 0.5, -1.25 gives q = -2.5, a floor of -3
        // and so -1.0.
        reference_.Set((q - lower >= 0.5 ? lower + 1 : lower) * step_);
    }
    // Clamping comes last because snapping can leave the range: with step 0.6 in 0..1, a 1 snaps
    // to 1.2 and returns to 1. The bounds are therefore reachable even when they are no multiple
    // of the step.
    ClampToRange();
}
