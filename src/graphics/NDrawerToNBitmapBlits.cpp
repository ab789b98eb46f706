/*
 * Puts bitmaps and alpha masks on the target, choosing call by call between the system's blending
 * or stretching and the software raster routines. The bitmap operations share one path: refuse
 * missing input, ready the source, try the system, and otherwise run the raster template that
 * NWithColorOp picks. PrepareBitmap must come before the test of AlphaSystemBitmap, because it
 * makes the premultiplied copy that the test looks for. A null system surface leads on to
 * software, while an NException from the system ends the operation with no software attempt. The
 * two one-axis stretches share a strip helper whose false result promises that nothing was drawn
 * yet.
 */
#include "graphics/NDrawerToNBitmap.h"

#include "foundation/NException.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerTiles.h"
#include "graphics/NSystemSurface.h"
#include "graphics/raster/NBitBlt.h"
#include "graphics/raster/NClipBlit.h"
#include "graphics/raster/NMaskBlt.h"
#include "graphics/raster/NPatBlt.h"
#include "graphics/raster/NStretchBlt.h"
#include "graphics/raster/NStretchBltStrips.h"

namespace {

// Edges are inclusive, so a rectangle with right equal to left is one pixel wide and not empty:
// {5, 0, 5, 0} holds one pixel, {5, 0, 4, 0} none.
bool IsEmptyRect(const NRect& rect) noexcept {
    return rect.right < rect.left || rect.bottom < rect.top;
}

/// True when the rectangle is not reversed and lies inside the bitmap: the only source rectangles handed to
/// the system, which fails on others where the software routines clip.
bool LiesInside(const NRect& rect, const NBitmap& bitmap) noexcept {
    // The last valid column is Width() - 1, hence the strict comparisons: in a bitmap 100 wide,
    // right = 99 passes and right = 100 fails. An empty bitmap holds no rectangle at all.
    return !IsEmptyRect(rect) && rect.left >= 0 && rect.top >= 0 && rect.right < bitmap.Width() &&
           rect.bottom < bitmap.Height();
}

/// The source rectangle of `width` x `height` pixels at `origin`; the callers keep it inside the source.
NRect SourceArea(NPoint origin, int64_t width, int64_t height) noexcept {
    // The minus one turns a size into an inclusive edge: origin 4 with width 10 ends at 13. The
    // sum is made in 64 bits, and narrowing it loses nothing only while the area stays inside the
    // source.
    return NRect{origin.x, origin.y, static_cast<int32_t>(origin.x + width - 1),
                 static_cast<int32_t>(origin.y + height - 1)};
}

} // namespace

// Repeats one piece of the pattern over the destination. Both paths work from the clipped `tile`,
// not from the rectangle the caller gave, so they repeat the same piece.
void NDrawerToNBitmap::PatBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* pattern,
                              int32_t patternLeft, int32_t patternTop, int32_t patternRight,
                              int32_t patternBottom, uint8_t alpha, NColorOp op) {
    NCatchAll("NDrawerToNBitmap::PatBlt", [&] {
        if (!target_ || !pattern || pattern->IsEmpty())
            return;
        // A pattern rectangle reaching outside the pattern would be read outside it.
        const NRect tile = NRectIntersection(NRect{patternLeft, patternTop, patternRight, patternBottom},
                                             NRect{0, 0, pattern->Width() - 1, pattern->Height() - 1});
        // A pattern rectangle wholly outside the pattern leaves no tile. That is tested first, so
        // no premultiplied copy is made for a call that draws nothing.
        if (IsEmptyRect(tile) || !PrepareBitmap(pattern))
            return;
        const NRect destination{left, top, right, bottom};
        if (op == NColorOp::Alphablend && HasSystemTarget() && pattern->AlphaSystemBitmap()) {
            if (const auto surface = OpenSystemSurface()) {
                NSysBitmap& premultiplied = *pattern->AlphaSystemBitmap();
                // Every piece is read from the tile's top left corner at its own size, so it is
                // blended unscaled. With a tile 16 wide and a destination 40 wide, the pieces are
                // 16, 16 and 8 wide, and the last reads just 8 source columns.
                NForEachTile(destination, target_->ClipRect(), NRectWidth64(tile), NRectHeight64(tile),
                             [&](const NRect& at) {
                                 surface->AlphaBlend(at, premultiplied,
                                                     SourceArea(NPoint{tile.left, tile.top}, NRectWidth64(at),
                                                                NRectHeight64(at)),
                                                     alpha);
                             });
                return;
            }
        }
        NWithColorOp(op, [&](auto o) {
            NRaster::PatBltT<o.value>(*target_, left, top, right, bottom, *pattern, tile.left, tile.top,
                                      tile.right, tile.bottom, alpha, left, top);
        });
    });
}

