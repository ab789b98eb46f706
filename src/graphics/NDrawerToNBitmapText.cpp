/*
 * Draws aligned text in software, in up to two passes of the same layout routine: an optional
 * shadow shifted by one pixel, then the text over it.
 */
#include "graphics/NDrawerToNBitmap.h"

#include "foundation/NException.h"
#include "graphics/NFont.h"
#include "graphics/raster/NDrawTextLayout.h"

#include <cstdint>

namespace {

/// Fonts up to this line height get no shadow: it would blur their thin strokes.
constexpr int32_t kLargestUnshadowedLineHeight = 10;

/// One pixel further right or down, staying inside the integers.
int32_t Next(int32_t coordinate) noexcept {
    // At INT32_MAX the coordinate stays put, as adding one would overflow.
    return coordinate < INT32_MAX ? coordinate + 1 : coordinate;
}

} // namespace

void NDrawerToNBitmap::AlignedTextOut(NFont* font, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                      const NString& text, uint32_t flags, NColor color, NColorOp op) {
    NCatchAll("NDrawerToNBitmap::AlignedTextOut", [&] {
        NBitmap* target = GetTarget();
        if (target == nullptr || font == nullptr)
            return;
        // The sum is an int, so alpha 255 becomes 256 without wrapping: with strength 128 the
        // shadow gets 256 * 128 >> 8 = 128. Strength 0 gives 0.
        NColor shadow{static_cast<uint8_t>(255 - color.blue), static_cast<uint8_t>(255 - color.green),
                      static_cast<uint8_t>(255 - color.red),
                      static_cast<uint8_t>(((color.alpha + 1) * GetTextShadowStrength()) >> 8)};
        NWithColorOp(op, [&](auto o) {
            // The shadow goes first so that the text covers it where they overlap.
            if (font->GetLineHeight() > kLargestUnshadowedLineHeight && shadow.alpha != 0)
                NRaster::AlignedTextOutT<o.value>(*target, Next(left), Next(top), Next(right), Next(bottom),
                                                  text, *font, flags, shadow);
            if (color.alpha != 0)
                NRaster::AlignedTextOutT<o.value>(*target, left, top, right, bottom, text, *font, flags,
                                                  color);
        });
    });
}
