#include "graphics/raster/NMaskBlt.h"

#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "graphics/NPixelBlend.h"
#include "graphics/raster/NClipBlit.h"

#include <algorithm>
#include <cstddef>

namespace NRaster {

namespace {

/// Calls `apply(pixel, value)` for the mask values of row `v`, columns `u0` to `u1` (inside the mask), and
/// the destination pixels from `out` on, one sector at a time: a uniform sector is read once.
template <class Apply>
void ForEachValue(const NAlphaMask& mask, int32_t v, int32_t u0, int32_t u1, NColor* out,
                  Apply&& apply) noexcept {
    const auto sectors = mask.Sectors();
    const size_t rowStart =
        static_cast<size_t>(v / NAlphaMask::kSectorSide) * static_cast<size_t>(mask.SectorsAcross());
    const int32_t valueRow = (v % NAlphaMask::kSectorSide) * NAlphaMask::kSectorSide;
    for (int32_t u = u0; u <= u1;) {
        const NAlphaMask::Sector& sector =
            sectors[rowStart + static_cast<size_t>(u / NAlphaMask::kSectorSide)];
        const int32_t end = std::min(u1, u | (NAlphaMask::kSectorSide - 1));
        if (sector.values) {
            const uint8_t* values = sector.values->data() + valueRow;
            for (; u <= end; ++u)
                apply(*out++, values[u % NAlphaMask::kSectorSide]);
        } else {
            for (; u <= end; ++u)
                apply(*out++, sector.uniform);
        }
    }
}

/// Every pixel of the clipped rectangle.
template <class Apply>
void DrawRectangle(NBitmap& target, const NRect& to, const NAlphaMask& mask, NPoint from,
                   Apply&& apply) noexcept {
    const int32_t lastColumn = from.x + (to.right - to.left);
    for (int32_t y = to.top; y <= to.bottom; ++y)
        ForEachValue(mask, from.y + (y - to.top), from.x, lastColumn, target.Row(y) + to.left, apply);
}

/// The runs of the span list inside the mask window of the clipped rectangle.
template <class Apply>
void DrawSpans(NBitmap& target, const NRect& to, const NAlphaMask& mask, NPoint from,
               Apply&& apply) noexcept {
    const int32_t lastColumn = from.x + (to.right - to.left);
    const int32_t lastRow = from.y + (to.bottom - to.top);
    const auto spans = mask.Spans();
    // Rows ascend: the first span at or below the window's top row, by bisection.
    auto span = std::lower_bound(spans.begin(), spans.end(), from.y,
                                 [](const NAlphaMaskSpan& s, int32_t row) { return s.row < row; });
    for (; span != spans.end() && span->row <= lastRow; ++span) {
        if (span->row < from.y)
            continue;
        const int32_t first = std::max(span->first, from.x);
        const int32_t last = std::min(span->last, lastColumn);
        if (first > last)
            continue;
        NColor* out = target.Row(span->row - from.y + to.top) + (first - from.x + to.left);
        ForEachValue(mask, span->row, first, last, out, apply);
    }
}

} // namespace

template <NColorOp Op>
void MaskBltT(NBitmap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NAlphaMask& mask,
              int32_t mx, int32_t my, NColor color, bool inverted) noexcept {
    if (!target.HasPixels() || mask.IsEmpty())
        return;
    NRect to{x1, y1, x2, y2};
    NPoint from{mx, my};
    if (ClipBlit(target, to, mask, from))
        return;
    const NPixelBlendColor<Op> step{color};
    if (inverted) {
        DrawRectangle(target, to, mask, from, [step](NColor& pixel, uint8_t value) {
            step.Apply(pixel, static_cast<uint8_t>(255 - value));
        });
        return;
    }
    const auto apply = [step](NColor& pixel, uint8_t value) { step.Apply(pixel, value); };
    if (mask.HasSpanList())
        DrawSpans(target, to, mask, from, apply);
    else
        DrawRectangle(target, to, mask, from, apply);
}

#define NT_INSTANTIATE_MASK_BLT(op)                                                                          \
    template void MaskBltT<op>(NBitmap&, int32_t, int32_t, int32_t, int32_t, const NAlphaMask&, int32_t,     \
                               int32_t, NColor, bool) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_MASK_BLT)
#undef NT_INSTANTIATE_MASK_BLT

} // namespace NRaster
