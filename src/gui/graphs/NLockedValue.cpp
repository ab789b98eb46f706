/*
 * Forwards value operations to a wrapped value, with each forwarded step run by Locked inside one
 * lock scope. Two calls in a row are therefore two separate steps, and another thread may write
 * between them. The value type and the step count are read without the lock. The storage name is a
 * copy held by the wrapper, taken at construction and again after a description is loaded.
 */
#include "gui/graphs/NLockedValue.h"

#include "foundation/threads/NSynchronizer.h"

#include <utility>

NLockedValue::NLockedValue(NOwnedPointer<NValue> inner, NSynchronizer* lock)
    : inner_(std::move(inner)), lock_(lock) {
    // Reads the member, because the parameter of the same kind has been moved from by now.
    SetStorageName(inner_->GetStorageName());
}

NLockedValue::NLockedValue(std::unique_ptr<NValue> inner, NSynchronizer* lock)
    : NLockedValue(NOwnedPointer<NValue>(std::move(inner)), lock) {}

NLockedValue::~NLockedValue() = default;

// The locker outlives the return expression, so the result is complete before the lock is
// released. The plain auto return type yields a copy, so no reference into the inner value leaves
// the lock. The deduced type also requires this definition to stand above its users.
template <class F> auto NLockedValue::Locked(F&& step) const {
    const NSynchronizerLocker locker(lock_);
    return step(*inner_.Get());
}

NString NLockedValue::GetStorageText() const {
    return Locked([](NValue& value) { return value.GetStorageText(); });
}

void NLockedValue::SetStorageText(const NString& text) {
    Locked([&text](NValue& value) { value.SetStorageText(text); });
}

bool NLockedValue::SetDefault() {
    return Locked([](NValue& value) { return value.SetDefault(); });
}

bool NLockedValue::Store(NXMLItem& item) const {
    return Locked([&item](NValue& value) { return value.Store(item); });
}

void NLockedValue::Load(NXMLItem& item) {
    Locked([&item](NValue& value) { value.Load(item); });
}

void NLockedValue::LoadDescription(NXMLItem& item) {
    Locked([&item](NValue& value) { value.LoadDescription(item); });
    // The description may have renamed the inner value, so the wrapper's copy is refreshed.
    SetStorageName(inner_->GetStorageName());
}

NValueType NLockedValue::GetValueType() const {
    return inner_->GetValueType();
}

NString NLockedValue::FormatText() const {
    // Asks for GetText and not FormatText, which is what brings in the inner value's text
    // callback.
    return Locked([](NValue& value) { return value.GetText(); });
}

NString NLockedValue::GetTextAtPosition(double position) const {
    return Locked([position](NValue& value) { return value.GetTextAtPosition(position); });
}

bool NLockedValue::ParseText(const NString& text) {
    // The inner value's own reading, its text callback included, validated in the same step.
    return Locked([&text](NValue& value) { return value.SetText(text); });
}

void NLockedValue::Validate() {
    Locked([](NValue& value) { value.Validate(); });
}

bool NLockedValue::StepAccelerated(int steps, int acceleration) {
    return Locked(
        [steps, acceleration](NValue& value) { return value.StepAccelerated(steps, acceleration); });
}

bool NLockedValue::StepFine(int steps) {
    return Locked([steps](NValue& value) { return value.StepFine(steps); });
}

double NLockedValue::GetNormalized() const {
    return Locked([](NValue& value) { return value.GetNormalized(); });
}

bool NLockedValue::SetNormalized(double position) {
    return Locked([position](NValue& value) { return value.SetNormalized(position); });
}

int NLockedValue::GetStepCount() const {
    return inner_->GetStepCount();
}

NString NLockedValue::GetStepText(int index) const {
    return Locked([index](NValue& value) { return value.GetStepText(index); });
}

bool NLockedValue::SetStep(int index) {
    return Locked([index](NValue& value) { return value.SetStep(index); });
}
