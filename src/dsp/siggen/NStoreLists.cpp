/*
 * Moves arrays between memory and the attributes of the context's current item, one key per entry.
 * One loop serves both directions, with the context deciding which applies, and loading of both
 * list kinds goes through the same lookup.
 */
#include "dsp/siggen/NStoreLists.h"

#include "data/xml/NXMLItem.h"
#include "foundation/text/NFormatter.h"

#include <cmath>
#include <limits>

namespace {

/// The stored text of an entry, or false when there is none.
bool FindEntry(const NXMLItem& item, const NString& key, NString& text) {
    if (const NXMLItem* sub = item.FindSubItem(key)) {
        text = sub->GetRequiredAttribute("value");
        return true;
    }
    if (const NAttribute* attribute = item.FindAttribute(key)) {
        text = attribute->value;
        return true;
    }
    return false;
}

} // namespace

void NStoreByteList(NStoreContext& context, int8_t* bytes, int32_t count, const NString& name, int32_t start,
                    int8_t defaultValue) {
    NXMLItem& item = context.GetItem();
    for (int32_t i = 0; i < count; ++i) {
        const NString key = name + NIntToString(start + i);
        if (context.IsStoring()) {
            // An attribute left from an earlier store would otherwise load back in place of the
            // default.
            if (bytes[i] != defaultValue)
                item.SetAttributeInt(key, bytes[i]);
            else
                item.RemoveAttribute(key);
            continue;
        }
        NString text;
        // Going through uint8_t keeps the low eight bits, so 255 and -1 both load as -1, and 200
        // loads as -56.
        bytes[i] = FindEntry(item, key, text) ? static_cast<int8_t>(static_cast<uint8_t>(text.ToInteger(10)))
                                              : defaultValue;
    }
}

void NStoreFloatList(NStoreContext& context, float* floats, int32_t count, const NString& name,
                     int32_t start) {
    NXMLItem& item = context.GetItem();
    for (int32_t i = 0; i < count; ++i) {
        const NString key = name + NIntToString(start + i);
        if (context.IsStoring()) {
            item.SetAttributeFloat(key, floats[i]);
            continue;
        }
        NString text;
        const double value = FindEntry(item, key, text) ? text.ToDouble() : 0.0;
        // The check is made in double, before narrowing: NaN fails the comparison and 1e39 exceeds
        // the limit, so neither reaches the cast.
        floats[i] = std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : 0.0f;
    }
}

void NStoreFloatArray32(NStoreContext& context, float* floats, const NString& name, int32_t start) {
    NStoreFloatList(context, floats, 32, name, start);
}
