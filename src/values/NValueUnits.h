#pragma once

#include "values/NUnitTexts.h"
#include "values/NValueNumber.h"

#include <cmath>
#include <optional>
#include <utility>

/// A number that knows its unit: it changes only its display text, its reading of user text and the text
/// at a position, through the unit's traits row:
///
/// - `static NString ToText(double)`: the display text of a value;
/// - `static std::optional<double> FromText(const NString&)`: the value a user text stands for, or nothing
///   when the text is refused; readings that are not finite are refused;
/// - optionally `static double AtPosition(double)`: how the value at a position is rounded before it is
///   shown;
/// - optionally `kFineStep` and `kCoarseStep`: the steps set at construction (a hundredth of the range,
///   and ten of them, when that is smaller).
///
/// Readings store, mark the value assigned, validate and report whether the value changed, as every
/// reading does.
template <class Base, class Unit> class NValueUnit : public Base {
public:
    template <class... Arguments>
    explicit NValueUnit(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...) {
        if constexpr (requires { Unit::kFineStep; })
            this->SetUnitSteps(Unit::kFineStep, Unit::kCoarseStep);
    }

    NString FormatText() const override { return Unit::ToText(this->Get()); }

    NString GetTextAtPosition(double position) const override {
        double value = this->ValueAtPosition(std::isfinite(position) ? position : 0);
        if constexpr (requires { Unit::AtPosition(value); })
            value = Unit::AtPosition(value);
        return Unit::ToText(value);
    }

    bool ParseText(const NString& text) override {
        std::optional<double> value = Unit::FromText(text);
        if (!value || !std::isfinite(*value))
            return false;
        return this->AssignValidated(*value);
    }
};

// Traits rows of the units.

struct NPercentsUnit {
    static NString ToText(double fraction) { return NPercentsToText(fraction); }
    static std::optional<double> FromText(const NString& text) { return NPercentsFromText(text); }
};

struct NVolumeUnit {
    static NString ToText(double gain) { return NVolumeToText(gain); }
    static std::optional<double> FromText(const NString& text) { return NVolumeFromText(text); }
    static constexpr double kFineStep = 0.0004f;
    static constexpr double kCoarseStep = 0.1f;
};

struct NPanUnit {
    static NString ToText(double pan) { return NPanToText(pan); }
    static std::optional<double> FromText(const NString& text) { return NPanFromText(text); }
    /// Positions are shown in single precision, so that the ends show whole percents.
    static double AtPosition(double pan) { return static_cast<float>(pan); }
    static constexpr double kFineStep = 0.01f;
    static constexpr double kCoarseStep = 0.1f;
};

struct NFrequencyUnit {
    static NString ToText(double hertz) { return NFrequencyToText(hertz); }
    static std::optional<double> FromText(const NString& text) { return NFrequencyFromText(text); }
};

/// Values that hold log10 of a frequency in Hz; a frequency of 0 or less is refused.
struct NLog10FrequencyUnit {
    static NString ToText(double exponent) { return NLog10FrequencyToText(exponent); }
    static std::optional<double> FromText(const NString& text);
};

/// Values in seconds, shown and typed in milliseconds.
struct NMillisecondsUnit {
    static NString ToText(double seconds) { return NTimeToMillisecondsText(seconds); }
    static std::optional<double> FromText(const NString& text) { return NMillisecondsFromText(text); }
};

/// Values that hold a fraction of a full turn, shown and typed in degrees.
struct NDegreesUnit {
    static NString ToText(double fraction) { return NDegreesToText(fraction); }
    static std::optional<double> FromText(const NString& text) { return NDegreesFromText(text); }
};

// The unit values. Each takes the arguments of its base: (reference, minimum, maximum), and for the stepped
// percentage (reference, step, minimum, maximum).

/// A fraction (1 = 100 %) shown in percent.
class NValuePercents final : public NValueUnit<NValueDouble, NPercentsUnit> {
public:
    using NValueUnit::NValueUnit;
};

