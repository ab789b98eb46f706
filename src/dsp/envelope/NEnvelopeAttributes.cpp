/*
 * Moves single settings between variables and the attributes of an XML item, in the direction the
 * context dictates. Loading goes through ReadReal and ReadInteger, which need no context and can
 * be called alone; saving sets the attribute or removes it. The narrower integer types share the
 * 64-bit path and are clamped when loading.
 */
#include "dsp/envelope/NEnvelopeAttributes.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NNumericConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace NEnvelopeXML {

namespace {

template <class T>
void StoreClampedInteger(NStoreContext& context, const NString& name, T& value, T defaultValue) {
    // StoreInteger takes its value as a reference to int64_t, which a narrower variable cannot
    // bind to, hence the wide copy.
    int64_t wide = value;
    StoreInteger(context, name, wide, defaultValue);
    if (context.IsLoading()) {
        // Clamping has to come before the cast, which would wrap: for a byte, a stored 300 becomes
        // 255 instead of 44, and -5 becomes 0.
        wide = std::clamp<int64_t>(wide, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        value = static_cast<T>(wide);
    }
}

} // namespace

void StoreReal(NStoreContext& context, const NString& name, double& value, double defaultValue) {
    NXMLItem& item = context.GetItem();
    if (context.IsLoading()) {
        value = ReadReal(item, name, defaultValue);
        return;
    }
    // NaN and infinity are treated like the default, so such a value comes back as the default on
    // the next load.
    if (!std::isfinite(value) || std::fabs(value - defaultValue) <= kNegligible)
        item.RemoveAttribute(name);
    else
        item.SetAttributeDouble(name, value);
}

void StoreInteger(NStoreContext& context, const NString& name, int64_t& value, int64_t defaultValue) {
    NXMLItem& item = context.GetItem();
    if (context.IsLoading()) {
        value = ReadInteger(item, name, defaultValue);
        return;
    }
    if (value == defaultValue)
        item.RemoveAttribute(name);
    else
        item.SetAttributeInt64(name, value);
}

void StoreByte(NStoreContext& context, const NString& name, uint8_t& value, uint8_t defaultValue) {
    StoreClampedInteger(context, name, value, defaultValue);
}

void StoreInt32(NStoreContext& context, const NString& name, int32_t& value, int32_t defaultValue) {
    StoreClampedInteger(context, name, value, defaultValue);
}

double ReadReal(const NXMLItem& item, const NString& name, double defaultValue) {
    const NAttribute* attribute = item.FindAttribute(name);
    if (attribute == nullptr)
        return defaultValue;
    const double value = attribute->value.ToDouble();
    return std::isfinite(value) ? value : defaultValue;
}

int64_t ReadInteger(const NXMLItem& item, const NString& name, int64_t defaultValue) {
    const NAttribute* attribute = item.FindAttribute(name);
    return attribute == nullptr ? defaultValue : attribute->value.ToInteger(10);
}

void WriteOrRemove(NXMLItem& item, const NString& name, const NString& text, bool isDefault) {
    if (isDefault)
        item.RemoveAttribute(name);
    else
        item.SetAttribute(name, text);
}

} // namespace NEnvelopeXML
