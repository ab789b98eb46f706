/*
 * Implements what number and choice values have in common: the text callback, and discrete steps
 * mapped through the virtual position functions. The derived classes supply the parsing, the legal
 * set and the step count.
 */
#include "values/NValue.h"

#include "data/xml/NXMLItem.h"
#include "values/NRounding.h"

#include <algorithm>

void NValue::LoadDescription(NXMLItem& item) {
    if (item.HasAttribute("id"))
        SetStorageName(item.GetAttribute());
}

NString NValue::GetText() const {
    if (textCallback_)
        return textCallback_(NString());
    return FormatText();
}

bool NValue::SetText(const NString& text) {
    if (textCallback_) {
        textCallback_(text);
        // The callback may write the storage itself, so the legal set is enforced afterwards.
        Validate();
        return true;
    }
    bool changed = ParseText(text);
    Validate();
    return changed;
}

NString NValue::GetStepText(int index) const {
    int count = GetStepCount();
    return GetTextAtPosition(count > 1 ? static_cast<double>(index) / (count - 1) : 0.0);
}

bool NValue::SetStep(int index) {
    int count = GetStepCount();
    return SetNormalized(count > 1 ? static_cast<double>(index) / (count - 1) : 0.0);
}

int NValue::GetDiscreteIndex() const {
    int count = GetStepCount();
    if (count < 2)
        return 0;
    // With 5 positions, a normalized 0.625 gives 2.5 and so index 3.
    return static_cast<int>(std::clamp<int64_t>(NRoundHalfUp(GetNormalized() * (count - 1)), 0, count - 1));
}
