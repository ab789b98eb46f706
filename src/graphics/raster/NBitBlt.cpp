/*
 * Unscaled copies take one of two paths: CopyRect moves whole pixel words, while BlendRows leaves
 * clipping, indexed sources and overlap to BitBltRows::ForEach and the pixel arithmetic to
 * NPixelBlendRows::Blend. BitBltT chooses between them at compile time.
 */
#include "graphics/raster/NBitBlt.h"

#include "graphics/NBitmap.h"
#include "graphics/NPixelBlend.h"
#include "graphics/NPixelBlendRows.h"
#include "graphics/raster/NBitBltRows.h"
#include "graphics/raster/NCopyRect.h"

namespace NRaster {

namespace {

/// Every source pixel blended into its destination pixel, a row at a time (Alphablend four pixels at once).
template <NColorOp Op>
void BlendRows(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const NBitmap& source,
               int32_t sx, int32_t sy, uint8_t opacity) noexcept {
    const NPixelBlendSource<Op> step{opacity};
    // The step may receive pieces of a row, so it must not depend on where a row starts: an
    // indexed source 600 pixels wide arrives as 256, 256 and 88.
    BitBltRows::ForEach(target, NRect{x0, y0, x1, y1}, source, NPoint{sx, sy},
                        [step](NColor* to, const NColor* from, int32_t count) {
                            NPixelBlendRows::Blend(to, from, count, step);
                        });
}

} // namespace

template <NColorOp Op>
void BitBltT(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const NBitmap& source,
             int32_t sx, int32_t sy, uint8_t opacity) noexcept {
    if constexpr (Op == NColorOp::Copy)
        BitBltCopy(target, x0, y0, x1, y1, source, sx, sy);
    else
        BlendRows<Op>(target, x0, y0, x1, y1, source, sx, sy, opacity);
}

void BitBltCopy(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const NBitmap& source,
                int32_t sx, int32_t sy) noexcept {
    CopyRect(target, NRect{x0, y0, x1, y1}, source, NPoint{sx, sy});
}

void BitBltCopyOpacity(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const NBitmap& source,
                       int32_t sx, int32_t sy, uint8_t opacity) noexcept {
    // Calls BlendRows directly, since BitBltT with Copy would take the whole-word path and drop
    // the opacity.
    BlendRows<NColorOp::Copy>(target, x0, y0, x1, y1, source, sx, sy, opacity);
}

#define NT_INSTANTIATE_BIT_BLT(op)                                                                           \
    template void BitBltT<op>(NBitmap&, int32_t, int32_t, int32_t, int32_t, const NBitmap&, int32_t,         \
                              int32_t, uint8_t) noexcept;
// The template bodies are visible only here, so an operation used elsewhere needs its
// instantiation from this list.
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_BIT_BLT)
#undef NT_INSTANTIATE_BIT_BLT

} // namespace NRaster