// Tries three routes in order: the plain copy, the system's blending, then the raster template for
// the operation.
void NDrawerToNBitmap::BitBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                              int32_t sourceX, int32_t sourceY, uint8_t alpha, NColorOp op) {
    NCatchAll("NDrawerToNBitmap::BitBlt", [&] {
        if (!target_ || !source)
            return;
        // Copy leaves before PrepareBitmap because it reads the source's own pixels: it needs no
        // premultiplied copy and ignores `alpha`.
        if (op == NColorOp::Copy) {
            NRaster::BitBltCopy(*target_, left, top, right, bottom, *source, sourceX, sourceY);
            return;
        }
        if (!PrepareBitmap(source))
            return;
        if (op == NColorOp::Alphablend && HasSystemTarget() && source->AlphaSystemBitmap()) {
            // Clipped first as the software copy is, so that the system is never asked to read outside.
            NRect destination{left, top, right, bottom};
            NPoint from{sourceX, sourceY};
            // Trims the destination and moves `from` along with it, so the pixels stay aligned:
            // cutting 4 columns off the left also advances from.x by 4. True means that nothing is
            // left to draw. Only these local copies change; the software call below still gets the
            // caller's values.
            if (NRaster::ClipBlit(*target_, destination, *source, from))
                return;
            if (const auto surface = OpenSystemSurface()) {
                surface->AlphaBlend(destination, *source->AlphaSystemBitmap(),
                                    SourceArea(from, NRectWidth64(destination), NRectHeight64(destination)),
                                    alpha);
                return;
            }
        }
        NWithColorOp(op, [&](auto o) {
            NRaster::BitBltT<o.value>(*target_, left, top, right, bottom, *source, sourceX, sourceY, alpha);
        });
    });
}

// Software only, and not wrapped in NCatchAll, so an exception from the raster routine reaches the
// caller. The opacity comes from `color`, as there is no separate alpha.
void NDrawerToNBitmap::MaskBlt(int32_t left, int32_t top, int32_t right, int32_t bottom,
                               const NAlphaMask* mask, int32_t maskX, int32_t maskY, NColor color,
                               NColorOp op) {
    if (!target_ || !mask)
        return;
    NWithColorOp(op, [&](auto o) {
        NRaster::MaskBltT<o.value>(*target_, left, top, right, bottom, *mask, maskX, maskY, color);
    });
}

void NDrawerToNBitmap::StretchBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                                  int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight,
                                  int32_t sourceBottom, uint8_t alpha, NColorOp op) {
    NCatchAll("NDrawerToNBitmap::StretchBlt", [&] {
        const NRect destination{left, top, right, bottom};
        const NRect from{sourceLeft, sourceTop, sourceRight, sourceBottom};
        // Reversed rectangles draw nothing; the system would mirror them.
        if (!target_ || !source || IsEmptyRect(destination) || IsEmptyRect(from))
            return;
        // Worked out once for both system branches below. The source must lie wholly inside its
        // bitmap; a rectangle reaching over the edge goes to the software routine instead.
        const bool systemSource =
            LiesInside(from, *source) && NSystemSurface::Accepts(destination) && HasSystemTarget();
        // Placed before PrepareBitmap because this stretch reads the source's plain system bitmap,
        // not the premultiplied one. Indexed sources take the software routine.
        if (op == NColorOp::Copy && systemSource && !source->IsIndexed() && source->SystemBitmap()) {
            if (const auto surface = OpenSystemSurface()) {
                surface->StretchCopy(destination, *source->SystemBitmap(), from);
                return;
            }
        }
        if (!PrepareBitmap(source))
            return;
        if (op == NColorOp::Alphablend && systemSource && source->AlphaSystemBitmap()) {
            if (const auto surface = OpenSystemSurface()) {
                surface->AlphaBlend(destination, *source->AlphaSystemBitmap(), from, alpha);
                return;
            }
        }
        NWithColorOp(op, [&](auto o) {
            NRaster::StretchBltT<o.value>(*target_, left, top, right, bottom, *source,
                                          static_cast<float>(sourceLeft), static_cast<float>(sourceTop),
                                          static_cast<float>(sourceRight), static_cast<float>(sourceBottom),
                                          alpha);
        });
    });
}

