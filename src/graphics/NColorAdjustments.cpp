#include "graphics/NColorAdjustments.h"

#include "graphics/NBitmap.h"
#include "graphics/NPixelBlend.h"

#include <algorithm>

namespace {

/// Applies `adjust(NColor&)` to every pixel of the image, or to the 256 colours of an indexed one (and then
/// to its system bitmap's copy of them, which the system draws with).
template <class Adjust> void ForEachColor(NBitmap& bitmap, Adjust&& adjust) noexcept {
    if (bitmap.IsIndexed()) {
        for (NColor& color : bitmap.Palette())
            adjust(color);
        bitmap.UpdateSystemPalette();
        return;
    }
    if (!bitmap.HasPixels())
        return;
    NColor* pixels = bitmap.Pixels();
    const size_t count = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height());
    for (size_t i = 0; i < count; ++i)
        adjust(pixels[i]);
}

/// One channel of the contrast and brightness change, in 64 bits for any pair of arguments.
uint8_t ContrastBrightness(uint8_t channel, int64_t contrast, int64_t brightness) noexcept {
    const int64_t value = (int64_t{channel} - 127) * contrast / 255 + brightness + 127;
    return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
}

/// S x factor truncated toward zero, plus the offset, limited to a byte; NaN counts as 0.
uint8_t ScaledSaturation(uint8_t saturation, int32_t offset, float factor) noexcept {
    const float scaled = static_cast<float>(saturation) * factor;
    // Limited before the conversion: no 32-bit offset brings a product beyond 2^33 back into a byte.
    constexpr float kLimit = 8589934592.0f;
    const float limited = scaled > kLimit ? kLimit : scaled < -kLimit ? -kLimit : scaled;
    const int64_t whole = limited == limited ? static_cast<int64_t>(limited) : 0;
    return static_cast<uint8_t>(std::clamp<int64_t>(whole + offset, 0, 255));
}

} // namespace

void NChangeContrastBrightness(NBitmap& bitmap, int32_t contrast, int32_t brightness) noexcept {
    if (!bitmap.HasPixels())
        return;
    const NRect& clip = bitmap.ClipRect();
    for (int32_t y = clip.top; y <= clip.bottom; ++y) {
        NColor* row = bitmap.Row(y);
        for (int32_t x = clip.left; x <= clip.right; ++x) {
            NColor& pixel = row[x];
            pixel.blue = ContrastBrightness(pixel.blue, contrast, brightness);
            pixel.green = ContrastBrightness(pixel.green, contrast, brightness);
            pixel.red = ContrastBrightness(pixel.red, contrast, brightness);
        }
    }
}

void NColorizeHue(NBitmap& bitmap, NColor color) noexcept {
    ForEachColor(bitmap,
                 [color](NColor& pixel) { NColorOpRule<NColorOp::Color>::Apply(pixel, color, color.alpha); });
}

void NColorize(NBitmap& bitmap, NColor color) noexcept {
    const NColorHSV tint = NColorToHSV(color);
    ForEachColor(bitmap, [color, tint](NColor& pixel) {
        NColor tinted = pixel;
        NColorFromHSV(tinted, NColorHSV{tint.hue, tint.saturation, NColorToHSV(pixel).value});
        NColorOpRule<NColorOp::Alphablend>::Apply(pixel, tinted, color.alpha);
    });
}

void NChangeSaturation(NBitmap& bitmap, int32_t offset, float factor) noexcept {
    ForEachColor(bitmap, [offset, factor](NColor& pixel) {
        NColorHSV hsv = NColorToHSV(pixel);
        hsv.saturation = ScaledSaturation(hsv.saturation, offset, factor);
        NColorFromHSV(pixel, hsv);
    });
}

void NInvertColors(NBitmap& bitmap) noexcept {
    ForEachColor(bitmap, [](NColor& pixel) {
        pixel.blue = static_cast<uint8_t>(255 - pixel.blue);
        pixel.green = static_cast<uint8_t>(255 - pixel.green);
        pixel.red = static_cast<uint8_t>(255 - pixel.red);
    });
}
