/*
 * Adapts an ADSR to the normalised 0 ... 1 parameters of a host. An index first resolves to a
 * kind, and the kind picks the formula for storing, reading, showing and parsing, so these
 * conversions must change together. The live values stay in the ADSR, except for the reserved
 * index, whose value is kept here. A set converts its input, writes it to the ADSR, regenerates
 * the curve and then notifies, all under the plug-in lock.
 */
#include "plugin/special/NADSRParameters.h"

#include "dsp/envelope/NADSR.h"
#include "foundation/text/NFormatter.h"
#include "foundation/time/NRandom.h"
#include "plugin/effect/NPlugin.h"
#include "plugin/special/NSpecialParameterLinks.h"
#include "values/NUnitTexts.h"

#include <cmath>

namespace {

enum class Kind { Time, Level, Shape, Reserved };

// Tests the upper bound of each kind in ascending order, so it relies on NADSR::Value being
// grouped as times, levels, shapes. There is no range check: a negative index counts as a time,
// one past the shapes as reserved.
Kind KindOf(int32_t index) noexcept {
    if (index <= static_cast<int32_t>(NADSR::Value::Release))
        return Kind::Time;
    if (index <= static_cast<int32_t>(NADSR::Value::Smoothing))
        return Kind::Level;
    if (index <= static_cast<int32_t>(NADSR::Value::ReleaseShape))
        return Kind::Shape;
    return Kind::Reserved;
}

/// A draw of the shared random sequence, 0 ... 1.
double Draw() noexcept {
    return NRandomValue(NRandom32()) / 32767.0;
}

NADSR::Value ValueAt(int32_t index) noexcept {
    return static_cast<NADSR::Value>(index);
}

} // namespace

ParameterADSR::ParameterADSR(const NString& name, NPlugin& plugin, NADSR& adsr,
                             NObject** editorReference) noexcept
    : ParameterSpecialMainBase(name, plugin, editorReference), adsr_(adsr) {
    SetParameterCount(kCount);
}

double ParameterADSR::StoredFromNormalised(int32_t index, double x) noexcept {
    switch (KindOf(index)) {
    case Kind::Time:
        // The fourth power gives short times most of the travel: x = 0.5 stores 10 · 0.0625 =
        // 0.625 s, and NormalisedFromStored takes 0.625 back to 0.5.
        return kMaxStageSeconds * x * x * x * x;
    case Kind::Shape:
        return 2.0 * x - 1.0;
    default:
        return x;
    }
}

double ParameterADSR::NormalisedFromStored(int32_t index, double v) noexcept {
    switch (KindOf(index)) {
    case Kind::Time:
        // The fourth root of a negative share would be NaN, so anything not above zero reads as 0.
        return v > 0.0 ? std::pow(v / kMaxStageSeconds, 0.25) : 0.0;
    case Kind::Shape:
        return (v + 1.0) * 0.5;
    default:
        return v;
    }
}

NString ParameterADSR::TextOfStored(int32_t index, double v) {
    switch (KindOf(index)) {
    case Kind::Time:
        return NTimeToMillisecondsText(v);
    case Kind::Reserved:
        return NFormatter("{0;.6}").Arg(v).GetText();
    default:
        return NPercentsToText(v);
    }
}

// Callers hold the plug-in lock and have checked the index.
double ParameterADSR::StoredValue(int32_t index) const noexcept {
    return index == kReservedIndex ? reserved_ : adsr_.GetValue(ValueAt(index));
}

void ParameterADSR::SetParameter(int32_t index, double value, bool silent) {
    if (index < 0 || index >= kCount || !NormaliseInput(value))
        return;
    NPluginLockGuard lock(GetPlugin());
    if (index == kReservedIndex) {
        reserved_ = value;
        return;
    }
    adsr_.SetValue(ValueAt(index), StoredFromNormalised(index, value));
    adsr_.UpdateEnvelope();
    // A silent set skips only the notification; the curve has been regenerated by now.
    if (!silent)
        NotifyChanged();
}

double ParameterADSR::GetParameter(int32_t index) const {
    if (index < 0 || index >= kCount)
        return 0.0;
    NPluginLockGuard lock(GetPlugin());
    return NormalisedFromStored(index, StoredValue(index));
}

NString ParameterADSR::GetParameterName(int32_t index) const {
    return NADSR::GetValueName(index);
}

NString ParameterADSR::GetParameterValueName(int32_t index) const {
    if (index < 0 || index >= kCount)
        return NString();
    NPluginLockGuard lock(GetPlugin());
    return TextOfStored(index, StoredValue(index));
}

NString ParameterADSR::GetParameterValueNameFrom01(int32_t index, double value) const {
    if (index < 0 || index >= kCount || !NormaliseInput(value))
        return NString();
    return TextOfStored(index, StoredFromNormalised(index, value));
}

// Inverts TextOfStored: 625 ms is a share of 0.0625 and gives 0.5, and −50 percent as a shape
// gives 0.25. The result is not clamped here: 150 percent as a level returns 1.5.
double ParameterADSR::ParseParameterValueName(int32_t index, const NString& text) const {
    const double t = LeadingNumber(text);
    switch (KindOf(index)) {
    case Kind::Time: {
        const double share = t * 0.001 / kMaxStageSeconds;
        return share > 0.0 ? std::pow(share, 0.25) : 0.0;
    }
    case Kind::Level:
        return t * 0.01;
    case Kind::Shape:
        return (t * 0.01 + 1.0) * 0.5;
    default:
        return t;
    }
}

void ParameterADSR::ConnectEvents() {
    if (NSpecialParameterEditor* editor = GetEditorLink()) {
        // Removing first keeps a repeated call from registering the handler twice.
        editor->GetChangeEvent().RemoveTarget(this);
        editor->GetChangeEvent().AddHandler(this, &ParameterADSR::OnEditorChange);
    }
}

void ParameterADSR::OnEditorChange(NOnSpecialEditorChangeParams& params) {
    (void)params;
    SendAllAutomation();
}

void ParameterADSR::UpdateControl() {
    if (NSpecialParameterEditor* editor = GetEditorLink())
        editor->Actualise();
}

void ParameterADSR::Randomize(double amount) {
    (void)amount;
    NPluginLockGuard lock(GetPlugin());
    // Squaring favours small values: a draw of 0.5 becomes 0.25, which makes 0.025 s of attack or
    // 2.5 s of release.
    const auto square = [] {
        const double n = Draw();
        return n * n;
    };
    adsr_.SetValue(NADSR::Value::Attack, 0.1 * square());
    adsr_.SetValue(NADSR::Value::Hold, 0.01 * square());
    adsr_.SetValue(NADSR::Value::Decay, 0.1 * square());
    adsr_.SetValue(NADSR::Value::Release, 10.0 * square());
    adsr_.SetValue(NADSR::Value::Sustain, Draw());
    adsr_.SetValue(NADSR::Value::Smoothing, square());
    for (const NADSR::Value shape :
         {NADSR::Value::AttackShape, NADSR::Value::DecayShape, NADSR::Value::ReleaseShape}) {
        const double magnitude = square();
        const bool negative = (NRandomValue(NRandom32()) & 1) != 0;
        adsr_.SetValue(shape, negative ? -magnitude : magnitude);
    }
    // One regeneration after the last write covers all the new values.
    adsr_.UpdateEnvelope();
    NotifyChanged();
}
