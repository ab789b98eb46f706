#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"

#include <cstdint>

namespace NRaster {

namespace SampleBilinearDetail {

/// The cell's first index along one axis of `size` pixels: x truncated toward zero, limited to 0 and, for a
/// size of 2 or more, to size - 2 (so that the cell's second pixel exists). Any float is safe, NaN among
/// them.
inline int32_t CellStart(float x, int32_t size) noexcept {
    const int32_t last = size > 1 ? size - 2 : 0;
    if (!(x > 0.0f))
        return 0;
    return x < static_cast<float>(last) ? static_cast<int32_t>(x) : last;
}

/// The 8-bit weight of a cell's second pixel: the fraction times 255, truncated; limited to 0 .. 255 for
/// positions outside the bitmap.
inline int32_t Weight(float fraction) noexcept {
    const float scaled = fraction * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    return scaled < 255.0f ? static_cast<int32_t>(scaled) : 255;
}

/// (second x w + first x (255 - w)) >> 8 on each of the four bytes.
inline NColor Mix(NColor first, NColor second, int32_t w) noexcept {
    const auto mix = [w](int a, int b) { return static_cast<uint8_t>((b * w + a * (255 - w)) >> 8); };
    return NColor{mix(first.blue, second.blue), mix(first.green, second.green), mix(first.red, second.red),
                  mix(first.alpha, second.alpha)};
}

/// The sample through `pixel(x, y)`, which gives the colour of a pixel inside the bitmap.
template <class Pixel>
NColor Sample(int32_t width, int32_t height, float x, float y, Pixel&& pixel) noexcept {
    const int32_t ix = CellStart(x, width);
    const int32_t iy = CellStart(y, height);
    const int32_t wx = Weight(x - static_cast<float>(ix));
    const int32_t wy = Weight(y - static_cast<float>(iy));
    // A bitmap one pixel wide takes the pixel itself across, one pixel high takes the upper row's first pixel
    // as its lower row.
    const auto across = [&](int32_t row) {
        return width > 1 ? Mix(pixel(ix, row), pixel(ix + 1, row), wx) : pixel(ix, row);
    };
    const NColor upper = across(iy);
    const NColor lower = height > 1 ? across(iy + 1) : pixel(ix, iy);
    return Mix(upper, lower, wy);
}

} // namespace SampleBilinearDetail

/// The colour of `source` at (x, y) between pixels, all four bytes interpolated: along x in the cell's two
/// rows, then along y, each as (second x w + first x (255 - w)) >> 8 with 8-bit weights w = fraction x 255
/// truncated. The cell starts at (x, y) truncated, limited to width - 2 and height - 2 so that the last pixel
/// is reached with weight 255. As the weights pair 255 - w with a shift by 8, a sample exactly on a pixel is
/// slightly darker than the pixel (each non-zero byte loses one per step).
///
/// Callers keep x in 0 .. width - 1 and y in 0 .. height - 1; any other value, NaN and infinities among them,
/// still reads only pixels of the bitmap. An indexed source is read through its colour table; an empty one
/// gives transparent black.
inline NColor SampleBilinear(const NBitmap& source, float x, float y) noexcept {
    if (source.IsEmpty())
        return NColor{};
    if (source.IsIndexed()) {
        return SampleBilinearDetail::Sample(
            source.Width(), source.Height(), x, y,
            [&source](int32_t px, int32_t py) { return source.ColorAt(px, py); });
    }
    if (!source.HasPixels())
        return NColor{};
    return SampleBilinearDetail::Sample(source.Width(), source.Height(), x, y,
                                        [&source](int32_t px, int32_t py) { return source.PixelAt(px, py); });
}

} // namespace NRaster
