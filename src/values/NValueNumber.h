#pragma once

#include "values/NValue.h"
#include "values/NValueRef.h"

#include <type_traits>

/// A number with a range, a default, a fine and a coarse step and a "{0}" format text.
///
/// `T` is the stored type: double, float (all arithmetic of the value in single precision), or a 16-, 32-
/// or 64-bit signed integer (arithmetic in 64 bits, results saturated to `T` before they are stored).
/// Numbers are exchanged as `Exchange`: double for the floating-point types, int for int and short, long
/// long for long long.
///
/// The display text is the format filled with the value ("{0}" shows a double with 4 decimals); user text
/// is read by scanning it against the same format. A value whose format is empty is shown and read as with
/// "{0}". The normalised position is linear in the range.
///
/// Legal set: minimum..maximum; a floating-point NaN stands for "no number" and becomes the default.
template <class T> class NValueNumber : public NValue {
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, float> || std::is_same_v<T, short> ||
                  std::is_same_v<T, int> || std::is_same_v<T, long long>);

public:
    using Exchange = std::conditional_t<std::is_floating_point_v<T>, double,
                                        std::conditional_t<(sizeof(T) <= sizeof(int)), int, long long>>;
    static constexpr bool kIsInteger = std::is_integral_v<T>;

    /// The value is clamped into minimum..maximum (a NaN becomes the minimum) and becomes the default. The
    /// fine step is (maximum - minimum) x 0.001, truncated for integers, or 1 when that is not above 0; the
    /// coarse step is ten fine steps. The format is "{0}".
    NValueNumber(NValueRef<T> reference, Exchange minimum, Exchange maximum);
    /// Own storage holding 0, range 0..100.
    NValueNumber() : NValueNumber(NValueRef<T>(), 0, 100) {}

    T Get() const noexcept { return reference_.Get(); }
    /// Sets and validates the value; whether the stored value changed.
    bool Set(Exchange value);
    /// Points the value at other storage (an owner's variable, or storage of its own). Neither the range
    /// nor the default changes, and the value found there is not validated.
    void SetReference(NValueRef<T> reference) noexcept { reference_ = reference; }
    bool IsBound() const noexcept { return reference_.IsBound(); }

    Exchange GetMinimum() const noexcept { return minimum_; }
    Exchange GetMaximum() const noexcept { return maximum_; }
    /// Changes the range; the steps are not recomputed and the value is not validated.
    void SetRange(Exchange minimum, Exchange maximum) noexcept;
    Exchange GetDefaultValue() const noexcept { return default_; }
    void SetDefaultValue(Exchange value) noexcept;
    Exchange GetFineStep() const noexcept { return fineStep_; }
    void SetFineStep(Exchange step) noexcept;
    Exchange GetCoarseStep() const noexcept { return coarseStep_; }
    void SetCoarseStep(Exchange step) noexcept;
    const NString& GetFormat() const noexcept { return format_; }
    void SetFormat(const NString& format) noexcept { format_ = format; }

    /// Floating point: fixed notation with 6 decimals; integers: decimal.
    NString GetStorageText() const override;
    /// Reads a stored text as one number: a text that does not begin with a number (after blanks), or a
    /// number that is not finite, leaves the value unchanged; any other number is clamped into the range
    /// (no snapping).
    void SetStorageText(const NString& text) override;
    /// Restores the default and validates; whether the default differed from the stored value.
    bool SetDefault() override;
    /// double: at most 12 significant digits; float: fixed notation with 6 decimals; integers: decimal.
    bool Store(NXMLItem& item) const override;
    /// Reads the attribute named by the storage name as one number. A text that does not begin with a
    /// number, or a number that is not finite, leaves the value unchanged; any other number is clamped
    /// into the range, without further validation (no snapping). A missing attribute restores the default.
    void Load(NXMLItem& item) override;

    /// "id", then, each when present and in this order: "min", "max", "default" (also sets the value),
    /// "value" (also the default when "default" is absent), "inc" (fine step), "maxinc" (coarse step; when
    /// absent the coarse step is raised to the fine step if smaller), "format". Floating-point keys whose
    /// number is not finite are ignored. The steps are not recomputed and the value is not validated.
    void LoadDescription(NXMLItem& item) override;
    NValueType GetValueType() const override;
    NString FormatText() const override;
    /// The format filled with minimum + (maximum - minimum) x position (integers rounded half up).
    NString GetTextAtPosition(double position) const override;
    /// Scans the text against the format for exactly one number; stores and validates it. The floating-point
    /// readers read a field without a number as 0; the 16- and 32-bit readers refuse it, the 64-bit one
    /// reads it as 0.
    bool ParseText(const NString& text) override;
    /// NaN becomes the default (the minimum when the default is NaN as well); then a value above the
    /// maximum becomes the maximum, and one below the minimum the minimum.
    void Validate() override;
    /// Step = fine step x 2^acceleration (integers: 2^acceleration truncated), at most the coarse step.
    bool StepAccelerated(int steps, int acceleration) override;
    /// Floating point: `steps` fine steps. Integers: |steps| / 4 (at least 1) fine steps in the direction of
    /// `steps`, so that fast wheel turns move faster.
    bool StepFine(int steps) override;
    /// (value - minimum) / (maximum - minimum) kept in 0..1; 0 for an empty range.
    double GetNormalized() const override;
    /// Value = minimum + (maximum - minimum) x position (integers rounded half up), then validated; whether
    /// it differed from the stored value before validation.
    bool SetNormalized(double position) override;
    /// Floating point: 0 (continuous). Integers: maximum - minimum + 1.
    int GetStepCount() const override;

