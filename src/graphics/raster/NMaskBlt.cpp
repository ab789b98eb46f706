/*
 * Blends one colour into a bitmap through a mask stored in square sectors. MaskBltT clips once,
 * then picks a walker: spans for a non-inverted mask that has a span list, the whole rectangle
 * otherwise. Either walker cuts its rows at sector borders through ForEachRun and hands each piece
 * to a callback, which passes the coverage bytes to the row blender. Nothing is kept between
 * calls.
 */
#include "graphics/raster/NMaskBlt.h"

#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "graphics/NPixelBlendRows.h"
#include "graphics/raster/NClipBlit.h"

#include <algorithm>
#include <cstddef>

namespace NRaster {

namespace {

constexpr int32_t kSide = NAlphaMask::kSectorSide;

/// Calls `run(out, values, count)` for the mask values of row `v`, columns `u0` to `u1` (inside the mask), in
/// pieces of at most one sector's row, with `out` the destination pixel of each piece's first value.
template <class Run>
void ForEachRun(const NAlphaMask& mask, int32_t v, int32_t u0, int32_t u1, NColor* out, Run&& run) noexcept {
    const auto sectors = mask.Sectors();
    // Sectors lie row after row, so the index is sector row times sectors across plus sector
    // column. The divisions and remainders here rely on u and v not being negative.
    const size_t rowStart = static_cast<size_t>(v / kSide) * static_cast<size_t>(mask.SectorsAcross());
    const int32_t valueRow = (v % kSide) * kSide;
    uint8_t uniform[kSide];
    for (int32_t u = u0; u <= u1;) {
        const NAlphaMask::Sector& sector = sectors[rowStart + static_cast<size_t>(u / kSide)];
        // Setting the low bits of u gives the last column of its sector, which holds only while
        // the side is a power of two. If the side were 16, u = 21 and u1 = 40 would give 31, a
        // piece of 11 values.
        const int32_t count = std::min(u1, u | (kSide - 1)) - u + 1;
        if (sector.values) {
            run(out, sector.values->data() + valueRow + u % kSide, count);
        } else {
            // A sector without a value array has one value throughout; it is spread into a local
            // row so that the callback sees plain bytes in both cases.
            std::fill_n(uniform, count, sector.uniform);
            run(out, static_cast<const uint8_t*>(uniform), count);
        }
        out += count;
        u += count;
    }
}

/// Every pixel of the clipped rectangle.
template <class Run>
void DrawRectangle(NBitmap& target, const NRect& to, const NAlphaMask& mask, NPoint from,
                   Run&& run) noexcept {
    const int32_t lastColumn = from.x + (to.right - to.left);
    for (int32_t y = to.top; y <= to.bottom; ++y)
        ForEachRun(mask, from.y + (y - to.top), from.x, lastColumn, target.Row(y) + to.left, run);
}

/// The runs of the span list inside the mask window of the clipped rectangle.
template <class Run>
void DrawSpans(NBitmap& target, const NRect& to, const NAlphaMask& mask, NPoint from, Run&& run) noexcept {
    const int32_t lastColumn = from.x + (to.right - to.left);
    const int32_t lastRow = from.y + (to.bottom - to.top);
    const auto spans = mask.Spans();
    // Rows ascend: the first span at or below the window's top row, by bisection.
    auto span = std::lower_bound(spans.begin(), spans.end(), from.y,
                                 [](const NAlphaMaskSpan& s, int32_t row) { return s.row < row; });
    // The ascending order also lets the walk stop at the first span below the window.
    for (; span != spans.end() && span->row <= lastRow; ++span) {
        if (span->row < from.y)
            continue;
        // A span 5..20 in a window of columns 8..15 is cut to 8..15; one wholly beside the window
        // ends up with first > last.
        const int32_t first = std::max(span->first, from.x);
        const int32_t last = std::min(span->last, lastColumn);
        if (first > last)
            continue;
        // Undoes the window's offset: mask point `from` corresponds to the target pixel (to.left,
        // to.top).
        NColor* out = target.Row(span->row - from.y + to.top) + (first - from.x + to.left);
        ForEachRun(mask, span->row, first, last, out, run);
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
    // Must come before any row is addressed: the walkers do no bounds checks of their own and
    // trust `to` and `from` as adjusted here.
    if (ClipBlit(target, to, mask, from))
        return;
    const NPixelBlendColor<Op> step{color};
    // The span list is no use here: the pixels it leaves out have value 0, which inverts to full
    // coverage.
    if (inverted) {
        DrawRectangle(target, to, mask, from, [step](NColor* out, const uint8_t* values, int32_t count) {
            uint8_t coverage[kSide];
            for (int32_t i = 0; i < count; ++i)
                coverage[i] = static_cast<uint8_t>(255 - values[i]);
            NPixelBlendRows::Cover(out, static_cast<const uint8_t*>(coverage), count, step);
        });
        return;
    }
    const auto run = [step](NColor* out, const uint8_t* values, int32_t count) {
        NPixelBlendRows::Cover(out, values, count, step);
    };
    if (mask.HasSpanList())
        DrawSpans(target, to, mask, from, run);
    else
        DrawRectangle(target, to, mask, from, run);
}

#define NT_INSTANTIATE_MASK_BLT(op)                                                                          \
    template void MaskBltT<op>(NBitmap&, int32_t, int32_t, int32_t, int32_t, const NAlphaMask&, int32_t,     \
                               int32_t, NColor, bool) noexcept;
// The template's body is visible only in this file, so other files can link just the operations
// instantiated here.
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_MASK_BLT)
#undef NT_INSTANTIATE_MASK_BLT

} // namespace NRaster