// Relies on the caller having run PrepareBitmap on `source`; without the premultiplied copy it
// returns false. Every false comes before the first blend, so the caller can then draw the whole
// area in software without blending any pixel twice.
bool NDrawerToNBitmap::BlendInSystemStrips(NBitmap& source, const NRect& destination, const NRect& from,
                                           uint8_t alpha, bool alongY) {
    if (!HasSystemTarget() || !LiesInside(from, source) || !NSystemSurface::Accepts(destination) ||
        !source.AlphaSystemBitmap())
        return false;
    const auto surface = OpenSystemSurface();
    if (!surface)
        return false;
    // The band keeps the destination's size on the stretched axis and the source's size on the
    // other. With `alongY`, a source of 20 x 8 and a destination of 100 x 20 give bands 100 wide
    // and 8, 8 and 4 high.
    const int64_t bandWidth = alongY ? NRectWidth64(destination) : NRectWidth64(from);
    const int64_t bandHeight = alongY ? NRectHeight64(from) : NRectHeight64(destination);
    NForEachTile(destination, target_->ClipRect(), bandWidth, bandHeight, [&](const NRect& band) {
        // A short last band must take equally few source rows or columns, or the system would
        // squeeze the full strip into it. In the example of 8, 8 and 4, the last strip ends at
        // from.top + 3.
        NRect strip = from;
        if (alongY)
            strip.bottom = static_cast<int32_t>(from.top + NRectHeight64(band) - 1);
        else
            strip.right = static_cast<int32_t>(from.left + NRectWidth64(band) - 1);
        surface->AlphaBlend(band, *source.AlphaSystemBitmap(), strip, alpha);
    });
    return true;
}

// Stretches across the width only; in the system's form the source rows repeat downwards at their
// own height.
void NDrawerToNBitmap::StretchBltH(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                                   int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight,
                                   int32_t sourceBottom, uint8_t alpha, NColorOp op) {
    NCatchAll("NDrawerToNBitmap::StretchBltH", [&] {
        // PrepareBitmap also answers false for a null source, so `source` can be dereferenced
        // below.
        if (!target_ || !PrepareBitmap(source))
            return;
        if (op == NColorOp::Alphablend &&
            BlendInSystemStrips(*source, NRect{left, top, right, bottom},
                                NRect{sourceLeft, sourceTop, sourceRight, sourceBottom}, alpha, true))
            return;
        NWithColorOp(op, [&](auto o) {
            // Only the horizontal source edges become floats, since only that axis is scaled; the
            // rows stay whole numbers.
            NRaster::StretchBltHT<o.value>(*target_, left, top, right, bottom, *source,
                                           static_cast<float>(sourceLeft), sourceTop,
                                           static_cast<float>(sourceRight), sourceBottom, alpha);
        });
    });
}

// The counterpart of StretchBltH with the axes swapped: `alongY` is false, so a source 8 wide over
// a destination 20 wide gives bands 8, 8 and 4 wide, each stretched in height.
void NDrawerToNBitmap::StretchBltV(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                                   int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight,
                                   int32_t sourceBottom, uint8_t alpha, NColorOp op) {
    NCatchAll("NDrawerToNBitmap::StretchBltV", [&] {
        if (!target_ || !PrepareBitmap(source))
            return;
        if (op == NColorOp::Alphablend &&
            BlendInSystemStrips(*source, NRect{left, top, right, bottom},
                                NRect{sourceLeft, sourceTop, sourceRight, sourceBottom}, alpha, false))
            return;
        NWithColorOp(op, [&](auto o) {
            NRaster::StretchBltVT<o.value>(*target_, left, top, right, bottom, *source, sourceLeft,
                                           static_cast<float>(sourceTop), sourceRight,
                                           static_cast<float>(sourceBottom), alpha);
        });
    });
}