protected:
    /// The arithmetic type: `T` itself for floating point, 64 bits for integers.
    using Wide = std::conditional_t<std::is_floating_point_v<T>, T, long long>;

    /// Writes `value` (saturated to `T`) when it differs from the stored value, marks the storage assigned;
    /// whether it differed.
    bool Assign(Wide value);
    /// `Assign`, then `Validate`; whether the stored value now differs from the one before.
    bool AssignValidated(Wide value);
    /// Clamps the stored value into the range: above the maximum to the maximum, then below the minimum to
    /// the minimum.
    void ClampToRange();
    /// The value on the linear scale at `position` (integers rounded half up); saturates, NaN-free for a
    /// finite position.
    Wide ValueAtPosition(double position) const;
    /// Sets the fine and coarse steps of a unit; when a hundredth of the range is smaller than the fine
    /// step, the fine step becomes that hundredth and the coarse step ten of them.
    void SetUnitSteps(double fine, double coarse);
    /// The format, or "{0}" when it is empty.
    NString EffectiveFormat() const;
    /// Formats one number with the value's format.
    NString FormatNumber(Wide value) const;

    NValueRef<T> reference_;
    T minimum_;
    T maximum_;
    T fineStep_;
    T coarseStep_;
    T default_;
    NString format_;
};

extern template class NValueNumber<double>;
extern template class NValueNumber<float>;
extern template class NValueNumber<short>;
extern template class NValueNumber<int>;
extern template class NValueNumber<long long>;

using NValueDouble = NValueNumber<double>;
using NValueFloat = NValueNumber<float>;
using NValueInt16 = NValueNumber<short>;
using NValueInt = NValueNumber<int>;
using NValueInt64 = NValueNumber<long long>;

/// A double snapped to a grid of `step`: `Validate` rounds the value to the nearest multiple of the step,
/// halves going up, before it clamps it into the range (a NaN first becomes the default, which snaps as
/// well). A step of 0 does not snap.
class NValueStepDouble : public NValueDouble {
public:
    /// The number's constructor; then the fine step becomes the step and the coarse step ten steps (the
    /// step itself when that is larger, for a negative step); a step above a hundredth of the range gives a
    /// fine step of that hundredth and a coarse step of ten of them. A step of 0 keeps the number's steps.
    NValueStepDouble(NValueRef<double> reference, double step, double minimum, double maximum);
    /// Own storage holding 0, range 0..100, step 0.01.
    NValueStepDouble() : NValueStepDouble(NValueRef<double>(), 0.01, 0, 100) {}

    double GetSnapStep() const noexcept { return step_; }
    /// Changes the grid; the steps and the value stay as they are. A step that is not finite counts as 0.
    void SetSnapStep(double step) noexcept;

    /// The number's keys, then "step".
    void LoadDescription(NXMLItem& item) override;
    void Validate() override;

private:
    double step_ = 0;
    /// 1 / step, to snap by multiplication; 0 for a step of 0.
    double reciprocal_ = 0;
};
