#include "graphics/raster/NStretchBlt.h"

#include "graphics/NBitmap.h"
#include "graphics/raster/NStretchBltAxis.h"
#include "graphics/raster/NStretchBltRows.h"

namespace NRaster {

template <NColorOp Op>
void StretchBltT(NBitmap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NBitmap& source,
                 float sx1, float sy1, float sx2, float sy2, uint8_t opacity) {
    const NRect& clip = target.ClipRect();
    NStretchSpan columns;
    NStretchSpan rows;
    if (target.HasPixels() &&
        NClipStretchAxis(x1, x2, sx1, sx2, clip.left, clip.right, source.Width(), columns) &&
        NClipStretchAxis(y1, y2, sy1, sy2, clip.top, clip.bottom, source.Height(), rows))
        StretchBltRows::Draw<Op>(target, source, columns, rows, opacity);
}

#define NT_INSTANTIATE_STRETCH_BLT(op)                                                                       \
    template void StretchBltT<op>(NBitmap&, int32_t, int32_t, int32_t, int32_t, const NBitmap&, float,       \
                                  float, float, float, uint8_t);
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_STRETCH_BLT)
#undef NT_INSTANTIATE_STRETCH_BLT

} // namespace NRaster
