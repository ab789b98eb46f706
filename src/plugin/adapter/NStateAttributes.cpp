/*
 * Moves single values between variables and the attributes of the context's item, with the
 * context's direction deciding which way. Apart from `StoreText` and `StoreIntAlways`, storing
 * leaves out values equal to their default and loading puts the default back, so both directions
 * must be given the same one. Numbers are clamped on loading, not on storing.
 */
#include "plugin/adapter/NStateAttributes.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NNumericConstants.h"

#include <algorithm>
#include <cmath>

namespace NStateAttribute {

namespace {

// A default value removes the attribute rather than just skipping it, since an item stored into
// before could still carry an older value.
void WriteInt(NStoreContext& context, const NString& name, int32_t value, bool isDefault) {
    if (isDefault)
        context.GetItem().RemoveAttribute(name);
    else
        context.GetItem().SetAttributeInt(name, value);
}

} // namespace

int32_t ReadInt(const NStoreContext& context, const NString& name, int32_t defaultValue,
                Range<int32_t> range) {
    const NAttribute* attribute = context.GetItem().FindAttribute(name);
    if (attribute == nullptr)
        return defaultValue;
    // Clamped while still 64 bits wide: narrowing first would turn 4294967297 into 1.
    const int64_t read = attribute->value.ToInteger(10);
    return static_cast<int32_t>(std::clamp<int64_t>(read, range.minimum, range.maximum));
}

void StoreBool(NStoreContext& context, const NString& name, bool& value, bool defaultValue) {
    // The full range keeps a non-zero number non-zero, so 2 or -1 also reads as true.
    if (context.IsLoading())
        value = ReadInt(context, name, defaultValue ? 1 : 0, {INT32_MIN, INT32_MAX}) != 0;
    else
        WriteInt(context, name, value ? 1 : 0, value == defaultValue);
}

void StoreInt(NStoreContext& context, const NString& name, int32_t& value, int32_t defaultValue,
              Range<int32_t> range) {
    if (context.IsLoading())
        value = ReadInt(context, name, defaultValue, range);
    else
        WriteInt(context, name, value, value == defaultValue);
}

// For values whose loading default differs from a fresh object's, so the file always states them.
void StoreIntAlways(NStoreContext& context, const NString& name, int32_t& value, int32_t defaultValue,
                    Range<int32_t> range) {
    if (context.IsLoading())
        value = ReadInt(context, name, defaultValue, range);
    else
        WriteInt(context, name, value, false);
}

void StoreReal(NStoreContext& context, const NString& name, double& value, double defaultValue,
               Range<double> range) {
    NXMLItem& item = context.GetItem();
    if (context.IsLoading()) {
        const NAttribute* attribute = item.FindAttribute(name);
        const double read = attribute != nullptr ? attribute->value.ToDouble() : defaultValue;
        // Clamping can't repair a NaN, so a value that isn't finite is replaced by the default.
        value = std::isfinite(read) ? std::clamp(read, range.minimum, range.maximum) : defaultValue;
        return;
    }
    // The tolerance also drops values that differ from the default only by rounding.
    if (!std::isfinite(value) || std::fabs(value - defaultValue) < kNegligible)
        item.RemoveAttribute(name);
    else
        item.SetAttributeDouble(name, value);
}

// Text has no default to leave out, so an empty string is written too.
void StoreText(NStoreContext& context, const NString& name, NString& value) {
    if (context.IsLoading())
        value = context.GetAttribute(name);
    else
        context.GetItem().SetAttribute(name, value);
}

} // namespace NStateAttribute
