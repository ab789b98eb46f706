/*
 * Converts between colours and two other forms, the hexadecimal text used for storage and
 * floating-point HSV. Channels computed in floating point pass through one clamp before they
 * become bytes.
 */
#include "graphics/NColor.h"

#include "foundation/text/NFormatter.h"

#include <cmath>

namespace {

/// Clamps into 0..255 (NaN gives 0), so that channels outside 0..1 never wrap the byte.
uint8_t ClampToByte(double channel) {
    // The negated test also catches NaN, which `channel <= 0.0` would let through to the cast.
    if (!(channel > 0.0))
        return 0;
    return static_cast<uint8_t>(channel < 255.0 ? channel : 255.0);
}

/// Half up.
uint8_t RoundToByte(float channel) {
    // For example, 0.5 gives 127.5 + 0.5 = 128.
    return ClampToByte(std::floor(static_cast<double>(channel) * 255.0 + 0.5));
}

} // namespace

NString NColorToHexText(NColor color) {
    return NFormatter("{0x;02}{1x;02}{2x;02}{3x;02}")
        .Arg(color.red)
        .Arg(color.green)
        .Arg(color.blue)
        .Arg(color.alpha)
        .GetText();
}

NColor NColorFromHexText(const NString& text) {
    const auto bits = static_cast<uint32_t>(text.ToInteger(16));
    // "FF800040" gives red 0xFF from shift 24, green 0x80, blue 0x00 and alpha 0x40; the
    // initialisers follow the field order, blue first.
    const auto byteAt = [bits](int shift) { return static_cast<uint8_t>(bits >> shift); };
    if (text.GetLength() == 8)
        return NColor{byteAt(8), byteAt(16), byteAt(24), byteAt(0)};
    return NColor{byteAt(0), byteAt(8), byteAt(16), 255};
}

void NColorFromHSVFloat(NColor& color, float hue, float saturation, float value) {
    if (saturation == 0.0f) {
        // A grey is truncated, not rounded.
        color.red = color.green = color.blue = ClampToByte(static_cast<double>(value) * 255.0);
        return;
    }
    const float x = hue * 6.0f;
    // Hues outside 0..1 (NaN among them) fall back to the first sector rather than to an undefined cast.
    const int sector = x >= 0.0f && x < 6.0f ? static_cast<int>(x) : 0;
    // For a hue outside 0..1 this leaves 0..1 too, so q and t can overshoot and rely on the clamp.
    // Hue 0.5 gives sector 3, fraction 0 and q equal to the value: cyan at full saturation.
    const float fraction = x - static_cast<float>(sector);
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * fraction);
    const float t = value * (1.0f - saturation * (1.0f - fraction));
    struct Channels {
        float red, green, blue;
    };
    const Channels bySector[6] = {{value, t, p}, {q, value, p}, {p, value, t},
                                  {p, q, value}, {t, p, value}, {value, p, q}};
    const Channels& channels = bySector[sector];
    color.red = RoundToByte(channels.red);
    color.green = RoundToByte(channels.green);
    color.blue = RoundToByte(channels.blue);
}
