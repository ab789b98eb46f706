#pragma once

#include "data/xml/NXMLItem.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NString.h"
#include "graphics/NColor.h"

#include <cstdint>

// Reading the attributes of a GUI description element, as the common reader of every control and the
// readers of each control kind do. Every reader returns false and leaves its output as it was when the
// element has no such attribute, so that an absent attribute leaves the property unchanged.
//
// Value forms: an integer is an optional "-" and decimal digits up to the first other character (no digits
// read as 0); a boolean is an integer, 0 false (so the words "true" and "false" both read as false); a
// decimal is read as far as the text is a number; a colour is hexadecimal text, RRGGBBAA for eight digits,
// RRGGBB with alpha FF otherwise.

/// The bound of the numbers a description gives a control (positions, sizes, borders, ratios, counts, in
/// style units): far beyond any screen, and small enough that the sums that sizing and painting build on
/// them over many thousands of controls stay within 32 bits. Readers with tighter limits of their own hold
/// their numbers to those.
inline constexpr int32_t kLargestDescriptionNumber = 32767;

/// The attribute's text, or null.
const NString* NFindDescriptionText(const NXMLItem& element, const char* name);

/// An integer held to `lowest` ... `highest`. A number of more digits than 64 bits hold counts as the end
/// of the 64-bit range on its side, never as its wrapped remainder.
bool NReadDescriptionInteger(const NXMLItem& element, const char* name, int64_t& value, int64_t lowest,
                             int64_t highest);
/// An integer held to `lowest` ... `highest`, by default to ±`kLargestDescriptionNumber`.
bool NReadDescriptionInteger(const NXMLItem& element, const char* name, int32_t& value,
                             int32_t lowest = -kLargestDescriptionNumber,
                             int32_t highest = kLargestDescriptionNumber);
/// A boolean: any number but 0 is true, also one beyond 64 bits.
bool NReadDescriptionBool(const NXMLItem& element, const char* name, bool& value);
/// A decimal; false as well, `value` unchanged, when the text reads as infinity or NaN.
bool NReadDescriptionDecimal(const NXMLItem& element, const char* name, double& value);
/// A colour.
bool NReadDescriptionColor(const NXMLItem& element, const char* name, NColor& value);

/// Calls `visit` with each sub-element of `element` named `name` (matched as every XML name is, without
/// regard to case), in document order.
template <class Visit>
void NForEachDescriptionElement(const NXMLItem& element, const char* name, Visit&& visit) {
    const NString wanted(name);
    for (const NXMLItem* sub : element.GetSubItems())
        if (NCompareNoCase(sub->Name(), wanted) == 0)
            visit(*sub);
}
