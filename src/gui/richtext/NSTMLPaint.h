#pragma once

#include "foundation/NRect.h"
#include "graphics/NColor.h"
#include "gui/richtext/NSTMLItem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// Small steps that the rich-text items share when they compute places and colours.

/// Pixel arithmetic runs in 64 bits and is stored back clamped, so that sizes from markup never overflow.
constexpr int32_t NSTMLClamp(int64_t value) noexcept {
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < low ? low : value > high ? high : value);
}

constexpr NRect NSTMLRect(int64_t left, int64_t top, int64_t right, int64_t bottom) noexcept {
    return NRect{NSTMLClamp(left), NSTMLClamp(top), NSTMLClamp(right), NSTMLClamp(bottom)};
}

/// The colour with its opacity scaled by `alpha` (0 to 255): ((opacity + 1) x alpha) >> 8.
constexpr NColor NSTMLScaleAlpha(NColor color, uint32_t alpha) noexcept {
    color.alpha = static_cast<uint8_t>(((color.alpha + 1u) * alpha) >> 8);
    return color;
}

/// Red, green and blue replaced by 255 minus themselves.
constexpr NColor NSTMLInvertChannels(NColor color) noexcept {
    color.red = static_cast<uint8_t>(255 - color.red);
    color.green = static_cast<uint8_t>(255 - color.green);
    color.blue = static_cast<uint8_t>(255 - color.blue);
    return color;
}

/// The colour with its brightness turned over (value := 255 - value in the HSV model), hue and
/// saturation kept: a dark text on light ground becomes a light text on dark ground.
constexpr NColor NSTMLInvertValue(NColor color) noexcept {
    NColorHSV hsv = NColorToHSV(color);
    hsv.value = static_cast<uint8_t>(255 - hsv.value);
    NColorFromHSV(color, hsv);
    return color;
}

/// The second colour of a fill's gradient: the colour 16 steps darker when its brightest channel M is at
/// least 128, else 16 steps lighter, every channel scaled by the same factor; black becomes a dark grey.
constexpr NColor NSTMLGradientPartner(NColor color) noexcept {
    const int m =
        std::max({static_cast<int>(color.red), static_cast<int>(color.green), static_cast<int>(color.blue)});
    const int v = m >= 128 ? m - 16 : m + 16;
    if (m == 0) {
        color.red = color.green = color.blue = static_cast<uint8_t>(v);
        return color;
    }
    color.red = static_cast<uint8_t>(color.red * v / m);
    color.green = static_cast<uint8_t>(color.green * v / m);
    color.blue = static_cast<uint8_t>(color.blue * v / m);
    return color;
}

/// The style's text colour, with its channels turned over when `inverted`.
NColor NSTMLTextColor(NDrawer& drawer, bool inverted);

/// Paints a fill of `color`: a vertical gradient mirrored at the middle, from the colour to its gradient
/// partner and back.
void NSTMLPaintFill(NDrawer& drawer, const NRect& rectangle, NColor color);
