#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

/// A colour as the drawer's pixels hold it: blue, green, red and alpha bytes, in this order in memory.
/// Alpha 255 is opaque.
struct NColor {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 0;

    friend bool operator==(const NColor&, const NColor&) = default;
};

/// Eight upper-case hexadecimal digits, red, green, blue, alpha: the form in which colours are stored.
NString NColorToHexText(NColor color);

/// Reads the leading hexadecimal digits of `text` as one number (no digits give 0). A text of exactly eight
/// characters is red, green, blue, alpha; any other length is red, green, blue with alpha 255, so that a
/// missing colour reads as opaque black. Every text gives some colour.
NColor NColorFromHexText(const NString& text);

/// Sets blue, green and red from hue, saturation and value, each 0 to 1 (a hue of 1 is a full turn; hues
/// of 1 or more give no fixed colour); alpha stays. Each channel is rounded half up to a byte.
void NColorFromHSVFloat(NColor& color, float hue, float saturation, float value);