/// A fraction snapped to a grid, shown in percent.
class NValueStepPercents final : public NValueUnit<NValueStepDouble, NPercentsUnit> {
public:
    using NValueUnit::NValueUnit;
};

/// A linear gain shown in decibels; its position is linear in the gain.
class NValueVolume final : public NValueUnit<NValueDouble, NVolumeUnit> {
public:
    using NValueUnit::NValueUnit;
};

/// A pan position, negative to the left, shown as "30% left" or "center".
class NValuePan final : public NValueUnit<NValueDouble, NPanUnit> {
public:
    using NValueUnit::NValueUnit;
};

/// A frequency in Hz on a linear position.
class NValueFrequencyLinear final : public NValueUnit<NValueDouble, NFrequencyUnit> {
public:
    using NValueUnit::NValueUnit;
    /// The number's own text at a position (the format filled with the linear value).
    NString GetTextAtPosition(double position) const override {
        return NValueDouble::GetTextAtPosition(position);
    }
};

/// log10 of a frequency in Hz, shown and typed as the frequency.
class NValueFrequencyLog final : public NValueUnit<NValueDouble, NLog10FrequencyUnit> {
public:
    using NValueUnit::NValueUnit;
};

/// A time in seconds shown in milliseconds.
class NValueTimeMS final : public NValueUnit<NValueDouble, NMillisecondsUnit> {
public:
    using NValueUnit::NValueUnit;
};

/// A fraction of a full turn shown in degrees.
class NValueDegreesFrom01 final : public NValueUnit<NValueDouble, NDegreesUnit> {
public:
    using NValueUnit::NValueUnit;
};

/// A frequency in Hz on a logarithmic position, so that fine steps move by a constant ratio. Fine step 1 Hz,
/// coarse step 100 Hz. The range must be positive.
class NValueFrequency final : public NValueUnit<NValueDouble, NFrequencyUnit> {
public:
    NValueFrequency(NValueRef<double> reference, double minimum, double maximum);

    /// (log10(value) - log10(minimum)) / (log10(maximum) - log10(minimum)), not clamped; 1 for an empty
    /// range.
    double GetNormalized() const override;
    /// Value = 10^(log10(minimum) + (log10(maximum) - log10(minimum)) x position), then validated.
    bool SetNormalized(double position) override;
    /// Moves the position by `steps` thousandths, kept in 0..1.
    bool StepFine(int steps) override;
    NString GetTextAtPosition(double position) const override;

private:
    double FrequencyAt(double position) const;
};

/// A gain in decibels with the format "{+0.2} dB".
class NValueGain final : public NValueDouble {
public:
    NValueGain(NValueRef<double> reference, double minimum, double maximum);
};

/// A pitch with the format "{0;+.02}", fine step 0.1, coarse step 1.
class NValuePitch final : public NValueDouble {
public:
    NValuePitch(NValueRef<double> reference, double minimum, double maximum);
};

/// A blend position 0..15 between the signal generator's shapes, shown as the blend of two shape names.
/// Typed text is read as the number. The names must outlive the value.
class NValueSignalGeneratorShape final : public NValueDouble {
public:
    NValueSignalGeneratorShape(NValueRef<double> reference, double minimum, double maximum,
                               NShapeNames names);

    NString FormatText() const override;
    /// The blend at shape 15 x position, whatever the range.
    NString GetTextAtPosition(double position) const override;

private:
    NShapeNames names_;
};

/// A MIDI note number shown as its name and octave ("C5" for 60). Typed text is read as the number.
class NValueMIDINote final : public NValueInt {
public:
    using NValueInt::NValueInt;

    NString FormatText() const override;
    /// The name of note `index` itself; empty outside 0..127.
    NString GetStepText(int index) const override;
};

/// An exponent n shown as 2^n (of its low five bits); typed text is read as the power and gives the number
/// of halvings down to 1 (1024 gives 10, 1000 gives 9, 1 or less gives 0).
class NValue2Pow final : public NValueInt {
public:
    using NValueInt::NValueInt;

    NString FormatText() const override;
    NString GetTextAtPosition(double position) const override;
    bool ParseText(const NString& text) override;
};
