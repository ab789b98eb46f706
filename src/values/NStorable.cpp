/*
 * Keeps a value as one XML attribute, with virtual text hooks for subclasses to fill in.
 */
#include "values/NStorable.h"

#include "data/xml/NXMLItem.h"

NStorable::~NStorable() = default;

NString NStorable::GetStorageText() const {
    return NString();
}

void NStorable::SetStorageText(const NString&) {}

bool NStorable::SetDefault() {
    return false;
}

bool NStorable::Store(NXMLItem& item) const {
    item.SetAttribute(name_, GetStorageText());
    return true;
}

void NStorable::Load(NXMLItem& item) {
    // GetAttribute takes no name: it reads the attribute this test has just found.
    if (item.HasAttribute(name_))
        SetStorageText(item.GetAttribute());
    else
        SetDefault();
}
