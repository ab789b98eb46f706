#pragma once

#include "foundation/text/NString.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

/// A colour as bitmaps hold their pixels: blue, green, red and alpha bytes, in this order in memory, so that
/// a pixel read as a little-endian 32-bit word is 0xAARRGGBB. Alpha is straight (not premultiplied); 255 is
/// opaque.
struct NColor {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 0;

    friend bool operator==(const NColor&, const NColor&) = default;
};

// Pixel buffers are arrays of NColor that are also copied as bytes and handed to the system as 32-bit words.
static_assert(sizeof(NColor) == 4);
static_assert(std::is_trivially_copyable_v<NColor>);
static_assert(std::is_standard_layout_v<NColor>);

/// The colour of the word 0xAARRGGBB.
constexpr NColor NColorFromValue(uint32_t value) noexcept {
    return NColor{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

/// The word 0xAARRGGBB of a colour.
constexpr uint32_t NColorValue(NColor color) noexcept {
    return static_cast<uint32_t>(color.blue) | static_cast<uint32_t>(color.green) << 8 |
           static_cast<uint32_t>(color.red) << 16 | static_cast<uint32_t>(color.alpha) << 24;
}

/// A colour in the 8-bit HSV model: the hue circle has 256 steps (0 red, 85 green, 170 blue), saturation 0 is
/// grey, and the value is the largest of blue, green and red.
struct NColorHSV {
    uint8_t hue = 0;
    uint8_t saturation = 0;
    uint8_t value = 0;

    friend bool operator==(const NColorHSV&, const NColorHSV&) = default;
};

/// Hue, saturation and value of the colour's blue, green and red (alpha is not read). Hue divisions are
/// signed and truncate toward zero; a negative hue in the red sector wraps to the top of the circle. Red wins
/// a tie for the largest channel with green or blue, and green a tie with blue.
constexpr NColorHSV NColorToHSV(NColor color) noexcept {
    const int r = color.red;
    const int g = color.green;
    const int b = color.blue;
    const int v = std::max({r, g, b});
    const int d = v - std::min({r, g, b});
    if (d == 0)
        return NColorHSV{0, 0, static_cast<uint8_t>(v)};
    int hue;
    if (r == v)
        hue = (g - b) * 255 / (6 * d);
    else if (g == v)
        hue = 85 + (b - r) * 255 / (6 * d);
    else
        hue = 170 + (r - g) * 255 / (6 * d);
    return NColorHSV{static_cast<uint8_t>(hue), static_cast<uint8_t>(d * 255 / v), static_cast<uint8_t>(v)};
}

/// Sets blue, green and red from 8-bit hue, saturation and value; alpha stays. Six sectors of 256 / 6 hue
/// steps each; every product with the value is taken with (value + 1) and a shift by 8, so no division is
/// needed.
constexpr void NColorFromHSV(NColor& color, NColorHSV hsv) noexcept {
    const int s = hsv.saturation;
    const int v = hsv.value;
    if (s == 0) {
        color.red = color.green = color.blue = hsv.value;
        return;
    }
    const int x = 6 * hsv.hue;
    const int sector = x >> 8;
    const int f = x & 255;
    const auto p = static_cast<uint8_t>(((255 - s) * (v + 1)) >> 8);
    // Odd sectors fall from the value towards p, even ones rise from p towards it.
    const auto q = static_cast<uint8_t>(((255 - static_cast<uint8_t>(((s + 1) * f) >> 8)) * (v + 1)) >> 8);
    const auto t =
        static_cast<uint8_t>(((255 - static_cast<uint8_t>(((255 - f) * (s + 1)) >> 8)) * (v + 1)) >> 8);
    const auto value = hsv.value;
    struct Channels {
        uint8_t red, green, blue;
    };
    const Channels bySector[6] = {{value, t, p}, {q, value, p}, {p, value, t},
                                  {p, q, value}, {t, p, value}, {value, p, q}};
    const Channels& channels = bySector[sector];
    color.red = channels.red;
    color.green = channels.green;
    color.blue = channels.blue;
}

/// Sets blue, green and red from hue, saturation and value, each 0 to 1 (a hue of 1 is a full turn; hues
/// of 1 or more give no fixed colour); alpha stays. Each channel is rounded half up to a byte.
void NColorFromHSVFloat(NColor& color, float hue, float saturation, float value);

/// Eight upper-case hexadecimal digits, red, green, blue, alpha: the form in which colours are stored.
NString NColorToHexText(NColor color);

/// Reads the leading hexadecimal digits of `text` as one number (no digits give 0). A text of exactly eight
/// characters is red, green, blue, alpha; any other length is red, green, blue with alpha 255, so that a
/// missing colour reads as opaque black. Every text gives some colour.
NColor NColorFromHexText(const NString& text);
