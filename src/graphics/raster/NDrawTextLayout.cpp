/*
 * Draws text in two stages: a layout gives each glyph its position, then each glyph's mask is
 * blended into the target separately, the aligned form building a temporary layout for this.
 */
#include "graphics/raster/NDrawTextLayout.h"

#include "graphics/NAlphaMask.h"
#include "graphics/NTextLayout.h"
#include "graphics/raster/NMaskBlt.h"

namespace NRaster {

template <NColorOp Op> void DrawTextLayoutT(NBitmap& target, const NTextLayout& layout, NColor color) {
    layout.ForEachGlyph([&](const NFontGlyph& glyph, int32_t x, int32_t y) {
        // The mask's right and bottom ends are inclusive: one 5 pixels wide at x = 10 covers
        // columns 10 to 14.
        const NAlphaMask& mask = *glyph.mask;
        // Layout positions stay within 2^30 and masks within 2^16 pixels: no sum overflows.
        MaskBltT<Op>(target, x, y, x + mask.Width() - 1, y + mask.Height() - 1, mask, 0, 0, color);
    });
}

template <NColorOp Op>
void AlignedTextOutT(NBitmap& target, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     const NString& text, NFont& font, uint32_t flags, NColor color) {
    // The layout is built from the cursor, so the cursor is declared first and destroyed last.
    NTextCursor cursor(text, font);
    NTextLayout layout(left, top, right, bottom, cursor, flags);
    DrawTextLayoutT<Op>(target, layout, color);
}

// The template bodies are visible only here, so an operation left out of the list compiles in
// callers but fails to link.
#define NT_INSTANTIATE(op)                                                                                   \
    template void DrawTextLayoutT<op>(NBitmap&, const NTextLayout&, NColor);                                 \
    template void AlignedTextOutT<op>(NBitmap&, int32_t, int32_t, int32_t, int32_t, const NString&, NFont&,  \
                                      uint32_t, NColor);
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE)
#undef NT_INSTANTIATE

} // namespace NRaster
