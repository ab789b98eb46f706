/*
 * Holds an item index and converts it to and from positions, steps and text, relying on the
 * derived class for the item count and texts. Assign writes an index as given, and Validate pulls
 * whatever is stored back into range.
 */
#include "values/NValueChoice.h"

#include "values/NRounding.h"

#include <algorithm>
#include <cmath>

int NValueChoice::ClampIndex(long long index) const {
    int count = GetItemCount();
    if (count <= 0)
        return 0;
    return static_cast<int>(std::clamp<long long>(index, 0, count - 1));
}

int NValueChoice::IndexAtPosition(double position) const {
    if (!std::isfinite(position))
        position = 0;
    // The clamp runs on the 64-bit result, so positions far outside 0..1 still land on the first
    // or last item. With 5 items, 0.6 gives 2.4 + 0.5 and so item 2.
    return ClampIndex(NSaturatingCast<long long>(position * (GetItemCount() - 1) + 0.5));
}

// GetItemCount is pure virtual here, so the base constructor cannot do this itself.
void NValueChoice::InitialiseIndex() {
    reference_.Set(ClampIndex(reference_.Get()));
    default_ = reference_.Get();
}

bool NValueChoice::Assign(int index) {
    bool changed = index != reference_.Get();
    reference_.Set(index);
    return changed;
}

bool NValueChoice::AssignValidated(int index) {
    int before = reference_.Get();
    Assign(index);
    Validate();
    // Compares after validation: with 5 items and index 4, setting 9 stores 4 again and reports no
    // change.
    return reference_.Get() != before;
}

bool NValueChoice::Set(int index) {
    return AssignValidated(index);
}

bool NValueChoice::SetDefault() {
    bool changed = Assign(default_);
    Validate();
    return changed;
}

void NValueChoice::Load(NXMLItem& item) {
    NValue::Load(item);
    Validate();
}

NValueType NValueChoice::GetValueType() const {
    return NValueType::Choice;
}

NString NValueChoice::FormatText() const {
    return GetItemText(reference_.Get());
}

NString NValueChoice::GetTextAtPosition(double position) const {
    return GetItemText(IndexAtPosition(position));
}

void NValueChoice::Validate() {
    int index = reference_.Get();
    int valid = ClampIndex(index);
    if (valid != index)
        reference_.Set(valid);
}

bool NValueChoice::StepAccelerated(int steps, int) {
    return StepFine(steps);
}

bool NValueChoice::StepFine(int steps) {
    // Widened before adding, so a large step count cannot overflow int.
    return AssignValidated(ClampIndex(static_cast<long long>(reference_.Get()) + steps));
}

double NValueChoice::GetNormalized() const {
    int count = GetItemCount();
    if (count < 2)
        return 0;
    return static_cast<double>(reference_.Get()) / (count - 1);
}

bool NValueChoice::SetNormalized(double position) {
    if (!std::isfinite(position))
        return false;
    bool changed = Assign(IndexAtPosition(position));
    Validate();
    return changed;
}

int NValueChoice::GetStepCount() const {
    return GetItemCount();
}

NString NValueChoice::GetStepText(int index) const {
    return GetItemText(index);
}

bool NValueChoice::SetStep(int index) {
    return Assign(ClampIndex(index));
}
