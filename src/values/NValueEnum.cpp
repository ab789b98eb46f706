/*
 * Binds the choice logic to a table of names: item count, item text and parsing come from names_,
 * while storage text takes the same route as display text, text callback included.
 */
#include "values/NValueEnum.h"

#include "data/xml/NXMLItem.h"

NValueEnumBase::NValueEnumBase(NValueRef<int> reference, const NEnumNames& names)
    : NValueChoice(reference), names_(names) {
    // Needs names_ already bound, because clamping asks GetItemCount.
    InitialiseIndex();
}

int NValueEnumBase::GetItemCount() const {
    return names_.GetCount();
}

NString NValueEnumBase::GetItemText(int index) const {
    return names_.GetName(index);
}

NString NValueEnumBase::GetStorageText() const {
    return GetText();
}

void NValueEnumBase::SetStorageText(const NString& text) {
    SetText(text);
}

void NValueEnumBase::LoadDescription(NXMLItem& item) {
    NValue::LoadDescription(item);
    bool hasDefault = item.HasAttribute("default");
    if (hasDefault) {
        default_ = names_.Parse(item.GetAttribute());
        reference_.Set(default_);
    }
    if (item.HasAttribute("value")) {
        reference_.Set(names_.Parse(item.GetAttribute()));
        if (!hasDefault)
            default_ = reference_.Get();
    }
    // The parsed indices were written directly, so the range is enforced once after both keys.
    Validate();
}

bool NValueEnumBase::ParseText(const NString& text) {
    return Assign(names_.Parse(text));
}
