#include "gui/controls/NDescriptionAttributes.h"

#include "data/xml/NXMLItem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// The digits 64 bits always hold.
constexpr int32_t kSafeDigits = 18;

/// The integer at the start of `text`, saturated at the 64-bit ends: the integer reader wraps around past
/// them, so a number of more significant digits than 64 bits always hold is taken as the end on its side.
int64_t ReadSaturated(const NString& text) noexcept {
    int32_t used = 0;
    const int64_t read = text.ToInteger(10, &used);
    const int32_t first = used > 0 && text[0] == u'-' ? 1 : 0;
    int32_t significant = first;
    while (significant < used - 1 && text[significant] == u'0')
        ++significant;
    if (used - significant <= kSafeDigits)
        return read;
    return first == 1 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

} // namespace

const NString* NFindDescriptionText(const NXMLItem& element, const char* name) {
    const NAttribute* attribute = element.FindAttribute(name);
    return attribute != nullptr ? &attribute->value : nullptr;
}

bool NReadDescriptionInteger(const NXMLItem& element, const char* name, int64_t& value, int64_t lowest,
                             int64_t highest) {
    const NString* text = NFindDescriptionText(element, name);
    if (text == nullptr)
        return false;
    value = std::clamp(ReadSaturated(*text), lowest, std::max(lowest, highest));
    return true;
}

bool NReadDescriptionInteger(const NXMLItem& element, const char* name, int32_t& value, int32_t lowest,
                             int32_t highest) {
    int64_t read = 0;
    if (!NReadDescriptionInteger(element, name, read, lowest, highest))
        return false;
    value = static_cast<int32_t>(read);
    return true;
}

bool NReadDescriptionBool(const NXMLItem& element, const char* name, bool& value) {
    const NString* text = NFindDescriptionText(element, name);
    if (text == nullptr)
        return false;
    value = ReadSaturated(*text) != 0;
    return true;
}

bool NReadDescriptionDecimal(const NXMLItem& element, const char* name, double& value) {
    const NString* text = NFindDescriptionText(element, name);
    if (text == nullptr)
        return false;
    const double read = text->ToDouble();
    if (!std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool NReadDescriptionColor(const NXMLItem& element, const char* name, NColor& value) {
    const NString* text = NFindDescriptionText(element, name);
    if (text == nullptr)
        return false;
    value = NColorFromHexText(*text);
    return true;
}
