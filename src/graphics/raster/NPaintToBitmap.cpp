/*
 * Turns a mask into a fresh single-colour bitmap, walking each row sector by sector and writing
 * every pixel outright.
 */
#include "graphics/raster/NPaintToBitmap.h"

#include "graphics/NPixelBlend.h"

#include <algorithm>

namespace NRaster {

void PaintToBitmap(const NAlphaMask& mask, NBitmap& target, NColor color) {
    target.Create(mask.Width(), mask.Height(), true);
    if (!target.HasPixels())
        return;
    constexpr int kSide = NAlphaMask::kSectorSide;
    const int32_t width = target.Width();
    for (int32_t y = 0; y < target.Height(); ++y) {
        NColor* row = target.Row(y);
        const int valueRow = (y % kSide) * kSide;
        for (int32_t column = 0; column * kSide < width; ++column) {
            const NAlphaMask::Sector& sector = mask.SectorAt(column, y / kSide);
            const int32_t left = column * kSide;
            // The last sector may reach past the mask's edge: with a side of 16 and a width of 40
            // the counts are 16, 16 and 8.
            const int32_t count = std::min(kSide, width - left);
            // Mask value 128 with colour alpha 127 gives (128 × 128) >> 8 = 64.
            for (int32_t k = 0; k < count; ++k)
                row[left + k] = NColor{color.blue, color.green, color.red,
                                       NEffectiveAlpha(sector.Value(valueRow + k), color.alpha)};
        }
    }
}

} // namespace NRaster
