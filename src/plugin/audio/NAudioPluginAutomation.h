#pragma once

#include "foundation/NNumericConstants.h"
#include "foundation/text/NString.h"

#include <cmath>
#include <cstdint>

/// Kinds of parameter as hosts see them (`GetParameterType`).
enum class NParameterType : int32_t {
    /// A continuous number.
    Number = 1,
    Integer = 2,
    Enumeration = 3,
    /// Two states; hosts show it with one step.
    Switch = 4,
};

/// The parameter interface shared by a plug-in and its automation adapters, layered over `Base`.
///
/// A host sees parameters as one flat list whose values are normalised to 0 ... 1. The plug-in answers
/// with global indices and hands each call to the automation adapter that covers the index; an adapter
/// answers with its local indices 0 ... count - 1. The defaults give a bare parameter: value 0, empty
/// texts, a continuous number with the default 0.5. An index outside the range answers these defaults
/// and sets nothing.
///
/// `silent` set on `SetParameter` means that the change neither notifies the effect nor refreshes the
/// editor (randomisation, sub-block interpolation); hosts pass false.
template <class Base> class NAudioPluginAutomation : public Base {
public:
    using Base::Base;
    ~NAudioPluginAutomation() override = default;

    virtual int32_t GetParameterCount() const { return 0; }
    /// Lets the effect take over changed parameter values.
    virtual void UpdateFromParameters() {}
    virtual void SetParameter(int32_t index, double value, bool silent) {
        (void)index;
        (void)value;
        (void)silent;
    }
    /// Sets unless `value` is within 1e-50 of the current value; a NaN difference sets.
    virtual void SetParameterIfChanged(int32_t index, double value, bool silent) {
        if (!(std::fabs(value - GetParameter(index)) < kNegligible))
            SetParameter(index, value, silent);
    }
    /// 0 ... 1.
    virtual double GetParameter(int32_t index) const {
        (void)index;
        return 0.0;
    }
    virtual NString GetParameterName(int32_t index) const {
        (void)index;
        return NString();
    }
    /// The text that identifies the parameter in stored data.
    virtual NString GetParameterID(int32_t index) const { return GetParameterName(index); }
    virtual NString GetParameterGroup(int32_t index) const {
        (void)index;
        return NString();
    }
    /// The display text of the current value.
    virtual NString GetParameterValueName(int32_t index) const {
        (void)index;
        return NString();
    }
    /// The display text of the normalised `value`.
    virtual NString GetParameterValueNameFrom01(int32_t index, double value) const {
        (void)index;
        (void)value;
        return NString();
    }
    /// The normalised value that `text` stands for; the default reads the leading decimal number.
    virtual double ParseParameterValueName(int32_t index, const NString& text) const {
        (void)index;
        return text.ToDouble();
    }
    virtual NString GetParameterUnitsName(int32_t index) const {
        (void)index;
        return NString();
    }
    /// Whether the parameter glides across the sub-blocks of a long host block.
    virtual bool IsParameterInterpolated(int32_t index) const {
        (void)index;
        return false;
    }
    /// Told before a glide sets its first value (true), and at its end, once every glided parameter is back
    /// at its target (false): an adapter whose values constrain each other (curve points limited by their
    /// neighbours) keeps its exact state at the start and restores it at the end.
    virtual void SetParameterInterpolating(int32_t index, bool on) {
        (void)index;
        (void)on;
    }
    /// An `NParameterType` as its number.
    virtual int32_t GetParameterType(int32_t index) const {
        (void)index;
        return static_cast<int32_t>(NParameterType::Number);
    }
    /// 0 ... 1.
    virtual double GetParameterDefaultValue(int32_t index) const {
        (void)index;
        return 0.5;
    }
};
