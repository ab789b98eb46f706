#include "graphics/raster/NStretchBltStrips.h"

#include "graphics/NBitmap.h"
#include "graphics/raster/NStretchBltAxis.h"
#include "graphics/raster/NStretchBltRows.h"

namespace NRaster {

template <NColorOp Op>
void StretchBltHT(NBitmap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NBitmap& source,
                  float sx1, int32_t sy1, float sx2, int32_t sy2, uint8_t opacity) {
    const NRect& clip = target.ClipRect();
    NStretchSpan columns;
    NRepeatSpan rows;
    if (target.HasPixels() &&
        NClipStretchAxis(x1, x2, sx1, sx2, clip.left, clip.right, source.Width(), columns) &&
        NClipRepeatAxis(y1, y2, sy1, sy2, clip.top, clip.bottom, source.Height(), rows))
        StretchBltRows::Draw<Op>(target, source, columns, rows, opacity);
}

template <NColorOp Op>
void StretchBltVT(NBitmap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NBitmap& source,
                  int32_t sx1, float sy1, int32_t sx2, float sy2, uint8_t opacity) {
    const NRect& clip = target.ClipRect();
    NRepeatSpan columns;
    NStretchSpan rows;
    if (target.HasPixels() &&
        NClipRepeatAxis(x1, x2, sx1, sx2, clip.left, clip.right, source.Width(), columns) &&
        NClipStretchAxis(y1, y2, sy1, sy2, clip.top, clip.bottom, source.Height(), rows))
        StretchBltRows::Draw<Op>(target, source, columns, rows, opacity);
}

#define NT_INSTANTIATE_STRETCH_BLT_STRIPS(op)                                                                \
    template void StretchBltHT<op>(NBitmap&, int32_t, int32_t, int32_t, int32_t, const NBitmap&, float,      \
                                   int32_t, float, int32_t, uint8_t);                                        \
    template void StretchBltVT<op>(NBitmap&, int32_t, int32_t, int32_t, int32_t, const NBitmap&, int32_t,    \
                                   float, int32_t, float, uint8_t);
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_STRETCH_BLT_STRIPS)
#undef NT_INSTANTIATE_STRETCH_BLT_STRIPS

} // namespace NRaster
