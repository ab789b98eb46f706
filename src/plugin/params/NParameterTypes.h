#pragma once

#include "plugin/params/NParameterBase.h"

#include <cstdint>

// The wrappers of the five declaration types, one template per type over either family
// (`ParameterBase` for an effect's own declarations, `ParameterBaseCustom` for those of other objects).
//
// Each maps between the host's normalised value (0 ... 1) and the declared value, formats and parses
// value texts, and keeps no value of its own: the value lives in the declaration. `SetParameter` clamps
// its value into 0 ... 1 and ignores NaN. Formatting and parsing work on a temporary copy of the
// declaration, so they never change the parameter. Index 0 is the only valid local index; any other
// answers the adapter defaults and sets nothing. The wrappers take no lock: callers hold the plug-in's.

/// A number (declaration type 1), linear, square or fourth-power mapped.
template <class Base> class ParameterFloatT : public Base {
public:
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetParameter(int32_t index) const override;
    NString GetParameterValueName(int32_t index) const override;
    NString GetParameterValueNameFrom01(int32_t index, double value) const override;
    double ParseParameterValueName(int32_t index, const NString& text) const override;
    int32_t GetParameterType(int32_t index) const override;
    double GetParameterDefaultValue(int32_t index) const override;
    bool IsParameterInterpolated(int32_t index) const override;
    /// Starts or ends a glide: the interpolation value takes the value, and while on, sets go there.
    void SetParameterInterpolating(int32_t index, bool on) override;
};

/// An integer (type 2): the normalised value rounds half up to the nearest integer of the range.
template <class Base> class ParameterIntT : public Base {
public:
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetParameter(int32_t index) const override;
    NString GetParameterValueName(int32_t index) const override;
    NString GetParameterValueNameFrom01(int32_t index, double value) const override;
    double ParseParameterValueName(int32_t index, const NString& text) const override;
    int32_t GetParameterType(int32_t index) const override;
    double GetParameterDefaultValue(int32_t index) const override;
    bool IsParameterInterpolated(int32_t index) const override;
    void SetParameterInterpolating(int32_t index, bool on) override;
};

/// A list (type 3): index i of n stands at i / (n − 1); a set takes the nearest index.
template <class Base> class ParameterEnumT : public Base {
public:
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetParameter(int32_t index) const override;
    NString GetParameterValueName(int32_t index) const override;
    NString GetParameterValueNameFrom01(int32_t index, double value) const override;
    /// The entry named by the text, without regard to case; the first entry for an unknown name.
    double ParseParameterValueName(int32_t index, const NString& text) const override;
    int32_t GetParameterType(int32_t index) const override;
    double GetParameterDefaultValue(int32_t index) const override;
};

/// A switch (type 4): on from 0.5; shown as "On" and "Off".
template <class Base> class ParameterBoolT : public Base {
public:
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetParameter(int32_t index) const override;
    NString GetParameterValueName(int32_t index) const override;
    NString GetParameterValueNameFrom01(int32_t index, double value) const override;
    /// "On" or "Off" (without regard to case), else the leading decimal number.
    double ParseParameterValueName(int32_t index, const NString& text) const override;
    int32_t GetParameterType(int32_t index) const override;
    /// 1 for a switch declared on, 0 for one declared off.
    double GetParameterDefaultValue(int32_t index) const override;
};

/// A group start with its on/off switch (type 5), which lives in the effect; shown as a switch. A group
/// without a switch has no wrapper.
template <class Base> class ParameterGroupT : public Base {
public:
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetParameter(int32_t index) const override;
    NString GetParameterValueName(int32_t index) const override;
    NString GetParameterValueNameFrom01(int32_t index, double value) const override;
    double ParseParameterValueName(int32_t index, const NString& text) const override;
    int32_t GetParameterType(int32_t index) const override;
    double GetParameterDefaultValue(int32_t index) const override;
    /// Repaints the main panel as a whole: the switch shows or hides the group's controls.
    void UpdateControl() override;
};

extern template class ParameterFloatT<ParameterBase>;
extern template class ParameterIntT<ParameterBase>;
extern template class ParameterEnumT<ParameterBase>;
extern template class ParameterBoolT<ParameterBase>;
extern template class ParameterGroupT<ParameterBase>;
extern template class ParameterFloatT<ParameterBaseCustom>;
extern template class ParameterIntT<ParameterBaseCustom>;
extern template class ParameterEnumT<ParameterBaseCustom>;
extern template class ParameterBoolT<ParameterBaseCustom>;

/// The value text function that the parameter panels give a value control: calls the declaration's text
/// function with `text` (formatting with the empty text, parsing otherwise); the empty text when the
/// declaration has none.
NString NParameterRecordTextThunk(NParameterDeclaration& declaration, const NString& text);
